#ifndef GR_RENDERSTATE2D_H
#define GR_RENDERSTATE2D_H

#include <gr/Rect.h>

namespace gr
{

/**
 * The 2D drawing state that the context holds and callers change in place between draws:
 * clip rectangle, affine transform about a pivot, zoom of the logical plane, alpha factor and
 * rotation angle. A default-constructed state restores every default.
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
};

} // gr

#endif
