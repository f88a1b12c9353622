#ifndef GAME_SPRITESHEET_H
#define GAME_SPRITESHEET_H

#include <game/Anchor.h>
#include <game/Sprite.h>
#include <gr/Image.h>
#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace gr
{
class Context;
}

namespace game
{

/**
 * One image holding many pictures, and the named sprites (rectangles with pivots) cut from it.
 * Read from a resource file with "SPRT" chunks (or the older body-only form), or built over an
 * existing image, as bitmap fonts do for their glyphs. The sheet holds its image and sprites.
 */
class SpriteSheet : public lang::Object
{
public:
	typedef lang::Hashtable<lang::String, lang::Ptr<Sprite>, lang::Hash<lang::String>> SpriteTable;

	/**
	 * Reads a sheet file; the context creates the image, whose name is relative to the folder of
	 * the sheet file. File, container and image errors propagate (io::IOException and the
	 * context's own); a container whose chunks are all of other kinds (a damaged tag) is
	 * "Malformed MOPT file: {0}".
	 */
	SpriteSheet(gr::Context* context, const lang::String& fileName);

	/** A sheet over an existing image, without sprites; the sheet holds the image. */
	explicit SpriteSheet(gr::Image* image);

	~SpriteSheet() override;

	gr::Image* getImage() const { return m_image; }
	const SpriteTable& getSprites() const { return m_sprites; }

	/** The sprite of that name, or null. */
	Sprite* getSprite(const lang::String& name) const;

	/**
	 * Creates a sprite of this sheet and stores it under name, releasing a sprite stored there
	 * before; the table holds the new sprite.
	 */
	Sprite* createSprite(const lang::String& name, int x, int y, int width, int height, int pivotX, int pivotY);

	/**
	 * Draws a sprite of this sheet at (x, y) with the given size. The anchor moves the point by the
	 * sprite's own height, width and pivot, never by the size drawn.
	 */
	void drawSprite(
		gr::Context* context, const Sprite* sprite, float x, float y, float width, float height, Anchor anchor) const;

private:
	lang::Ptr<gr::Image> m_image;
	SpriteTable m_sprites;

	SpriteSheet(const SpriteSheet&) = delete;
	SpriteSheet& operator=(const SpriteSheet&) = delete;
};

} // game

#endif
