/*
 * Passes the scripts' theme calls on to the Theme object and adds debug-log lines for sprite names
 * the registry lacks. A theme is rebuilt first and its layers checked afterwards. The theme sprite
 * calls likewise change the theme before they report, so an unknown name is stored all the same.
 */
#include <script/GameLua.h>
#include <themes/Theme.h>
#include <game/Resources.h>
#include <lang/Debug.h>
#include <lang/Format.h>

void GameLua::setTheme(lang::String name)
{
	m_theme->set(blockTable().getTable("themes").getTable(name), m_resources);
	// Without a registry there is nothing to check against, and isLoadedSprite would go through a
	// null pointer.
	if (m_resources == nullptr || !lang::Debug::enabled())
		return;
	// The list holds pointers because a braced list of the arrays themselves would copy them.
	for (const lang::Array<ThemeLayerData>* layers : {&backgroundLayers(), &foregroundLayers()})
	{
		for (int i = 0; i < layers->size(); ++i)
		{
			const ThemeLayerData& layer = (*layers)[i];
			if (!isLoadedSprite(layer.spriteName))
				m_unknownNames.tellOnce("setTheme", layer.spriteName,
					lang::Format("setTheme: layer \"{0}\" of theme \"{1}\" names no loaded sprite \"{2}\"; it draws no "
								 "tiles",
						layer.name, name, layer.spriteName)
						.format());
		}
	}
}

// Needs a registry: both callers test m_resources before they call it.
bool GameLua::isLoadedSprite(const lang::String& name) const
{
	return m_resources->getSpriteEntry(name).type != game::Resources::SpriteEntry::TYPE_NONE;
}

void GameLua::reportUnknownThemeSprite(const char* function, const lang::String& spriteName)
{
	// Without a registry nothing is drawn at all: only names missing from one are worth a line.
	if (m_resources != nullptr && lang::Debug::enabled() && !isLoadedSprite(spriteName))
		m_unknownNames.reportOnce(function, spriteName, "sprite or composite sprite", "the theme sprite is not drawn");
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
	// Names are not checked for duplicates: a second "cloud" on a layer is added behind the first,
	// and later calls by name reach only the first.
	m_theme->createSprite(sprite, layer);
	// Runs even when the layer index was out of range and nothing was added.
	reportUnknownThemeSprite("createThemeSprite", spriteName);
}

void GameLua::modifyThemeSprite(
	lang::String name, float x, float y, float scaleX, float scaleY, float angle, float layer)
{
	// Spin and mirror are not among the arguments and stay as created.
	m_theme->modifySprite(name, x, y, scaleX, scaleY, angle, layer);
}

void GameLua::removeThemeSprite(lang::String name, float layer) { m_theme->removeSprite(name, layer); }

void GameLua::setThemeSprite(lang::String name, lang::String spriteName, float layer)
{
	m_theme->setSprite(name, spriteName, layer);
	reportUnknownThemeSprite("setThemeSprite", spriteName);
}

void GameLua::rotateThemeSprites(float dt) { m_theme->rotateSprites(dt); }

const lang::Array<GameLua::ThemeLayerData>& GameLua::backgroundLayers() const { return m_theme->backgroundLayers(); }

const lang::Array<GameLua::ThemeLayerData>& GameLua::foregroundLayers() const { return m_theme->foregroundLayers(); }

const float* GameLua::skyColor() const { return m_theme->skyColor(); }

const float* GameLua::groundColor() const { return m_theme->groundColor(); }
