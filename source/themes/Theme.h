#ifndef THEME_H
#define THEME_H

#include <themes/ThemeLayers.h>

namespace game
{
class Resources;
}

/**
 * The current theme: sky and ground colours (channels 0 to 255), the tiled layers and the theme
 * sprites placed on them. The script functions that address a layer by index ignore an index
 * outside the layers, which the debug log says.
 */
class Theme
{
public:
	Theme();

	/**
	 * Takes the theme description step by step: "skyColor", "groundColor" (tables of "r", "g", "b";
	 * a missing number reads as 0), then the layers. A description missing a part keeps what the
	 * steps before it set.
	 */
	void set(const lua::LuaTable& theme, const game::Resources* resources);

	/** Adds a theme sprite to the layer at the index. */
	void createSprite(const ThemeSprite& sprite, float layer);
	/** Moves, scales and turns the first theme sprite of that name on the layer. */
	void modifySprite(const lang::String& name, float x, float y, float scaleX, float scaleY, float angle, float layer);
	/** Removes the first theme sprite of that name from the layer. */
	void removeSprite(const lang::String& name, float layer);
	/** Shows another sprite for the first theme sprite of that name on the layer. */
	void setSprite(const lang::String& name, const lang::String& spriteName, float layer);
	/** Turns every theme sprite by dt times its spin. */
	void rotateSprites(float dt) { m_layers.rotateSprites(dt); }

	const float* skyColor() const { return m_skyColor; }
	const float* groundColor() const { return m_groundColor; }
	ThemeLayers& layers() { return m_layers; }
	const ThemeLayers& layers() const { return m_layers; }
	const lang::Array<ThemeLayer>& backgroundLayers() const { return m_layers.background(); }
	const lang::Array<ThemeLayer>& foregroundLayers() const { return m_layers.foreground(); }

private:
	float m_skyColor[3];
	float m_groundColor[3];
	ThemeLayers m_layers;
};

#endif
