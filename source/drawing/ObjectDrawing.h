#ifndef OBJECTDRAWING_H
#define OBJECTDRAWING_H

#include <drawing/Camera.h>
#include <objects/ObjectRecord.h>
#include <lang/String.h>

namespace game
{
class CompoSprite;
class Resources;
}
namespace gr
{
class Context;
}

/**
 * How a physics object's picture is placed: the sprite's pivot (or the composite's origin) lands
 * on screen at (20 x position - top-left) x world scale, scaled by the object's scale, mirrored
 * when flipped and turned by its angle about that point. Everything goes through the context's
 * live 2D render state, which keeps what the last object set.
 */
struct ObjectDrawing
{
	/** World pixels per physics unit. */
	static const int PIXELS_PER_UNIT = 20;

	/** The camera of one frame: top-left point in world pixels, screen pixels per world pixel. */
	typedef Camera View;

	/**
	 * Draws the object's sprite or composite at its pose with the render state's pivot as the
	 * caller set it; the object's scale takes part unless ignoreObjectScale. An object scaled to 0
	 * (or to a value that is not finite) has nothing to show and is not drawn.
	 */
	static void drawObject(gr::Context* context, const ObjectRecord& object, bool ignoreObjectScale, const View& view);

	/**
	 * Draws the parts of a composite so that each turns about (x, y), the composite's origin: the
	 * render state's pivot is set per part, the rest of the state is used as it is.
	 */
	static void drawCompoParts(gr::Context* context, const game::CompoSprite& compo, float x, float y);

	/**
	 * Draws the composite sprite of that name with its parts turning about (x, y), as
	 * drawCompoParts; false, and nothing drawn, when no composite sprite of that name is loaded.
	 */
	static bool drawCompoSprite(
		gr::Context* context, game::Resources* resources, const lang::String& name, float x, float y);

	/** The pivot the object turns about: of its composite when it shows one, else of its sprite. */
	static void pivotOf(const ObjectRecord& object, float* x, float* y);
};

#endif
