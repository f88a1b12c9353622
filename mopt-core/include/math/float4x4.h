#ifndef MATH_FLOAT4X4_H
#define MATH_FLOAT4X4_H

#include <math/float3x3.h>
#include <math/float4.h>

namespace math
{

/**
 * 4x4 float matrix stored row by row; it multiplies column vectors (matrix * vector).
 * Default construction leaves the elements unset.
 */
class float4x4
{
public:
	enum
	{
		ROWS = 4,
		COLUMNS = 4
	};

	float m[4][4];

	float4x4() = default;

	/** d on the diagonal, 0 elsewhere; float4x4(1.0f) is the identity. */
	explicit float4x4(float d);

	/** Rows (r row i, t component i) for i = 0..2, then (0, 0, 0, 1). */
	float4x4(const float3x3& r, const float3& t);

	float& operator()(int r, int c) { return m[r][c]; }
	float operator()(int r, int c) const { return m[r][c]; }

	float4 getColumn(int c) const { return float4(m[0][c], m[1][c], m[2][c], m[3][c]); }
	float4 getRow(int r) const { return float4(m[r][0], m[r][1], m[r][2], m[r][3]); }

	/** The elements as 16 floats, row by row. */
	float* data() { return &m[0][0]; }
	const float* data() const { return &m[0][0]; }

	/** The matrix with rows and columns exchanged. */
	float4x4 transpose() const;

	/** The product this * b. */
	float4x4 operator*(const float4x4& b) const;

	/** The matrix applied to a column vector: component r = row r dotted with v. */
	float4 operator*(const float4& v) const;
	float4 transform(const float4& v) const { return *this * v; }

	/**
	 * Overwrites every element with a perspective projection (fov in radians): a point at
	 * distance front along +z maps to depth 0, one at back to depth 1, and w becomes z.
	 */
	void setPerspectiveProjection(float fov, float front, float back, float aspect);
};

} // math

#endif
