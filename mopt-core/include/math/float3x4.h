#ifndef MATH_FLOAT3X4_H
#define MATH_FLOAT3X4_H

#include <math/float3x3.h>

namespace math
{

/**
 * 3x4 float matrix stored row by row: a 3x3 rotation-and-scale part with the translation in
 * the fourth column. Default construction leaves the elements unset.
 */
class float3x4
{
public:
	enum
	{
		ROWS = 3,
		COLUMNS = 4
	};

	float m[3][4];

	float3x4() = default;

	/** d on the diagonal of the 3x3 part, every other element and the translation 0. */
	explicit float3x4(float d);

	/** Rotation part r and translation t. */
	float3x4(const float3x3& r, const float3& t);

	float& operator()(int r, int c) { return m[r][c]; }
	float operator()(int r, int c) const { return m[r][c]; }

	float3 getColumn(int c) const { return float3(m[0][c], m[1][c], m[2][c]); }
	void setColumn(int c, const float3& v)
	{
		m[0][c] = v.x;
		m[1][c] = v.y;
		m[2][c] = v.z;
	}
	float3 translation() const { return getColumn(3); }
	void setTranslation(const float3& t) { setColumn(3, t); }

	/** Point transform: the 3x3 part applied to v plus the translation, written to out. */
	void transform(const float3& v, float3* out) const;

	/** Direction transform: the 3x3 part only, no translation. */
	float3 rotate(const float3& v) const;
};

} // math

#endif
