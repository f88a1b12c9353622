/*
 * Checks axis-angle rotations, matrix products and the basis built around a given z axis. Results
 * that pass through sine, cosine or a square root are compared through expectNear, while values
 * that must be carried over unchanged are compared exactly.
 */
#include <lang/Math.h>
#include <math/float3x3.h>
#include <gtest/gtest.h>

using namespace math;

namespace
{
void expectNear(const float3& expected, const float3& actual)
{
	EXPECT_NEAR(expected.x, actual.x, 1e-6f);
	EXPECT_NEAR(expected.y, actual.y, 1e-6f);
	EXPECT_NEAR(expected.z, actual.z, 1e-6f);
}
} // namespace

TEST(float3x3Test, RotationAboutAxis)
{
	const float halfPi = lang::Math::PI / 2;
	// A positive angle turns x toward y when seen about the z axis.
	expectNear(float3(0, 1, 0), float3x3(float3(0, 0, 1), halfPi) * float3(1, 0, 0));
	// The axis need not be a unit vector.
	expectNear(float3(0, 0, 1), float3x3(float3(5, 0, 0), halfPi) * float3(0, 1, 0));
	expectNear(float3(1, 2, 3), float3x3(float3(1, 1, 1), 0.f) * float3(1, 2, 3));
}

TEST(float3x3Test, ProductComposesRotations)
{
	const float halfPi = lang::Math::PI / 2;
	float3x3 q(float3(0, 0, 1), halfPi);
	// Two quarter turns make a half turn, which sends x to minus x.
	expectNear(float3(-1, 0, 0), (q * q) * float3(1, 0, 0));
	float3x3 a(float3(0, 1, 1), 0.3f);
	float3x3 id(1.f);
	float3x3 p = a * id;
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			EXPECT_EQ(a(r, c), p(r, c));
}

TEST(float3x3Test, OrthonormalBasisFromZ)
{
	struct Case
	{
		float3 z;
		float3 x;
		float3 y;
	};
	// The expected x is cross(up, z) and y is cross(z, x). With up (0, 1, 0) and z (1, 0, 0), x
	// becomes (0, 0, -1) and y (0, 1, 0).
	const Case cases[] = {
		// The up hint is parallel: (1, 0, 0) is taken.
		{float3(0, 1, 0), float3(0, 0, 1), float3(1, 0, 0)},
		{float3(1, 0, 0), float3(0, 0, -1), float3(0, 1, 0)},
		{float3(0, 0, 1), float3(1, 0, 0), float3(0, 1, 0)},
	};
	for (const Case& c : cases)
	{
		float3x3 b = float3x3::generateOrthonormalBasisFromZ(c.z);
		expectNear(c.x, b.getColumn(0));
		expectNear(c.y, b.getColumn(1));
		EXPECT_EQ(c.z, b.getColumn(2));
		// x cross y must give z back, which keeps the basis right-handed.
		expectNear(c.z, cross(b.getColumn(0), b.getColumn(1)));
	}
	// A custom up hint is tried first.
	float3x3 b = float3x3::generateOrthonormalBasisFromZ(float3(0, 0, 1), float3(1, 0, 0));
	expectNear(float3(0, -1, 0), b.getColumn(0));
}

TEST(float3x3Test, ZeroZStaysFinite)
{
	// With a zero z every cross product is zero, so dividing by its length would give NaN.
	float3x3 b = float3x3::generateOrthonormalBasisFromZ(float3(0, 0, 0));
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			EXPECT_TRUE(std::isfinite(b(r, c)));
}
