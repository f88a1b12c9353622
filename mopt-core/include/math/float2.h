/*
 * Does componentwise arithmetic on a pair of floats, with dot and length as free functions on top
 * of it.
 */
#ifndef MATH_FLOAT2_H
#define MATH_FLOAT2_H

#include <math.h>

namespace math
{

/** Two-component float vector. Default construction leaves the components unset. */
class float2
{
public:
	// Keep this order: operator[] counts from x, so 0 is x and 1 is y, and float3::xy() views its
	// own first two floats as this type.
	float x, y;

	float2() = default;
	float2(float x0, float y0) : x(x0), y(y0) {}

	float& operator[](int i) { return (&x)[i]; }
	const float& operator[](int i) const { return (&x)[i]; }

	float2 operator-() const { return float2(-x, -y); }
	float2 operator+(const float2& o) const { return float2(x + o.x, y + o.y); }
	float2 operator-(const float2& o) const { return float2(x - o.x, y - o.y); }
	float2 operator*(float s) const { return float2(x * s, y * s); }
	float2 operator/(float s) const { return float2(x / s, y / s); }
	float2& operator+=(const float2& o)
	{
		x += o.x;
		y += o.y;
		return *this;
	}
	float2& operator-=(const float2& o)
	{
		x -= o.x;
		y -= o.y;
		return *this;
	}
	float2& operator*=(float s)
	{
		x *= s;
		y *= s;
		return *this;
	}
	float2& operator/=(float s)
	{
		x /= s;
		y /= s;
		return *this;
	}
	bool operator==(const float2& o) const { return x == o.x && y == o.y; }
	bool operator!=(const float2& o) const { return !(*this == o); }
};

inline float2 operator*(float s, const float2& v) { return v * s; }
inline float dot(const float2& a, const float2& b) { return a.x * b.x + a.y * b.y; }
inline float length(const float2& v) { return sqrtf(dot(v, v)); }

} // math

#endif
