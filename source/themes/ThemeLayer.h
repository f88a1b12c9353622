#ifndef THEMELAYER_H
#define THEMELAYER_H

#include <lang/Array.h>
#include <lang/String.h>
#include <cstdint>

/** One theme sprite: a decoration on a layer, addressed by its (not unique) name. */
struct ThemeSprite
{
	/** Position in physics units (drawn times the physics simulation scale). */
	float x = 0, y = 0;
	float scaleX = 1.f, scaleY = 1.f;
	/** Rotation in radians, and radians per unit of "rotateThemeSprites"'s time step. */
	float angle = 0;
	float spin = 0;
	/** Drawn mirrored left to right. */
	bool mirror = false;
	lang::String name;
	lang::String spriteName;
};

/** One endlessly tiled layer of a theme; the tile sprite's measures are taken at "setTheme". */
struct ThemeLayer
{
	lang::String name;
	lang::String spriteName;
	int16_t height = 0;
	int16_t width = 0;
	int16_t pivotX = 0;
	int16_t pivotY = 0;
	float parallax = 1.f;
	float speed = 0;
	float scale = 1.f;
	/** Current scroll offset, advanced by drawing. */
	float scroll = 0;
	lang::Array<ThemeSprite> sprites;
};

#endif
