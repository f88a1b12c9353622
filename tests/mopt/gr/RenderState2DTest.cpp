/*
 * Checks which numbers each setter of a 2D render state changes, by flattening the whole state
 * into one list and comparing it with the expected list. A setter that touches a field of another
 * setter therefore fails too.
 */
#include <gr/RenderState2D.h>
#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace
{

/** The numbers the setters may write, in a fixed order. */
std::vector<float> numbers(const gr::RenderState2D& s)
{
	return {s.transform[0], s.transform[1], s.transform[2], s.transform[3], s.transform[4], s.transform[5], s.scale[0],
		s.scale[1], s.pivot[0], s.pivot[1], s.angle};
}

} // namespace

TEST(RenderState2DTest, EachSetterWritesItsOwnFields)
{
	const float c = std::cos(0.5f), s = std::sin(0.5f);
	struct Case
	{
		const char* what;
		void (*set)(gr::RenderState2D&);
		std::vector<float> expected;
	};
	const Case cases[] = {
		{"angle", [](gr::RenderState2D& r) { r.setAngle(0.5f); }, {c, s, -s, c, 0, 0, 1, 1, 0, 0, 0.5f}},
		{"translation", [](gr::RenderState2D& r) { r.setTranslation(3, -4); }, {1, 0, 0, 1, 3, -4, 1, 1, 0, 0, 0}},
		{"scale", [](gr::RenderState2D& r) { r.setScale(2, 0.5f); }, {1, 0, 0, 1, 0, 0, 2, 0.5f, 0, 0, 0}},
		{"pivot", [](gr::RenderState2D& r) { r.setPivot(7, 8); }, {1, 0, 0, 1, 0, 0, 1, 1, 7, 8, 0}},
	};
	for (const Case& k : cases)
	{
		gr::RenderState2D state;
		k.set(state);
		EXPECT_EQ(k.expected, numbers(state)) << k.what;
	}
	gr::RenderState2D state;
	state.setTranslation(5, 6);
	EXPECT_EQ(5.f, state.translationX());
	EXPECT_EQ(6.f, state.translationY());
}

TEST(RenderState2DTest, AngleZeroIsTheIdentityWithANegativeZero)
{
	// Turning to 1 first makes the test see setAngle(0) rebuild the matrix, not just leave the
	// starting identity in place.
	gr::RenderState2D state;
	state.setAngle(1);
	state.setAngle(0);
	EXPECT_EQ((std::vector<float>{1, 0, 0, 1}), std::vector<float>(state.transform, state.transform + 4));
	// The comparison above takes -0 and +0 as equal, so the sign needs its own check.
	EXPECT_TRUE(std::signbit(state.transform[2]));
	EXPECT_EQ(0.f, state.angle);
}
