#ifndef GR_RENDERSTATE2D_H
#define GR_RENDERSTATE2D_H

#include <gr/Rect.h>
#include <cmath>

namespace gr
{

/**
 * The 2D drawing state that the context holds and callers change in place between draws:
 * clip rectangle, affine transform about a pivot, zoom of the logical plane, alpha factor and
 * rotation angle. A default-constructed state restores every default. The setters write the
 * fields that belong together (a rotation is the transform's 2x2 part and the angle).
 */
class RenderState2D
{
public:
	/** Clip rectangle in logical pixels; the default clips nothing. */
	Rect clipRect;
	/** Affine transform a, b, c, d, tx, ty of a shape about its pivot. */
	float transform[6];
	/** Zoom sx, sy of the whole logical plane about its top-left corner. */
	float scale[2];
	/** Point, relative to the shape's origin, about which the transform acts. */
	float pivot[2];
	float spare[2];
	// Not interpreted here; a 2D batch ends where they differ.
	bool flagA;
	int paramA1;
	int paramA2;
	bool flagB;
	int paramB1;
	float paramB2;
	/** 2D alpha factor. */
	float alpha;
	/** Rotation (radians) the transform was built from; images skip rotation when exactly 0. */
	float angle;

	RenderState2D() :
		clipRect(-32000, -32000, 32000, 32000),
		transform{1, 0, 0, 1, 0, 0},
		scale{1, 1},
		pivot{0, 0},
		spare{0, 0},
		flagA(true),
		paramA1(1),
		paramA2(5),
		flagB(false),
		paramB1(0),
		paramB2(0),
		alpha(1.0f),
		angle(0)
	{
	}

	/**
	 * Turns shapes by radians about their pivot: the transform's 2x2 part becomes the rotation
	 * (cos, sin, -sin, cos) and the angle is kept. Angle 0 gives the identity (with -0 for the
	 * negated sine).
	 */
	void setAngle(float radians)
	{
		const float c = std::cos(radians), s = std::sin(radians);
		transform[0] = c;
		transform[1] = s;
		transform[2] = -s;
		transform[3] = c;
		angle = radians;
	}

	/** Moves shapes by (x, y) logical pixels: the transform's offset. */
	void setTranslation(float x, float y)
	{
		transform[4] = x;
		transform[5] = y;
	}

	float translationX() const { return transform[4]; }
	float translationY() const { return transform[5]; }

	/** Zooms the logical plane by (x, y) about its top-left corner. */
	void setScale(float x, float y)
	{
		scale[0] = x;
		scale[1] = y;
	}

	/** The point, relative to a shape's origin, that rotation turns about. */
	void setPivot(float x, float y)
	{
		pivot[0] = x;
		pivot[1] = y;
	}
};

} // gr

#endif
