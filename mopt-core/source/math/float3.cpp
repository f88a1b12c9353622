#include <math/float3.h>

namespace math
{

float3 normalize0(const float3& v)
{
	// Below the smallest normal float (and for NaN, where the comparison fails) the
	// reciprocal would overflow or be meaningless: give the zero vector instead.
	const float smallestNormal = 1.17549435e-38f;
	float len = sqrtf(v.x * v.x + v.y * v.y + v.z * v.z);
	if (len >= smallestNormal)
	{
		float inv = 1.f / len;
		return float3(v.x * inv, v.y * inv, v.z * inv);
	}
	return float3(0.f, 0.f, 0.f);
}

} // math
