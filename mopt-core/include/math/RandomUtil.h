#ifndef MATH_RANDOMUTIL_H
#define MATH_RANDOMUTIL_H

#include <math/float2.h>
#include <math/float3.h>

namespace math
{

/**
 * Random numbers and random points on and in simple shapes. Every draw comes from the C
 * library's rand(), which the scripts share (their randomseed changes these sequences too).
 * The unit draw u is rand() * 2^-31 rounded to float, so 0 <= u <= 1.
 */
class RandomUtil
{
public:
	/** The unit draw u. */
	static float random();

	/** a + u * (b - a). */
	static float getRandom(float a, float b);

	/** a + u * (b - a), one draw for all components. */
	static float2 getPointOnLine(const float2& a, const float2& b);
	static float3 getPointOnLine(const float3& a, const float3& b);

	/** Each component drawn on its own between a and b, in the order x, y, z. */
	static float2 getPointInBox(const float2& a, const float2& b);
	static float3 getPointInBox(const float3& a, const float3& b);

	/** A point of the triangle a, a + e1, a + e2. */
	static float2 getPointOnTriangle(const float2& a, const float2& e1, const float2& e2);
	static float3 getPointOnTriangle(const float3& a, const float3& e1, const float3& e2);

	/** a + u1 * e1 + u2 * e2. */
	static float2 getPointOnRectangle(const float2& a, const float2& e1, const float2& e2);
	static float3 getPointOnRectangle(const float3& a, const float3& e1, const float3& e2);

	/** A point around the origin at a distance between r1 and r2 (more often near r2). */
	static void getPointOnDisk(float r1, float r2, float* x, float* y);
	static float2 getPointOnDisk(const float2& c, float r1, float r2);
	/** The plane point laid into the plane through c perpendicular to n. */
	static float3 getPointOnDisk(const float3& c, const float3& n, float r1, float r2);

	/** A point around the axis a..b at a distance between r1 and r2, anywhere along the axis. */
	static float3 getPointInCylinder(const float3& a, const float3& b, float r1, float r2);

	/** A point in an evenly spread direction at a distance between r1 and r2 from the origin. */
	static float3 getPointInSphere(float r1, float r2);
};

} // math

#endif
