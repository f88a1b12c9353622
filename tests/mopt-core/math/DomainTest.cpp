/*
 * Checks Domain, a shape or range given by a type and up to nine float parameters, from which
 * random values are drawn. The tests cover the names and parameter counts of the types, the limits
 * of the parameter index, and the values drawn. RandomSequence lets a test count the random
 * numbers a call takes and work out the result from them.
 */
#include <math/Domain.h>
#include "RandomSequence.h"
#include <gtest/gtest.h>

using namespace math;

namespace
{
// Sets parameters from index 0 in list order; those not given keep the zero of a new Domain.
Domain makeDomain(Domain::DomainType type, std::initializer_list<float> params)
{
	Domain d;
	d.setType(type);
	int i = 0;
	for (float p : params)
		d.setParameter(i++, p);
	return d;
}
} // namespace

TEST(DomainTest, NamesAndParameterCounts)
{
	struct Case
	{
		const char* name;
		Domain::DomainType type;
		int count;
	};
	// Names must match whole and in case: "sphere" and "RANGE " with a trailing space are both
	// UNKNOWN.
	const Case cases[] = {
		{"NONE", Domain::NONE, 0},
		{"CONSTANT", Domain::CONSTANT, 1},
		{"RANGE", Domain::RANGE, 2},
		{"POINT", Domain::POINT, 3},
		{"SPHERE", Domain::SPHERE, 5},
		{"LINE", Domain::LINE, 6},
		{"BOX", Domain::BOX, 6},
		{"CYLINDER", Domain::CYLINDER, 8},
		{"DISK", Domain::DISK, 8},
		{"RECTANGLE", Domain::RECTANGLE, 9},
		{"TRIANGLE", Domain::TRIANGLE, 9},
		{"POINT_2D", Domain::POINT_2D, 2},
		{"CIRCLE_2D", Domain::CIRCLE_2D, 4},
		{"LINE_2D", Domain::LINE_2D, 4},
		{"BOX_2D", Domain::BOX_2D, 4},
		{"RECTANGLE_2D", Domain::RECTANGLE_2D, 6},
		{"TRIANGLE_2D", Domain::TRIANGLE_2D, 6},
		{"sphere", Domain::UNKNOWN, 0},
		{"", Domain::UNKNOWN, 0},
		{"RANGE ", Domain::UNKNOWN, 0},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.type, Domain::toDomainType(c.name)) << c.name;
		EXPECT_EQ(c.count, Domain::getParameterCount(c.type)) << c.name;
	}
	// Pins the numeric values, so a type inserted before these two shows up here.
	EXPECT_EQ(16, Domain::toDomainType("TRIANGLE_2D"));
	EXPECT_EQ(17, Domain::UNKNOWN);
	// A value outside the enum must give 0 like UNKNOWN.
	EXPECT_EQ(0, Domain::getParameterCount(static_cast<Domain::DomainType>(-3)));
}

TEST(DomainTest, NewDomainIsZeroAndOutOfRangeParametersAreIgnored)
{
	Domain d;
	EXPECT_EQ(Domain::NONE, d.getType());
	for (int i = 0; i < 9; ++i)
		EXPECT_EQ(0.f, d.getParameter(i));
	// The valid indices are 0 to 8. Writes on either side are dropped, and reading index 9 gives
	// 0.
	d.setParameter(9, 1.f);
	d.setParameter(-1, 1.f);
	EXPECT_EQ(0.f, d.getParameter(9));
	d.setType(Domain::RANGE);
	EXPECT_EQ(Domain::RANGE, d.getType());
}

TEST(DomainTest, ValuesAndDrawCounts)
{
	struct Case
	{
		Domain d;
		// Random numbers taken by one call. The number follows the type, not the parameters: a
		// RANGE from 1 to 1 still takes one. A change here would shift every value drawn
		// afterwards.
		int draws;
	};
	const Case cases[] = {
		{makeDomain(Domain::NONE, {1, 2}), 0},
		{makeDomain(Domain::UNKNOWN, {1, 2}), 0},
		{makeDomain(Domain::CONSTANT, {2.5f}), 0},
		{makeDomain(Domain::RANGE, {1, 1}), 1},
		{makeDomain(Domain::POINT, {1, 2, 3}), 0},
		{makeDomain(Domain::SPHERE, {0, 0, 0, 1, 4}), 3},
		{makeDomain(Domain::LINE, {0, 0, 0, 1, 1, 1}), 1},
		{makeDomain(Domain::BOX, {0, 0, 0, 1, 1, 1}), 3},
		{makeDomain(Domain::CYLINDER, {0, 0, 0, 0, 0, 1, 1, 2}), 3},
		{makeDomain(Domain::DISK, {0, 0, 0, 0, 0, 1, 1, 2}), 2},
		{makeDomain(Domain::RECTANGLE, {0, 0, 0, 1, 0, 0, 0, 1, 0}), 2},
		{makeDomain(Domain::TRIANGLE, {0, 0, 0, 1, 0, 0, 0, 1, 0}), 2},
		{makeDomain(Domain::POINT_2D, {4, 5}), 0},
		{makeDomain(Domain::CIRCLE_2D, {0, 0, 3, 3}), 2},
		{makeDomain(Domain::LINE_2D, {0, 0, 1, 1}), 1},
		{makeDomain(Domain::BOX_2D, {0, 0, 1, 1}), 2},
		{makeDomain(Domain::RECTANGLE_2D, {0, 0, 1, 0, 0, 1}), 2},
		{makeDomain(Domain::TRIANGLE_2D, {0, 0, 1, 0, 0, 1}), 2},
	};
	for (const Case& c : cases)
	{
		// A new sequence for each case restarts the count, so it must come right before the call.
		RandomSequence seq(21);
		c.d.getRandomFloat2();
		EXPECT_EQ(c.draws, seq.drawsSoFar()) << "type " << c.d.getType();
	}

	// A type with one value fills x and leaves y at 0; the 3D POINT below loses its z.
	EXPECT_EQ(float2(2.5f, 0), makeDomain(Domain::CONSTANT, {2.5f}).getRandomFloat2());
	EXPECT_EQ(1.f, makeDomain(Domain::RANGE, {1, 1}).getRandomFloat());
	EXPECT_EQ(float2(1, 2), makeDomain(Domain::POINT, {1, 2, 3}).getRandomFloat2());
	EXPECT_EQ(float2(4, 5), makeDomain(Domain::POINT_2D, {4, 5}).getRandomFloat2());
}

TEST(DomainTest, RangeAndBoxFollowTheDraws)
{
	RandomSequence seq(33);
	// The range takes draw 0, so the box starts at draw 1 and the order of these calls matters.
	// With limits 0.5 and 1.5 the value is 0.5 plus the draw times the width, 1.
	EXPECT_EQ(0.5f + seq.u(0) * 1.f, makeDomain(Domain::RANGE, {0.5f, 1.5f}).getRandomFloat());
	float2 b = makeDomain(Domain::BOX, {0, 0, 0, 2, 4, 8}).getRandomFloat2();
	// x and y are draws 1 and 2 scaled by the box sides 2 and 4. The third draw goes to z, which
	// float2 does not show.
	EXPECT_EQ(float2(seq.u(1) * 2, seq.u(2) * 4), b);
}

TEST(DomainTest, SpheresAndCirclesKeepTheirDistance)
{
	// A fixed seed makes the hundred rounds repeatable.
	srand(4);
	for (int i = 0; i < 100; ++i)
	{
		// Both radii are 3, so each point lies on the circle itself, up to rounding.
		float2 c = makeDomain(Domain::CIRCLE_2D, {1, 2, 3, 3}).getRandomFloat2();
		EXPECT_NEAR(3.f, length(c - float2(1, 2)), 1e-5f);
		// The radii are equal here too, but dropping z can only shorten the distance, so 2 is an
		// upper bound and not the expected value.
		float2 s = makeDomain(Domain::SPHERE, {1, 1, 1, 2, 2}).getRandomFloat2();
		EXPECT_LE(length(s - float2(1, 1)), 2.f + 1e-5f);
	}
}
