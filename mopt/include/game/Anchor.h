#ifndef GAME_ANCHOR_H
#define GAME_ANCHOR_H

namespace game
{

/**
 * Where a drawable sits relative to the point it is drawn at: one vertical and one horizontal
 * alignment code. Passed by value to every drawing operation of sprites, composite sprites and
 * strings; a code outside the named ones moves nothing on its axis.
 */
class Anchor
{
public:
	enum Vertical
	{
		TOP = 0,
		VCENTER = 1,
		BOTTOM = 2,
		BASELINE = 3,
		VPIVOT = 4
	};

	enum Horizontal
	{
		LEFT = 0,
		HCENTER = 1,
		RIGHT = 2,
		HPIVOT = 3
	};

	/** Top left. */
	Anchor() : m_vertical(TOP), m_horizontal(LEFT) {}
	Anchor(int vertical, int horizontal) : m_vertical(vertical), m_horizontal(horizontal) {}

	/**
	 * Sets the field a token names ("TOP", "VCENTER", "BOTTOM", "BASELINE", "VPIVOT", "LEFT",
	 * "HCENTER", "RIGHT", "HPIVOT", case-sensitive); the other field keeps its value. A null or
	 * empty token changes nothing; any other token throws lang::Exception "Invalid anchor: {0}".
	 */
	void fromString(const char* token);

	int vertical() const { return m_vertical; }
	int horizontal() const { return m_horizontal; }
	void setVertical(int code) { m_vertical = code; }
	void setHorizontal(int code) { m_horizontal = code; }

	bool operator==(const Anchor& o) const { return m_vertical == o.m_vertical && m_horizontal == o.m_horizontal; }
	bool operator!=(const Anchor& o) const { return !(*this == o); }

private:
	int m_vertical;
	int m_horizontal;
};

} // game

#endif
