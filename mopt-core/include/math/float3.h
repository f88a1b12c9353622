#ifndef MATH_FLOAT3_H
#define MATH_FLOAT3_H

#include <math/float2.h>

namespace math
{

/** Three-component float vector. Default construction leaves the components unset. */
class float3
{
public:
	float x, y, z;

	float3() = default;
	float3(float x0, float y0, float z0) : x(x0), y(y0), z(z0) {}

	/** The first two components, in place (a view of the same storage, not a copy). */
	float2& xy() { return *reinterpret_cast<float2*>(&x); }
	const float2& xy() const { return *reinterpret_cast<const float2*>(&x); }

	float& operator[](int i) { return (&x)[i]; }
	const float& operator[](int i) const { return (&x)[i]; }

	float3 operator-() const { return float3(-x, -y, -z); }
	float3 operator+(const float3& o) const { return float3(x + o.x, y + o.y, z + o.z); }
	float3 operator-(const float3& o) const { return float3(x - o.x, y - o.y, z - o.z); }
	float3 operator*(float s) const { return float3(x * s, y * s, z * s); }
	float3 operator/(float s) const { return float3(x / s, y / s, z / s); }
	float3& operator+=(const float3& o)
	{
		x += o.x;
		y += o.y;
		z += o.z;
		return *this;
	}
	float3& operator-=(const float3& o)
	{
		x -= o.x;
		y -= o.y;
		z -= o.z;
		return *this;
	}
	float3& operator*=(float s)
	{
		x *= s;
		y *= s;
		z *= s;
		return *this;
	}
	float3& operator/=(float s)
	{
		x /= s;
		y /= s;
		z /= s;
		return *this;
	}
	bool operator==(const float3& o) const { return x == o.x && y == o.y && z == o.z; }
	bool operator!=(const float3& o) const { return !(*this == o); }
};

inline float3 operator*(float s, const float3& v) { return v * s; }
inline float dot(const float3& a, const float3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline float length(const float3& v) { return sqrtf(dot(v, v)); }

inline float3 cross(const float3& a, const float3& b)
{
	return float3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x);
}

/** v divided by its length, or (0, 0, 0) when the length is below the smallest normal float (or NaN). */
float3 normalize0(const float3& v);

} // math

#endif
