#include <script/GameLua.h>
#include <themes/ThemeLayers.h>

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

void GameLua::setTheme(lang::String name)
{
	// Step by step: a theme missing a part keeps what the steps before it set.
	const lua::LuaTable theme = blockTable().getTable("themes").getTable(name);
	readColor(theme.getTable("skyColor"), m_skyColor);
	readColor(theme.getTable("groundColor"), m_groundColor);
	ThemeLayers(m_backgroundLayers, m_foregroundLayers).replace(theme, m_resources);
}

void GameLua::createThemeSprite(lang::String name, lang::String spriteName, float x, float y, float scaleX,
	float scaleY, float angle, float layer, float spin, bool mirror)
{
	ThemeLayers layers(m_backgroundLayers, m_foregroundLayers);
	ThemeSpriteData sprite;
	sprite.x = x;
	sprite.y = y;
	sprite.scaleX = scaleX;
	sprite.scaleY = scaleY;
	sprite.angle = angle;
	sprite.spin = spin;
	sprite.mirror = mirror;
	sprite.name = name;
	sprite.spriteName = spriteName;
	if (ThemeLayerData* target = layers.at(layer, "createThemeSprite"))
		target->sprites.add(sprite);
}

void GameLua::modifyThemeSprite(
	lang::String name, float x, float y, float scaleX, float scaleY, float angle, float layer)
{
	ThemeLayerData* target = ThemeLayers(m_backgroundLayers, m_foregroundLayers).at(layer, "modifyThemeSprite");
	ThemeSpriteData* sprite = target != nullptr ? ThemeLayers::findSprite(*target, name) : nullptr;
	if (sprite == nullptr)
		return;
	sprite->x = x;
	sprite->y = y;
	sprite->scaleX = scaleX;
	sprite->scaleY = scaleY;
	sprite->angle = angle;
}

void GameLua::removeThemeSprite(lang::String name, float layer)
{
	if (ThemeLayerData* target = ThemeLayers(m_backgroundLayers, m_foregroundLayers).at(layer, "removeThemeSprite"))
		ThemeLayers::removeSprite(*target, name);
}

void GameLua::setThemeSprite(lang::String name, lang::String spriteName, float layer)
{
	ThemeLayerData* target = ThemeLayers(m_backgroundLayers, m_foregroundLayers).at(layer, "setThemeSprite");
	if (ThemeSpriteData* sprite = target != nullptr ? ThemeLayers::findSprite(*target, name) : nullptr)
		sprite->spriteName = spriteName;
}

void GameLua::rotateThemeSprites(float dt) { ThemeLayers(m_backgroundLayers, m_foregroundLayers).rotateSprites(dt); }
