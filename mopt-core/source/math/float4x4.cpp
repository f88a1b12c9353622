/*
 * Builds and combines 4x4 matrices that act on column vectors, with the translation in the last
 * column. In a product a * b, applied to a vector, b therefore acts first.
 */
#include <math/float4x4.h>

namespace math
{

float4x4::float4x4(float d)
{
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			m[r][c] = (r == c ? d : 0.f);
}

float4x4::float4x4(const float3x3& rot, const float3& t)
{
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			m[r][c] = rot.m[r][c];
	m[0][3] = t.x;
	m[1][3] = t.y;
	m[2][3] = t.z;
	// The last row 0 0 0 1 passes w through unchanged.
	m[3][0] = 0.f;
	m[3][1] = 0.f;
	m[3][2] = 0.f;
	m[3][3] = 1.f;
}

float4x4 float4x4::transpose() const
{
	float4x4 out;
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			out.m[c][r] = m[r][c];
	return out;
}

float4x4 float4x4::operator*(const float4x4& b) const
{
	float4x4 out;
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
		{
			float sum = m[r][0] * b.m[0][c];
			for (int k = 1; k < 4; ++k)
				sum += m[r][k] * b.m[k][c];
			out.m[r][c] = sum;
		}
	return out;
}

float4 float4x4::operator*(const float4& v) const
{
	float4 out;
	for (int r = 0; r < 4; ++r)
		out[r] = m[r][0] * v.x + m[r][1] * v.y + m[r][2] * v.z + m[r][3] * v.w;
	return out;
}

// fov is the full horizontal angle in radians; front and back must differ, as their difference is
// a divisor.
void float4x4::setPerspectiveProjection(float fov, float front, float back, float aspect)
{
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			m[r][c] = 0.f;
	float t = tanf(fov * 0.5f);
	m[0][0] = fabsf(1.f / t);
	// The y scale is the x scale times aspect, computed the long way round.
	m[1][1] = (2.f * front) / ((2.f * front) / m[0][0] / aspect);
	// After division by w, which the last row sets to z, depth runs from 0 at front to 1 at back.
	// With front 1 and back 101 the terms are 1.01 and -1.01, so z = 101 gives 101 / 101 = 1.
	m[2][2] = back / (back - front);
	m[2][3] = -m[2][2] * front;
	m[3][2] = 1.f;
}

} // math
