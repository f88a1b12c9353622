/*
 * Turns a theme's layer definitions into background and foreground layers, kept in two arrays
 * handed in at construction, and looks after the sprites attached to them. replace() rebuilds both
 * lists; find() and at() then address them through one running index, background first, and
 * rotateSprites() advances the angles of the attached sprites.
 */
#include "ThemeLayers.h"
#include <game/Resources.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cmath>

namespace
{

// Single-precision pi, doubled in single precision: the period into which angles wrap.
const float s_pi = 3.1415927f;
const float s_twoPi = s_pi + s_pi;

float numberAt(const lua::LuaTable& definition, int key, float fallback)
{
	return definition.isNumber(key) ? definition.getNumber(key) : fallback;
}

bool isUsableFactor(float value) { return std::isfinite(value) && value > 0; }

} // namespace

ThemeLayers::ThemeLayers(lang::Array<Layer>& background, lang::Array<Layer>& foreground) :
	m_background(background), m_foreground(foreground)
{
}

// Drops the old layers together with their sprites, so pointers and references from find, at or
// findSprite must not be kept across this call.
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
	// Keys are read from 1 up to the first that holds no table: with tables at 1, 2 and 4, only
	// two layers are made.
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

	// Drawing divides by the scale and the parallax and tiles the width: a layer that cannot be
	// tiled keeps no tiles and numbers that stay finite in every drawing step.
	if (layer.width <= 0 || !isUsableFactor(layer.scale) || !isUsableFactor(layer.parallax) ||
		!std::isfinite(layer.speed))
	{
		// The layer keeps its names and its place in the list, so the indices of later layers do
		// not shift.
		layer.width = layer.height = layer.pivotX = layer.pivotY = 0;
		layer.scale = layer.parallax = 1.f;
		layer.speed = 0;
	}
	return layer;
}

ThemeLayers::Layer* ThemeLayers::find(float index) const
{
	// Compared before truncation, so that NaN, infinities and huge values never reach an int.
	if (!(index > -1.f && index < float(count())))
		return nullptr;
	// The fraction is cut off: with 2 background and 3 foreground layers, 3.7 becomes 3 and gives
	// m_foreground[1], while -0.5 still gives m_background[0].
	const int i = int(index);
	if (i < m_background.size())
		return &m_background[i];
	return &m_foreground[i - m_background.size()];
}

ThemeLayers::Layer& ThemeLayers::at(float index, const char* function) const
{
	Layer* layer = find(index);
	if (layer == nullptr)
		lang::throwError(lang::Exception(
			lang::Format("{0}: there is no theme layer {1}, the theme has {2} layers", function, index, count())));
	return *layer;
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
	// The pointer lies inside the array, so its distance from begin() is the index to remove.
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
				// fmod keeps the sign of its first argument, so a negative spin can leave a
				// negative angle: 0.1 - 0.5 gives -0.4, which becomes about 5.88.
				sprite.angle = std::fmod(sprite.angle + dt * sprite.spin, s_twoPi);
				if (sprite.angle < 0)
					sprite.angle += s_twoPi;
			}
		}
	}
}
