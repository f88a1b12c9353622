#ifndef THEMELAYERS_H
#define THEMELAYERS_H

#include <themes/ThemeLayer.h>

namespace lua
{
class LuaTable;
}

namespace game
{
class Resources;
}

/**
 * The layers of the current theme, in two lists (background and foreground), and the theme
 * sprites placed on them. One combined index addresses both lists: the background layers first, then
 * the foreground layers.
 *
 * Layer definitions come from script data files, so a layer is kept only in a form that draws
 * safely: a layer whose tile sprite is not registered or has no width, or whose scale or parallax
 * is not above 0, gets width 0 (it has no tiles to draw; its theme sprites are drawn as usual).
 * Only the numbers that cannot be used are replaced: a scale that is not above 0 or not finite by
 * 1, a parallax that is not finite by 1, a speed that is not finite by 0, so that nothing
 * computed from the layer divides by zero or stops being finite.
 */
class ThemeLayers
{
public:
	typedef ThemeLayer Layer;
	typedef ThemeSprite Sprite;

	/**
	 * Empties both lists (with every theme sprite) and fills them from the theme description's
	 * "bgLayers", then "fgLayers": the definitions at keys 1, 2, ... up to the first key that
	 * holds no table. A missing list raises the bridge's table-type error; the lists filled
	 * before it stay.
	 */
	void replace(const lua::LuaTable& theme, const game::Resources* resources);

	/**
	 * A layer from its definition: name (key 1), tile sprite (2), parallax (3, default 1), scale
	 * (4, default 1) and speed (5, default 0), with the tile sprite's width and x pivot, and for a
	 * foreground layer its height and y pivot, from the registry (0 without one).
	 */
	static Layer makeLayer(const lua::LuaTable& definition, const game::Resources* resources, bool foreground);

	/** Whether the layer has tiles to draw; a layer without them still draws its theme sprites. */
	static bool hasTiles(const Layer& layer) { return layer.width > 0; }

	lang::Array<Layer>& background() { return m_background; }
	const lang::Array<Layer>& background() const { return m_background; }
	lang::Array<Layer>& foreground() { return m_foreground; }
	const lang::Array<Layer>& foreground() const { return m_foreground; }

	/** The number of layers of both lists. */
	int count() const { return m_background.size() + m_foreground.size(); }

	/** The layer at the combined index truncated toward zero, or null outside the layers. */
	Layer* find(float index);

	/**
	 * The same for a script function's layer argument: outside the layers the call is to be
	 * ignored, which a debug-log line naming the function says.
	 */
	Layer* at(float index, const char* function);

	/**
	 * The one debug-log line for a layer argument outside the theme's count layers: it names the
	 * script function and what comes of the call (consequence).
	 */
	static void reportMissingLayer(const char* function, float index, int count, const char* consequence);

	/** The first theme sprite of the layer with exactly that name, or null. */
	static Sprite* findSprite(Layer& layer, const lang::String& name);

	/** Removes the first theme sprite of that name; later ones move down. False when none. */
	static bool removeSprite(Layer& layer, const lang::String& name);

	/**
	 * Turns every theme sprite by dt times its spin and wraps its angle into 0 to 2 pi,
	 * background layers first.
	 */
	void rotateSprites(float dt);

private:
	lang::Array<Layer> m_background;
	lang::Array<Layer> m_foreground;

	static void append(lang::Array<Layer>& layers, const lua::LuaTable& definitions, const game::Resources* resources,
		bool foreground);
};

#endif
