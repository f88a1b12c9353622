#ifndef TOOLS_FONTRENDERER_H
#define TOOLS_FONTRENDERER_H

#include <tools/Bitmap.h>
#include <tools/Canvas.h>
#include <tools/Description.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace tools
{

/** One rendered glyph: its UTF-16 code unit, picture and baseline (rows above the baseline). */
struct RenderedGlyph
{
	unsigned code;
	Bitmap picture;
	int baseline;
};

/**
 * How a bitmap font is rendered, read from a font definition. Lines:
 *
 *     face <font file>                   a TrueType or OpenType file, found in the font folder
 *     size <pixels>                      the em size in pixels
 *     color <top colour> [<bottom colour>]   glyph colour, a gradient from the ascender down
 *                                        (colours as in art files: #rgb, #rrggbb, #rrggbbaa)
 *     outline <colour> <width>           an outline of whole pixels around every glyph
 *     leading <n>                        the font's line spacing, stored in the font file
 *     tracking <n>                       extra space after each glyph, stored in the font file
 *     chars <first> <last>               a range of code points (decimal or U+XXXX)
 *     text "<characters>"                the code points of a text
 */
struct FontDefinition
{
	std::string face;
	/** The line that names the face, for messages about the face file. */
	DescriptionLine faceLine;
	int size = 0;
	Colour top{1, 1, 1, 1};
	Colour bottom{1, 1, 1, 1};
	Colour outlineColour{0, 0, 0, 1};
	int outlineWidth = 0;
	int leading = 0;
	int tracking = 0;
	/** Code points in the order first named, without repeats; only the basic plane. */
	std::vector<uint32_t> codePoints;

	static FontDefinition parse(const std::vector<DescriptionLine>& lines, const std::string& file);
	static FontDefinition read(const std::string& path);
};

/**
 * Renders glyphs through FreeType. Each glyph's picture is as wide as its advance plus the
 * outline on both sides (the font's readers use a glyph's width as its advance) and as tall as
 * its ink; ink left of the pen position is cut off.
 */
class FontRenderer
{
public:
	/** Renders every code point of the definition with the face file at fontFile. */
	static std::vector<RenderedGlyph> render(const FontDefinition& definition, const std::string& fontFile);
};

/** The resource description of a font of the glyphs, each picture in g<code>.png beside it. */
std::string fontDescription(const std::vector<RenderedGlyph>& glyphs, const FontDefinition& definition,
	const std::string& image, const std::string& madeFrom);

} // tools

#endif
