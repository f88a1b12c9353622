/*
 * Holds a rotation or other linear part in the first three columns and a translation in the
 * fourth; transform applies both, rotate only the linear part.
 */
#include <math/float3x4.h>

namespace math
{

float3x4::float3x4(float d)
{
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 4; ++c)
			m[r][c] = (r == c ? d : 0.f);
}

float3x4::float3x4(const float3x3& rot, const float3& t)
{
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			m[r][c] = rot.m[r][c];
	m[0][3] = t.x;
	m[1][3] = t.y;
	m[2][3] = t.z;
}

void float3x4::transform(const float3& v, float3* out) const
{
	// Collected in a local first, so out may point to v itself.
	float3 r;
	for (int i = 0; i < 3; ++i)
		r[i] = m[i][3] + v.x * m[i][0] + v.y * m[i][1] + v.z * m[i][2];
	*out = r;
}

float3 float3x4::rotate(const float3& v) const
{
	float3 r;
	for (int i = 0; i < 3; ++i)
		r[i] = m[i][0] * v.x + m[i][1] * v.y + m[i][2] * v.z;
	return r;
}

} // math
