#ifndef SCREENSHAPES_H
#define SCREENSHAPES_H

#include <drawing/Camera.h>
#include <lang/String.h>

namespace game
{
class Resources;
}
namespace gr
{
class Context;
}

/**
 * Shapes drawn in screen pixels through the context's 2D drawing: filled rectangles, lines and a
 * rectangle filled with a sprite sheet's image. Coordinates are truncated toward zero; a colour's
 * channels are packed as alpha, red, green, blue, each truncated, and a channel outside 0 to 255
 * spills into its neighbours.
 */
struct ScreenShapes
{
	/**
	 * Fills the rectangle from (x1, y1) to (x2, y2) with the colour whose channels run 0 to 1; the
	 * render state is reset to its default first unless keepRenderState.
	 */
	static void fillRect(gr::Context* context, float r, float g, float b, float a, float x1, float y1, float x2,
		float y2, bool keepRenderState);

	/** Draws a line of that width in the colour whose channels run 0 to 255. */
	static void line(
		gr::Context* context, float x0, float y0, float x1, float y1, float width, float r, float g, float b, float a);

	/**
	 * Resets the render state and fills the rectangle with the image of the sheet holding the
	 * sprite name, fixed to the camera (it scrolls with the top-left point); nothing is drawn
	 * without that sprite or without a device texture behind its sheet. False when no sprite of
	 * that name is loaded.
	 */
	static bool texturedRect(gr::Context* context, game::Resources* resources, const Camera& camera,
		const lang::String& name, float x1, float y1, float x2, float y2);
};

#endif
