/*
 * Pins the basic vector operations with small exact values. The component views are references
 * into the vector itself, so writing through them must change the original.
 */
#include <math/float4.h>
#include <gtest/gtest.h>

using namespace math;

TEST(float3Test, normalize0GivesUnitVectorOrZero)
{
	struct Case
	{
		float3 in;
		float3 out;
	};
	// The first input has length 5, giving 3/5 and 4/5. The square of 1e-39 underflows to zero in
	// float, so that vector counts as having no length, and NaN must not spread into the result.
	const Case cases[] = {
		{float3(3, 0, 4), float3(0.6f, 0, 0.8f)},
		{float3(0, 0, 0), float3(0, 0, 0)},
		{float3(1e-39f, 0, 0), float3(0, 0, 0)},
		{float3(NAN, 0, 0), float3(0, 0, 0)},
	};
	for (const Case& c : cases)
	{
		float3 r = normalize0(c.in);
		EXPECT_FLOAT_EQ(c.out.x, r.x);
		EXPECT_FLOAT_EQ(c.out.y, r.y);
		EXPECT_FLOAT_EQ(c.out.z, r.z);
	}
}

TEST(float3Test, LeadingComponentViewsShareStorage)
{
	float3 v(1, 2, 3);
	v.xy().x = 5;
	EXPECT_EQ(5.f, v.x);
	EXPECT_EQ(static_cast<void*>(&v), static_cast<void*>(&v.xy()));

	float4 w(v, 7);
	EXPECT_EQ(float3(5, 2, 3), w.xyz());
	w.xyz().z = 9;
	EXPECT_EQ(9.f, w.z);
	EXPECT_EQ(7.f, w.w);
}

TEST(float3Test, ArithmeticAndProducts)
{
	float3 a(1, 2, 3), b(4, 5, 6);
	EXPECT_EQ(float3(5, 7, 9), a + b);
	EXPECT_EQ(float3(3, 3, 3), b - a);
	EXPECT_EQ(float3(2, 4, 6), a * 2.f);
	EXPECT_EQ(float3(2, 4, 6), 2.f * a);
	EXPECT_EQ(32.f, dot(a, b));
	EXPECT_EQ(float3(0, 0, 1), cross(float3(1, 0, 0), float3(0, 1, 0)));
	EXPECT_EQ(float2(4, 6), float2(1, 2) + float2(3, 4));
	EXPECT_EQ(sizeof(float) * 3, sizeof(float3));
}
