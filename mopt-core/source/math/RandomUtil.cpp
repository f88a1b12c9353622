/*
 * Draws random numbers and random points on lines, boxes, triangles, rectangles, disks, cylinders
 * and spheres. Everything rests on random(), which takes the next value of the C library's rand(),
 * so the sequence is shared with other callers of rand() in the process. Changing the number or
 * order of draws in a function changes the results for a given seed.
 */
#include <math/RandomUtil.h>
#include <lang/Math.h>
#include <math/float3x3.h>
#include <stdlib.h>

namespace math
{

namespace
{
// 2 * pi as a float (bits 0x40C90FDB).
const float s_twoPi = 2 * lang::Math::PI;
}

float RandomUtil::random()
{
	// Formed in double, then rounded: the largest rand() values round to exactly 1.0.
	return static_cast<float>(static_cast<double>(rand()) * (1.0 / 2147483648.0));
}

// The bounds may come in either order: a = 5, b = 2 and a draw of 0.5 give 3.5.
float RandomUtil::getRandom(float a, float b) { return a + random() * (b - a); }

float2 RandomUtil::getPointOnLine(const float2& a, const float2& b)
{
	// One draw serves all coordinates, which keeps the point on the segment; getPointInBox draws
	// anew for each.
	float u = random();
	return float2(a.x + u * (b.x - a.x), a.y + u * (b.y - a.y));
}

float3 RandomUtil::getPointOnLine(const float3& a, const float3& b)
{
	float u = random();
	return float3(a.x + u * (b.x - a.x), a.y + u * (b.y - a.y), a.z + u * (b.z - a.z));
}

float2 RandomUtil::getPointInBox(const float2& a, const float2& b)
{
	float2 p;
	p.x = a.x + random() * (b.x - a.x);
	p.y = a.y + random() * (b.y - a.y);
	return p;
}

float3 RandomUtil::getPointInBox(const float3& a, const float3& b)
{
	float3 p;
	p.x = a.x + random() * (b.x - a.x);
	p.y = a.y + random() * (b.y - a.y);
	p.z = a.z + random() * (b.z - a.z);
	return p;
}

namespace
{
// Two draws u1, u2 reflected into the lower triangle (u1 + u2 < 1).
void triangleDraws(float* u1, float* u2)
{
	*u1 = RandomUtil::random();
	*u2 = RandomUtil::random();
	// Draws of 0.7 and 0.6 sum to 1.3 and become 0.3 and 0.4.
	if (*u1 + *u2 >= 1.f)
	{
		*u1 = 1.f - *u1;
		*u2 = 1.f - *u2;
	}
}
} // namespace

// e1 and e2 are edge vectors starting at a, not corner points.
float2 RandomUtil::getPointOnTriangle(const float2& a, const float2& e1, const float2& e2)
{
	float u1, u2;
	triangleDraws(&u1, &u2);
	return a + e1 * u1 + e2 * u2;
}

float3 RandomUtil::getPointOnTriangle(const float3& a, const float3& e1, const float3& e2)
{
	float u1, u2;
	triangleDraws(&u1, &u2);
	return a + e1 * u1 + e2 * u2;
}

float2 RandomUtil::getPointOnRectangle(const float2& a, const float2& e1, const float2& e2)
{
	float u1 = random();
	float u2 = random();
	return a + e1 * u1 + e2 * u2;
}

float3 RandomUtil::getPointOnRectangle(const float3& a, const float3& e1, const float3& e2)
{
	float u1 = random();
	float u2 = random();
	return a + e1 * u1 + e2 * u2;
}

void RandomUtil::getPointOnDisk(float r1, float r2, float* x, float* y)
{
	float u1 = random();
	float u2 = random();
	// A draw of 0 gives r2 and a draw of 1 gives r1. Squaring pulls the points towards r2: with r1
	// = 4, r2 = 2 and u1 = 0.5 the radius is 2.5.
	float radius = r2 + (r1 - r2) * (u1 * u1);
	float angle = u2 * s_twoPi;
	*x = radius * cosf(angle);
	*y = radius * sinf(angle);
}

float2 RandomUtil::getPointOnDisk(const float2& c, float r1, float r2)
{
	float x, y;
	getPointOnDisk(r1, r2, &x, &y);
	return float2(c.x + x, c.y + y);
}

float3 RandomUtil::getPointOnDisk(const float3& c, const float3& n, float r1, float r2)
{
	// A zero normal stays zero in normalize0, and the basis then falls back to the standard x and
	// y axes.
	float3x3 basis = float3x3::generateOrthonormalBasisFromZ(normalize0(n));
	float x, y;
	getPointOnDisk(r1, r2, &x, &y);
	return c + basis.getColumn(0) * x + basis.getColumn(1) * y;
}

float3 RandomUtil::getPointInCylinder(const float3& a, const float3& b, float r1, float r2)
{
	float3 d = b - a;
	float3x3 basis = float3x3::generateOrthonormalBasisFromZ(normalize0(d));
	float x, y;
	getPointOnDisk(r1, r2, &x, &y);
	float u3 = random();
	// d keeps its full length here, so u3 spans the whole axis from a to b.
	return a + basis.getColumn(0) * x + basis.getColumn(1) * y + d * u3;
}

float3 RandomUtil::getPointInSphere(float r1, float r2)
{
	float u1 = random();
	float u2 = random();
	float u3 = random();
	// z is an even height in -1 to 1, and s below is the radius of the unit sphere's circle at
	// that height: z = 0.6 gives s = 0.8.
	float z = (u1 - 0.5f) + (u1 - 0.5f);
	float angle = u2 * s_twoPi;
	float radius = r2 + (r1 - r2) * (u3 * (u3 * u3));
	float s = sqrtf(1.f - z * z);
	return float3(cosf(angle) * s * radius, sinf(angle) * s * radius, z * radius);
}

} // math
