#ifndef THEMEDRAWING_H
#define THEMEDRAWING_H

#include <drawing/Camera.h>
#include <themes/ThemeLayer.h>

class ThemeLayers;

namespace game
{
class Resources;
}
namespace gr
{
class Context;
}

/**
 * Draws theme layers: a layer is its tile sprite repeated side by side across the screen, its
 * pivot on the world's ground line (world y = 0), shifted with the camera by the layer's parallax
 * and scroll, followed by the layer's theme sprites. Everything is drawn through the context's
 * live 2D render state, which is left as the last drawing step set it.
 *
 * Layer data comes from data files: a layer whose tile has no width, or whose scale or parallax
 * (or the view's world scale) is 0, negative or not finite, draws no tiles instead of dividing by
 * zero or looping without end; so does a camera that is not finite, and a layer that would need
 * more tiles than a few per screen pixel. A theme sprite of scale 0 is not drawn.
 */
class ThemeDrawing
{
public:
	typedef ThemeLayer Layer;
	typedef ThemeSprite Sprite;

	/** The camera: top-left point and world scale, and the physics simulation scale of theme sprites. */
	typedef Camera View;

	ThemeDrawing(gr::Context* context, game::Resources* resources, const View& view);

	/** Whether the layer's tiles can be drawn with that parallax. */
	bool canTile(const Layer& layer, float parallax) const;

	/**
	 * Draws the layer's tiles unrotated, scrolled by scroll and shifted by parallax times the
	 * camera; wholeUnits drops the fraction of a layer unit from the shift (tiles step instead of
	 * gliding).
	 */
	void drawTiles(const Layer& layer, float scroll, float parallax, bool wholeUnits);

	/** Draws the layer's theme sprites, in list order, with that parallax. */
	void drawSprites(const Layer& layer, float parallax);

	/** One frame of a layer's automatic scroll: advanced by its speed when moving, then wrapped. */
	void advanceScroll(Layer& layer, bool moving) const;

	/**
	 * One frame of drift of a background layer's theme sprites: left by the layer's speed times its
	 * parallax, jumping right by three tile widths once a sprite is a tile width left of the origin.
	 */
	void driftSprites(Layer& layer) const;

	/**
	 * The background pass: the render state moved by the camera and unrotated, then each
	 * background layer in turn: its scroll advanced, its tiles, its sprites' drift (when moving)
	 * and its sprites.
	 */
	void drawBackground(ThemeLayers& layers, bool moving);

	/**
	 * The foreground pass: the ground, in the colour ground (channels 0 to 255), filling the screen
	 * from the bottom edge of the first foreground layer's tiles down (from the world's ground line
	 * without a foreground layer), then each foreground layer in turn: its scroll advanced, its
	 * tiles and its sprites.
	 */
	void drawForeground(ThemeLayers& layers, const float ground[3], bool moving);

	/**
	 * One layer alone, unshifted by parallax, its tiles stepping by whole units, at the combined
	 * index truncated toward zero; the index may run once past the last layer and wraps. Any
	 * other index draws nothing (also before any theme), which the debug log says, and gives false.
	 */
	bool drawLayer(const ThemeLayers& layers, float index);

	/** The largest number of tiles drawn per screen pixel of width. */
	static const int MAX_TILES_PER_PIXEL = 4;

private:
	gr::Context* m_context;
	game::Resources* m_resources;
	View m_view;
};

#endif
