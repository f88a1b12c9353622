#ifndef GAME_BITMAPFONT_H
#define GAME_BITMAPFONT_H

#include <game/IFont.h>
#include <game/Sprite.h>
#include <game/SpriteSheet.h>
#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/Ptr.h>

namespace game
{

/**
 * A font whose glyphs are sprites of one image, keyed by UTF-16 code unit. No kerning and no
 * line breaking: a string is drawn glyph after glyph, each advancing by its width plus the
 * tracking. Code units without a glyph are skipped when drawing and dropped by filter.
 */
class BitmapFont : public IFont
{
public:
	/**
	 * Reads a font file ("FONT" chunks, or the older body-only form); the context creates the
	 * image, whose name is relative to the folder of the font file. File, container and image
	 * errors propagate.
	 */
	BitmapFont(gr::Context* context, const lang::String& fileName);
	~BitmapFont() override;

	void drawString(gr::Context* context, const lang::String& text, float x, float y, Anchor anchor) const override;
	void drawString(gr::Context* context, const lang::String& text, int first, int count, float x, float y,
		Anchor anchor) const override;

	/**
	 * Draws units first to first + count - 1 of the array; the caller keeps the range inside the
	 * array. The pen starts at (x, y) moved by the anchor; y is then the baseline.
	 */
	void drawString(
		gr::Context* context, const unsigned short* units, int first, int count, float x, float y, Anchor anchor) const;

	lang::String filter(const lang::String& text) const override;
	int getStringWidth(const lang::String& text, int first, int count) const override;

	int getMaxAscending() const override { return m_maxAscending; }
	int getMaxDescending() const override { return m_maxDescending; }
	int getLeading() const override { return m_leading; }
	int getTracking() const override { return m_tracking; }

	/** The glyph widths of the range plus the tracking between its units (missing glyphs add no width). */
	int getStringWidth(const unsigned short* units, int first, int count) const override;

	/** The glyph sprite of a code unit, or null when the font has none. */
	Sprite* getGlyph(unsigned short unit) const { return m_glyphs.get(unit); }

	/** The sheet that holds the glyph sprites (null in a font file without a font body). */
	SpriteSheet* getSheet() const { return m_sheet; }

private:
	typedef lang::Hashtable<unsigned short, Sprite*, lang::Hash<unsigned short>> GlyphTable;

	GlyphTable m_glyphs;
	lang::Ptr<SpriteSheet> m_sheet;
	int m_tracking;
	int m_maxAscending;
	int m_maxDescending;
	int m_leading;

	BitmapFont(const BitmapFont&) = delete;
	BitmapFont& operator=(const BitmapFont&) = delete;
};

} // game

#endif
