/*
 * Checks the random point helpers in two ways: exact results where the formula and draw order are
 * fixed, and bounds over many draws where only the shape matters. The helpers take their draws
 * from the C generator's global state, so each test seeds it first.
 */
#include <math/RandomUtil.h>
#include "RandomSequence.h"
#include <gtest/gtest.h>

using namespace math;

TEST(RandomUtilTest, UnitDrawScalesRand)
{
	RandomSequence seq(7);
	EXPECT_EQ(seq.u(0), RandomUtil::random());
	EXPECT_EQ(2.f + seq.u(1) * 3.f, RandomUtil::getRandom(2.f, 5.f));
	// drawsSoFar() calls rand() itself, so it has to come last.
	EXPECT_EQ(2, seq.drawsSoFar());
}

TEST(RandomUtilTest, LineUsesOneDrawBoxOnePerComponent)
{
	RandomSequence seq(11);
	float3 p = RandomUtil::getPointOnLine(float3(0, 0, 0), float3(2, 4, 6));
	EXPECT_EQ(float3(seq.u(0) * 2, seq.u(0) * 4, seq.u(0) * 6), p);
	float3 b = RandomUtil::getPointInBox(float3(0, 0, 0), float3(1, 1, 1));
	// The line took draw 0, so the box starts at draw 1.
	EXPECT_EQ(float3(seq.u(1), seq.u(2), seq.u(3)), b);
	EXPECT_EQ(4, seq.drawsSoFar());
}

TEST(RandomUtilTest, TriangleSamplesStayInside)
{
	srand(3);
	for (int i = 0; i < 2000; ++i)
	{
		float2 p = RandomUtil::getPointOnTriangle(float2(0, 0), float2(1, 0), float2(0, 1));
		EXPECT_GE(p.x, 0.f);
		EXPECT_GE(p.y, 0.f);
		EXPECT_LE(p.x + p.y, 1.f);
	}
}

TEST(RandomUtilTest, DiskAndSphereDistances)
{
	srand(5);
	for (int i = 0; i < 200; ++i)
	{
		// Equal inner and outer radii fix the distance and leave only the direction random.
		float2 c = RandomUtil::getPointOnDisk(float2(1, 1), 3.f, 3.f);
		EXPECT_NEAR(3.f, length(c - float2(1, 1)), 1e-5f);
		float3 s = RandomUtil::getPointInSphere(2.f, 2.f);
		EXPECT_NEAR(2.f, length(s), 1e-5f);
		float3 d = RandomUtil::getPointOnDisk(float3(0, 0, 5), float3(0, 0, 9), 1.f, 2.f);
		EXPECT_NEAR(5.f, d.z, 1e-6f);
		float r = length(d - float3(0, 0, 5));
		EXPECT_GE(r, 1.f - 1e-5f);
		EXPECT_LE(r, 2.f + 1e-5f);
	}
	EXPECT_EQ(float2(4, 4), RandomUtil::getPointOnDisk(float2(4, 4), 0.f, 0.f));
}

TEST(RandomUtilTest, CylinderRunsAlongWholeAxis)
{
	RandomSequence seq(9);
	float3 p = RandomUtil::getPointInCylinder(float3(1, 1, 0), float3(1, 1, 10), 0.f, 0.f);
	EXPECT_EQ(3, seq.drawsSoFar());
	// drawsSoFar() has moved the generator on, so it is seeded again to repeat the same three
	// draws; the third places the point along the axis.
	srand(9);
	p = RandomUtil::getPointInCylinder(float3(1, 1, 0), float3(1, 1, 10), 0.f, 0.f);
	EXPECT_NEAR(1.f, p.x, 1e-6f);
	EXPECT_NEAR(1.f, p.y, 1e-6f);
	EXPECT_FLOAT_EQ(seq.u(2) * 10.f, p.z);
}
