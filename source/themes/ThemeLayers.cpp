#include <themes/ThemeLayers.h>
#include <game/Resources.h>
#include <lang/Debug.h>
#include <math/Angle.h>
#include <lua/LuaTable.h>
#include <cmath>

namespace
{

float numberAt(const lua::LuaTable& definition, int key, float fallback)
{
	return definition.isNumber(key) ? definition.getNumber(key) : fallback;
}

bool isUsableFactor(float value) { return std::isfinite(value) && value > 0; }

} // namespace

void ThemeLayers::replace(const lua::LuaTable& theme, const game::Resources* resources)
{
	m_background.resize(0);
	m_foreground.resize(0);
	append(m_background, theme.getTable("bgLayers"), resources, false);
	append(m_foreground, theme.getTable("fgLayers"), resources, true);
}

void ThemeLayers::append(
	lang::Array<Layer>& layers, const lua::LuaTable& definitions, const game::Resources* resources, bool foreground)
{
	for (int i = 1; definitions.isTable(i); ++i)
		layers.add(makeLayer(definitions.getTable(i), resources, foreground));
}

ThemeLayers::Layer ThemeLayers::makeLayer(
	const lua::LuaTable& definition, const game::Resources* resources, bool foreground)
{
	Layer layer;
	layer.name = definition.getString(1);
	layer.spriteName = definition.getString(2);
	layer.parallax = numberAt(definition, 3, 1.f);
	layer.scale = numberAt(definition, 4, 1.f);
	layer.speed = numberAt(definition, 5, 0.f);
	if (resources != nullptr)
	{
		layer.width = int16_t(resources->getSpriteWidth(layer.spriteName));
		layer.pivotX = int16_t(resources->getSpritePivotX(layer.spriteName));
		if (foreground)
		{
			layer.height = int16_t(resources->getSpriteHeight(layer.spriteName));
			layer.pivotY = int16_t(resources->getSpritePivotY(layer.spriteName));
		}
	}

	// Only a number that cannot be used gets a safe value: the layer's theme sprites keep its
	// parallax and drift by its speed even when it has no tiles. Tiling divides by the scale and
	// the parallax: without a tile, or with either of them not above 0, the layer has no tiles.
	const bool tiles = layer.width > 0 && isUsableFactor(layer.scale) && isUsableFactor(layer.parallax);
	if (!isUsableFactor(layer.scale))
		layer.scale = 1.f;
	if (!std::isfinite(layer.parallax))
		layer.parallax = 1.f;
	if (!std::isfinite(layer.speed))
		layer.speed = 0;
	if (!tiles)
		layer.width = layer.height = layer.pivotX = layer.pivotY = 0;
	return layer;
}

ThemeLayers::Layer* ThemeLayers::find(float index)
{
	// NaN, infinities and values beyond an int never reach the conversion; the truncated index
	// is then held against the real count (-0.5 is layer 0, which an empty theme lacks).
	if (!(index > -1.f && index < 2147483648.f))
		return nullptr;
	const int i = int(index);
	if (i >= count())
		return nullptr;
	if (i < m_background.size())
		return &m_background[i];
	return &m_foreground[i - m_background.size()];
}

ThemeLayers::Layer* ThemeLayers::at(float index, const char* function)
{
	Layer* layer = find(index);
	if (layer == nullptr)
		reportMissingLayer(function, index, count(), "the call is ignored");
	return layer;
}

void ThemeLayers::reportMissingLayer(const char* function, float index, int count, const char* consequence)
{
	lang::Debug::printf(
		"%s: there is no theme layer %g, the theme has %d layers: %s\n", function, double(index), count, consequence);
}

ThemeLayers::Sprite* ThemeLayers::findSprite(Layer& layer, const lang::String& name)
{
	for (int i = 0; i < layer.sprites.size(); ++i)
	{
		if (layer.sprites[i].name == name)
			return &layer.sprites[i];
	}
	return nullptr;
}

bool ThemeLayers::removeSprite(Layer& layer, const lang::String& name)
{
	Sprite* sprite = findSprite(layer, name);
	if (sprite == nullptr)
		return false;
	layer.sprites.remove(int(sprite - layer.sprites.begin()));
	return true;
}

void ThemeLayers::rotateSprites(float dt)
{
	for (lang::Array<Layer>* layers : {&m_background, &m_foreground})
	{
		for (int i = 0; i < layers->size(); ++i)
		{
			for (int j = 0; j < (*layers)[i].sprites.size(); ++j)
			{
				Sprite& sprite = (*layers)[i].sprites[j];
				sprite.angle = math::wrapAngle(sprite.angle + dt * sprite.spin);
			}
		}
	}
}
