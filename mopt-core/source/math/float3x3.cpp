#include <math/float3x3.h>

namespace math
{

float3x3::float3x3(float d)
{
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
			m[r][c] = (r == c ? d : 0.f);
}

float3x3::float3x3(const float3& axis, float angle)
{
	float h = angle * 0.5f;
	float s = sinf(h);
	float c = cosf(h);
	// The axis is normalised without a zero test: a zero axis is the caller's mistake.
	float inv = 1.f / sqrtf(axis.x * axis.x + axis.y * axis.y + axis.z * axis.z);
	float qx = s * (axis.x * inv);
	float qy = s * (axis.y * inv);
	float qz = s * (axis.z * inv);
	float qw = c;

	float t;
	m[0][0] = 1.f + (qz * qz + qy * qy) * -2.f;
	t = qx * qy - qz * qw;
	m[0][1] = t + t;
	t = qy * qw + qz * qx;
	m[0][2] = t + t;

	t = qz * qw + qx * qy;
	m[1][0] = t + t;
	m[1][1] = 1.f + (qz * qz + qx * qx) * -2.f;
	t = qz * qy - qx * qw;
	m[1][2] = t + t;

	t = qz * qx - qy * qw;
	m[2][0] = t + t;
	t = qx * qw + qz * qy;
	m[2][1] = t + t;
	m[2][2] = 1.f + (qy * qy + qx * qx) * -2.f;
}

float3x3 float3x3::operator*(const float3x3& b) const
{
	float3x3 out;
	for (int r = 0; r < 3; ++r)
		for (int c = 0; c < 3; ++c)
		{
			float sum = m[r][0] * b.m[0][c];
			for (int k = 1; k < 3; ++k)
				sum += m[r][k] * b.m[k][c];
			out.m[r][c] = sum;
		}
	return out;
}

float3 float3x3::operator*(const float3& v) const
{
	return float3(m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
		m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z);
}

float3x3 float3x3::generateOrthonormalBasisFromZ(const float3& z, const float3& up)
{
	// Nearest float to 1e-10: a candidate whose cross product with z is shorter is
	// (nearly) parallel to z and cannot give a direction.
	const float threshold = 1e-10f;
	const float3 candidates[4] = {up, float3(1, 0, 0), float3(0, 0, 1), float3(0, 1, 0)};

	float3x3 out;
	bool found = false;
	float3 x(0, 0, 0);
	for (int i = 0; i < 4 && !found; ++i)
	{
		x = cross(candidates[i], z);
		float len2 = dot(x, x);
		// Written as "not below" so that a NaN also accepts the candidate.
		if (!(len2 < threshold))
		{
			x = x / sqrtf(len2);
			found = true;
		}
	}
	if (!found)
	{
		// z is zero or too short to orient anything: keep z and use the standard axes,
		// so the result stays finite.
		out.setColumn(0, float3(1, 0, 0));
		out.setColumn(1, float3(0, 1, 0));
		out.setColumn(2, z);
		return out;
	}
	float3 y = cross(z, x);
	out.setColumn(0, x);
	out.setColumn(1, y);
	out.setColumn(2, z);
	return out;
}

float3x3 float3x3::generateOrthonormalBasisFromZ(const float3& z)
{
	return generateOrthonormalBasisFromZ(z, float3(0, 1, 0));
}

} // math
