#ifndef GAME_SPRITE_H
#define GAME_SPRITE_H

#include <game/Anchor.h>
#include <lang/Object.h>
#include <math/float2.h>

namespace gr
{
class Context;
}

namespace game
{

class SpriteSheet;

/**
 * A named rectangle of a sprite sheet's image with a pivot point, drawn as one textured quad.
 * The sprite points back to its sheet without holding it: it is used only while the sheet lives.
 */
class Sprite : public lang::Object
{
public:
	/**
	 * A sprite of sheet at (x, y) of the sheet's image, of the given size, with the pivot as an
	 * offset from its top-left corner. The values are kept as 16-bit numbers; the texture
	 * coordinates come from the sheet image's texture, when it has one.
	 */
	Sprite(SpriteSheet* sheet, int x, int y, int width, int height, int pivotX, int pivotY);

	int getWidth() const { return m_width; }
	int getHeight() const { return m_height; }
	int getPivotX() const { return m_pivotX; }
	int getPivotY() const { return m_pivotY; }
	int getPositionInSheetX() const { return m_x; }
	int getPositionInSheetY() const { return m_y; }
	SpriteSheet* getSheet() const { return m_sheet; }

	/** Texture coordinates of the corners: top-left, top-right, bottom-left, bottom-right. */
	const math::float2* getTextureCoordinates() const { return m_uv; }

	/** Draws the sprite at its own size at (x, y) placed by the anchor. */
	void draw(gr::Context* context, float x, float y, Anchor anchor) const;

	/** Draws the sprite stretched to width x height; the anchor still uses the sprite's own size. */
	void draw(gr::Context* context, float x, float y, float width, float height, Anchor anchor) const;

private:
	SpriteSheet* m_sheet;
	short m_x;
	short m_y;
	short m_width;
	short m_height;
	short m_pivotX;
	short m_pivotY;
	math::float2 m_uv[4];
};

} // game

#endif
