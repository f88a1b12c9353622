/*
 * Holds the two colours itself and leaves the layers to ThemeLayers. Each edit of a theme sprite
 * first resolves the layer index, which logs a miss, then the sprite's name, and changes nothing
 * when either is not found.
 */
#include <themes/Theme.h>
#include <lua/LuaTable.h>

namespace
{

/** The numbers "r", "g" and "b" of a colour table; a missing one reads as 0. */
void readColor(const lua::LuaTable& color, float rgb[3])
{
	rgb[0] = color.getNumber("r");
	rgb[1] = color.getNumber("g");
	rgb[2] = color.getNumber("b");
}

} // namespace

Theme::Theme() : m_skyColor{0, 0, 0}, m_groundColor{0, 0, 0} {}

void Theme::set(const lua::LuaTable& theme, const game::Resources* resources)
{
	readColor(theme.getTable("skyColor"), m_skyColor);
	readColor(theme.getTable("groundColor"), m_groundColor);
	// The layers come last: a description without a colour table fails earlier and leaves the old
	// layers in place.
	m_layers.replace(theme, resources);
}

void Theme::createSprite(const ThemeSprite& sprite, float layer)
{
	if (ThemeLayer* target = m_layers.at(layer, "createThemeSprite"))
		target->sprites.add(sprite);
}

void Theme::modifySprite(
	const lang::String& name, float x, float y, float scaleX, float scaleY, float angle, float layer)
{
	ThemeLayer* target = m_layers.at(layer, "modifyThemeSprite");
	// An unknown name is ignored without a log line, unlike a bad layer index.
	ThemeSprite* sprite = target != nullptr ? ThemeLayers::findSprite(*target, name) : nullptr;
	if (sprite == nullptr)
		return;
	sprite->x = x;
	sprite->y = y;
	sprite->scaleX = scaleX;
	sprite->scaleY = scaleY;
	sprite->angle = angle;
}

void Theme::removeSprite(const lang::String& name, float layer)
{
	if (ThemeLayer* target = m_layers.at(layer, "removeThemeSprite"))
		ThemeLayers::removeSprite(*target, name);
}

void Theme::setSprite(const lang::String& name, const lang::String& spriteName, float layer)
{
	ThemeLayer* target = m_layers.at(layer, "setThemeSprite");
	// Only the shown sprite changes; position, scale, angle and spin stay.
	if (ThemeSprite* sprite = target != nullptr ? ThemeLayers::findSprite(*target, name) : nullptr)
		sprite->spriteName = spriteName;
}
