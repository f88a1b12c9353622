#ifndef MATH_FLOAT3X3_H
#define MATH_FLOAT3X3_H

#include <math/float3.h>

namespace math
{

/**
 * 3x3 float matrix stored row by row; it multiplies column vectors (matrix * vector).
 * Default construction leaves the elements unset.
 */
class float3x3
{
public:
	enum
	{
		ROWS = 3,
		COLUMNS = 3
	};

	float m[3][3];

	float3x3() = default;

	/** d on the diagonal, 0 elsewhere. */
	explicit float3x3(float d);

	/** Rotation by angle radians about axis (counter-clockwise seen from the axis tip). */
	float3x3(const float3& axis, float angle);

	float& operator()(int r, int c) { return m[r][c]; }
	float operator()(int r, int c) const { return m[r][c]; }

	float3 getColumn(int c) const { return float3(m[0][c], m[1][c], m[2][c]); }
	void setColumn(int c, const float3& v)
	{
		m[0][c] = v.x;
		m[1][c] = v.y;
		m[2][c] = v.z;
	}
	float3 getRow(int r) const { return float3(m[r][0], m[r][1], m[r][2]); }

	/** The product this * b. */
	float3x3 operator*(const float3x3& b) const;

	/** The matrix applied to a column vector. */
	float3 operator*(const float3& v) const;

	/**
	 * A matrix whose third column is z and whose first two columns complete it to a
	 * right-handed basis; the first candidate of up, (1,0,0), (0,0,1), (0,1,0) that is not
	 * parallel to z gives the first column. z is not normalised.
	 */
	static float3x3 generateOrthonormalBasisFromZ(const float3& z, const float3& up);
	static float3x3 generateOrthonormalBasisFromZ(const float3& z);
};

} // math

#endif
