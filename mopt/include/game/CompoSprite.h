#ifndef GAME_COMPOSPRITE_H
#define GAME_COMPOSPRITE_H

#include <game/Anchor.h>
#include <lang/Array.h>
#include <lang/Object.h>
#include <lang/String.h>

namespace gr
{
class Context;
}

namespace game
{

class Sprite;

/**
 * A picture assembled from sprites, each placed with its pivot at an offset from the
 * composite's origin, and drawn as one. The bounds of all parts give the composite a size and a
 * pivot (the origin as an offset from the bounds' top-left corner), so it takes the same anchors
 * as a single sprite. The parts' sprites are not held: they must stay loaded while the composite
 * is used.
 */
class CompoSprite : public lang::Object
{
public:
	/** One part: a sprite whose pivot sits at (x, y) from the composite's origin. */
	struct Entry
	{
		lang::String spriteName;
		Sprite* sprite;
		float x;
		float y;

		Entry() : sprite(nullptr), x(0.f), y(0.f) {}
	};

	/** A composite without parts: size and pivot 0, drawing draws nothing. */
	CompoSprite();

	int getWidth() const { return m_width; }
	int getHeight() const { return m_height; }
	int getPivotX() const { return m_pivotX; }
	int getPivotY() const { return m_pivotY; }
	int getSpriteCount() const { return m_entries.size(); }

	/** The part at index, or null for an index outside the parts. */
	const Entry* getSpriteEntry(int index) const;

	/**
	 * Inserts a part before the part at index (an index outside 0 to the part count is taken as
	 * the nearest end) and recomputes the bounds. A part without a sprite takes no room and is
	 * not drawn.
	 */
	void addSprite(int index, const lang::String& spriteName, float x, float y, Sprite* sprite);

	/** Draws every part in order, the composite placed at (x, y) by the anchor. */
	void draw(gr::Context* context, float x, float y, Anchor anchor) const;

private:
	lang::Array<Entry> m_entries;
	int m_width;
	int m_height;
	int m_pivotX;
	int m_pivotY;

	/** Size and pivot from the parts' sprites at their positions truncated towards zero. */
	void calculateBounds();

	CompoSprite(const CompoSprite&) = delete;
	CompoSprite& operator=(const CompoSprite&) = delete;
};

} // game

#endif
