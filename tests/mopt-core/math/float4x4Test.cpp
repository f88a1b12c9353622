/*
 * Checks 4x4 products, building from a rotation plus a translation, and the perspective matrix.
 * Vectors are columns on the right, so translation sits in column 3 and the bottom row produces w.
 */
#include <lang/Math.h>
#include <math/float4x4.h>
#include <gtest/gtest.h>

using namespace math;

TEST(float4x4Test, IdentityProductKeepsValues)
{
	// Distinct values in all 16 cells make a swapped row or column show up.
	float4x4 a;
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			a(r, c) = static_cast<float>(r * 4 + c) * 0.37f - 2.f;
	float4x4 id(1.0f);
	float4x4 p = a * id;
	float4x4 q = id * a;
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
		{
			EXPECT_EQ(a(r, c), p(r, c));
			EXPECT_EQ(a(r, c), q(r, c));
		}
	EXPECT_EQ(float4(1, 2, 3, 4), id * float4(1, 2, 3, 4));
}

TEST(float4x4Test, FromRotationAndTranslation)
{
	float3x3 r(float3(0, 0, 1), lang::Math::PI / 2);
	float4x4 m(r, float3(5, 6, 7));
	float4 v = m.transform(float4(1, 0, 0, 1));
	// The rotation takes (1, 0, 0) to (0, 1, 0), and adding (5, 6, 7) gives (5, 7, 7).
	EXPECT_NEAR(5.f, v.x, 1e-6f);
	EXPECT_NEAR(7.f, v.y, 1e-6f);
	EXPECT_NEAR(7.f, v.z, 1e-6f);
	EXPECT_EQ(1.f, v.w);
	EXPECT_EQ(0.f, m(3, 0));
	EXPECT_EQ(1.f, m(3, 3));
	EXPECT_EQ(m(0, 3), m.transpose()(3, 0));
}

TEST(float4x4Test, PerspectiveProjection)
{
	float4x4 p;
	p.setPerspectiveProjection(lang::Math::PI / 2, 1.f, 101.f, 2.f);
	// The x scale is 1 / tan(45 degrees) = 1, and the y scale is that times the aspect ratio 2.
	EXPECT_NEAR(1.f, p(0, 0), 1e-6f);
	EXPECT_NEAR(2.f, p(1, 1), 1e-6f);
	EXPECT_EQ(0.f, p(0, 1));
	EXPECT_EQ(1.f, p(3, 2));
	EXPECT_EQ(0.f, p(3, 3));

	// Depth 0 at the front plane, 1 at the back plane, w equal to z.
	float4 nearPt = p * float4(0, 0, 1, 1);
	float4 farPt = p * float4(0, 0, 101, 1);
	EXPECT_NEAR(0.f, nearPt.z / nearPt.w, 1e-6f);
	EXPECT_NEAR(1.f, farPt.z / farPt.w, 1e-6f);
	EXPECT_EQ(101.f, farPt.w);

	float4x4 n;
	n.setPerspectiveProjection(-lang::Math::PI / 2, 1.f, 101.f, 2.f);
	// The sign of the field of view does not change the x scale.
	EXPECT_EQ(p(0, 0), n(0, 0));
}
