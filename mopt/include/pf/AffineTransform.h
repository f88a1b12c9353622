#ifndef PF_AFFINETRANSFORM_H
#define PF_AFFINETRANSFORM_H

namespace pf
{

/** A rectangle in points: origin and size. */
struct PageRect
{
	float x;
	float y;
	float width;
	float height;
};

/**
 * A 2D affine transform of points: x' = a x + c y + tx, y' = b x + d y + ty (y downwards, so a
 * positive angle turns clockwise on the screen).
 */
struct AffineTransform
{
	float a, b, c, d, tx, ty;

	static AffineTransform identity();
	static AffineTransform makeTranslation(float tx, float ty);
	/** Turns by angle (radians) first, then applies t. */
	static AffineTransform rotate(const AffineTransform& t, float angle);
	/** Moves by (tx, ty) first, then applies t. */
	static AffineTransform translate(const AffineTransform& t, float tx, float ty);

	void apply(float x, float y, float& outX, float& outY) const;

	/**
	 * Where a view with this frame lands when the transform is applied about its centre (as a
	 * view's transform is): the bounding rectangle of its turned corners.
	 */
	PageRect transformFrame(const PageRect& frame) const;
};

} // pf

#endif
