/*
 * Checks that transform adds the fourth column and rotate leaves it out: 2 * (1, 2, 3) + (10, 20,
 * 30) is (12, 24, 36).
 */
#include <math/float3x4.h>
#include <gtest/gtest.h>

using namespace math;

TEST(float3x4Test, TransformAddsTranslationRotateDoesNot)
{
	float3x4 m(2.f);
	EXPECT_EQ(0.f, m(0, 3));
	m.setTranslation(float3(10, 20, 30));
	float3 out;
	m.transform(float3(1, 2, 3), &out);
	EXPECT_EQ(float3(12, 24, 36), out);
	EXPECT_EQ(float3(2, 4, 6), m.rotate(float3(1, 2, 3)));

	float3x4 id(1.f);
	id.transform(float3(4, 5, 6), &out);
	EXPECT_EQ(float3(4, 5, 6), out);
}
