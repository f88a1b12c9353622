#ifndef GAME_IFONT_H
#define GAME_IFONT_H

#include <game/Anchor.h>
#include <lang/Object.h>
#include <lang/String.h>

namespace gr
{
class Context;
}

namespace game
{

/**
 * A font that draws and measures one line of text. Strings are handled as UTF-16 code units;
 * ranges are given as (first, count) over those units.
 */
class IFont : public lang::Object
{
public:
	~IFont() override {}

	/** Draws the whole string at (x, y) placed by the anchor. */
	virtual void drawString(gr::Context* context, const lang::String& text, float x, float y, Anchor anchor) const = 0;

	/** Draws count code units from first (the range is clamped to the string). */
	virtual void drawString(gr::Context* context, const lang::String& text, int first, int count, float x, float y,
		Anchor anchor) const = 0;

	/** The string without the characters the font cannot draw. */
	virtual lang::String filter(const lang::String& text) const = 0;

	/** Width in pixels of count code units from first (the range is clamped to the string). */
	virtual int getStringWidth(const lang::String& text, int first, int count) const = 0;

	virtual int getMaxAscending() const = 0;
	virtual int getMaxDescending() const = 0;
	virtual int getLeading() const = 0;
	virtual int getTracking() const = 0;

	/**
	 * Width in pixels of count code units of an array from first, as getStringWidth measures
	 * them; the caller keeps the range inside the array. A text converted to units once can so
	 * be measured piece by piece without converting it again. Widths add up: count units from
	 * first measure as a units from first, plus the tracking, plus the count - a units after them.
	 */
	virtual int getStringWidth(const unsigned short* units, int first, int count) const = 0;
};

} // game

#endif
