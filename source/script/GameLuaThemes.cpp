#include <script/GameLua.h>
#include <themes/Theme.h>

void GameLua::setTheme(lang::String name)
{
	m_theme->set(name, m_blockTable.getTable("themes").getTable(name), m_resources);
}

void GameLua::createThemeSprite(lang::String name, lang::String spriteName, float x, float y, float scaleX,
	float scaleY, float angle, float layer, float spin, bool mirror)
{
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
	m_theme->createSprite(sprite, layer);
}

void GameLua::modifyThemeSprite(
	lang::String name, float x, float y, float scaleX, float scaleY, float angle, float layer)
{
	m_theme->modifySprite(name, x, y, scaleX, scaleY, angle, layer);
}

void GameLua::removeThemeSprite(lang::String name, float layer) { m_theme->removeSprite(name, layer); }

void GameLua::setThemeSprite(lang::String name, lang::String spriteName, float layer)
{
	m_theme->setSprite(name, spriteName, layer);
}

void GameLua::rotateThemeSprites(float dt) { m_theme->rotateSprites(dt); }

const lang::Array<GameLua::ThemeLayerData>& GameLua::backgroundLayers() const { return m_theme->backgroundLayers(); }

const lang::Array<GameLua::ThemeLayerData>& GameLua::foregroundLayers() const { return m_theme->foregroundLayers(); }

const float* GameLua::skyColor() const { return m_theme->skyColor(); }

const float* GameLua::groundColor() const { return m_theme->groundColor(); }
