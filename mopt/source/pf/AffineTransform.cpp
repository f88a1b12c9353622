/*
 * Builds and combines 2D affine transforms that map a point to (a*x + c*y + tx, b*x + d*y + ty).
 * rotate and translate put their step in front of the given transform, so the step added last is
 * the first to act on a point.
 */
#include <pf/AffineTransform.h>
#include <algorithm>
#include <cmath>

namespace pf
{

namespace
{

/** first, then second. */
AffineTransform concat(const AffineTransform& t1, const AffineTransform& t2)
{
	AffineTransform r;
	r.a = t1.a * t2.a + t1.b * t2.c;
	r.b = t1.a * t2.b + t1.b * t2.d;
	r.c = t1.c * t2.a + t1.d * t2.c;
	r.d = t1.c * t2.b + t1.d * t2.d;
	// The first translation goes through the second's linear part, so a later turn also turns the
	// earlier move.
	r.tx = t1.tx * t2.a + t1.ty * t2.c + t2.tx;
	r.ty = t1.tx * t2.b + t1.ty * t2.d + t2.ty;
	return r;
}

} // namespace

AffineTransform AffineTransform::identity() { return makeTranslation(0, 0); }

AffineTransform AffineTransform::makeTranslation(float tx, float ty)
{
	AffineTransform t = {1, 0, 0, 1, tx, ty};
	return t;
}

// For a translation by (10, 0) and a quarter turn, the point (1, 0) first turns to (0, 1) and then
// moves to (10, 1).
AffineTransform AffineTransform::rotate(const AffineTransform& t, float angle)
{
	const float c = std::cos(angle);
	const float s = std::sin(angle);
	const AffineTransform r = {c, s, -s, c, 0, 0};
	return concat(r, t);
}

AffineTransform AffineTransform::translate(const AffineTransform& t, float tx, float ty)
{
	return concat(makeTranslation(tx, ty), t);
}

void AffineTransform::apply(float x, float y, float& outX, float& outY) const
{
	outX = a * x + c * y + tx;
	outY = b * x + d * y + ty;
}

PageRect AffineTransform::transformFrame(const PageRect& frame) const
{
	const float cx = frame.x + frame.width / 2;
	const float cy = frame.y + frame.height / 2;
	const float hw = frame.width / 2;
	const float hh = frame.height / 2;
	// Corners are taken relative to the centre, so the frame turns in place: a quarter turn of a
	// 100x50 frame at (0, 0) gives x 25, y -25, width 50, height 100.
	const float corners[4][2] = {{-hw, -hh}, {hw, -hh}, {-hw, hh}, {hw, hh}};
	float minX = 0, minY = 0, maxX = 0, maxY = 0;
	for (int i = 0; i < 4; ++i)
	{
		float x, y;
		apply(corners[i][0], corners[i][1], x, y);
		x += cx;
		y += cy;
		minX = i == 0 ? x : std::min(minX, x);
		maxX = i == 0 ? x : std::max(maxX, x);
		minY = i == 0 ? y : std::min(minY, y);
		maxY = i == 0 ? y : std::max(maxY, y);
	}
	// Quarter turns give whole numbers up to rounding errors of the sine and cosine.
	const PageRect r = {std::round(minX * 1000) / 1000, std::round(minY * 1000) / 1000,
		std::round((maxX - minX) * 1000) / 1000, std::round((maxY - minY) * 1000) / 1000};
	return r;
}

} // pf
