#include <math/Angle.h>
#include <lang/Math.h>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace
{

const float s_fullTurn = lang::Math::PI + lang::Math::PI;

} // namespace

TEST(AngleTest, WrapsIntoOneTurn)
{
	struct Case
	{
		float angle;
		float wrapped;
	};
	const Case cases[] = {
		{0.f, 0.f},
		{1.f, 1.f},
		{lang::Math::PI, lang::Math::PI},
		{s_fullTurn, 0.f},
		{7.f, 7.f - s_fullTurn},
		{-1.5707963f, 1.5f * lang::Math::PI},
		{-s_fullTurn, 0.f},
		{-7.f, std::fmod(-7.f, s_fullTurn) + s_fullTurn},
		{1000.f, std::fmod(1000.f, s_fullTurn)},
		// A negative angle nearer a whole turn than the float's step rounds up to the turn itself.
		{-1e-9f, s_fullTurn},
	};
	for (const Case& c : cases)
	{
		const float wrapped = math::wrapAngle(c.angle);
		EXPECT_FLOAT_EQ(c.wrapped, wrapped) << c.angle;
		EXPECT_TRUE(wrapped >= 0.f && wrapped <= s_fullTurn) << c.angle;
	}
}

TEST(AngleTest, NoNumberStaysNoNumber)
{
	const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
		-std::numeric_limits<float>::infinity()};
	for (float angle : cases)
		EXPECT_TRUE(std::isnan(math::wrapAngle(angle))) << angle;
}
