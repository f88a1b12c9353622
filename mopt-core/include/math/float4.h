/*
 * Does componentwise arithmetic on four floats, giving w no special role: it is added, scaled and
 * compared like the rest.
 */
#ifndef MATH_FLOAT4_H
#define MATH_FLOAT4_H

#include <math/float3.h>

namespace math
{

/** Four-component float vector. Default construction leaves the components unset. */
class float4
{
public:
	// Keep this order: operator[] counts from x, so 3 is w, and xyz() views the first three as a
	// float3.
	float x, y, z, w;

	float4() = default;
	float4(float x0, float y0, float z0, float w0) : x(x0), y(y0), z(z0), w(w0) {}
	// Under a float4x4 built from a rotation and a translation, w0 = 1 makes v a point that is
	// also moved, while w0 = 0 makes it a direction that is only rotated.
	float4(const float3& v, float w0) : x(v.x), y(v.y), z(v.z), w(w0) {}

	/** The first three components, in place (a view of the same storage, not a copy). */
	float3& xyz() { return *reinterpret_cast<float3*>(&x); }
	const float3& xyz() const { return *reinterpret_cast<const float3*>(&x); }

	float& operator[](int i) { return (&x)[i]; }
	const float& operator[](int i) const { return (&x)[i]; }

	float4 operator-() const { return float4(-x, -y, -z, -w); }
	float4 operator+(const float4& o) const { return float4(x + o.x, y + o.y, z + o.z, w + o.w); }
	float4 operator-(const float4& o) const { return float4(x - o.x, y - o.y, z - o.z, w - o.w); }
	float4 operator*(float s) const { return float4(x * s, y * s, z * s, w * s); }
	float4 operator/(float s) const { return float4(x / s, y / s, z / s, w / s); }
	float4& operator+=(const float4& o)
	{
		x += o.x;
		y += o.y;
		z += o.z;
		w += o.w;
		return *this;
	}
	float4& operator-=(const float4& o)
	{
		x -= o.x;
		y -= o.y;
		z -= o.z;
		w -= o.w;
		return *this;
	}
	float4& operator*=(float s)
	{
		x *= s;
		y *= s;
		z *= s;
		w *= s;
		return *this;
	}
	bool operator==(const float4& o) const { return x == o.x && y == o.y && z == o.z && w == o.w; }
	bool operator!=(const float4& o) const { return !(*this == o); }
};

inline float4 operator*(float s, const float4& v) { return v * s; }
// Includes w: (1, 2, 3, 1) with itself gives 15, where the dot of the xyz() parts gives 14.
inline float dot(const float4& a, const float4& b) { return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w; }

} // math

#endif
