/*
 * Renders the characters that a font definition asks for into one picture each with FreeType, and
 * writes the description text that lists them. FontDefinition::parse turns description lines into
 * a checked definition. FontRenderer::render loads the face and makes a RenderedGlyph for each
 * code point, in the definition's order; fontDescription then writes one line per glyph with its
 * code and baseline. The definition keeps a copy of its face line, so that a face that cannot be
 * read or rendered is reported there.
 */
#include <tools/FontRenderer.h>
#include <tools/Files.h>
#include <tools/Utf8.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/throwError.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

namespace tools
{

namespace
{

Colour colourArgument(const DescriptionLine& line, size_t index)
{
	Colour c;
	if (index >= line.tokens.size() || !parseColour(line.tokens[index], c))
		failAt(line, "a colour is #rgb, #rrggbb or #rrggbbaa, not \"" + line.tokens[index] + "\"");
	return c;
}

uint32_t codePointArgument(const DescriptionLine& line, size_t index)
{
	const std::string& token = line.tokens[index];
	// -1 stands for an unreadable token and fails the range check below.
	long long value = -1;
	if (token.size() > 2 && token[0] == 'U' && token[1] == '+')
	{
		unsigned v = 0;
		int used = 0;
		// "%n" tells how many characters were read, so trailing rubbish is refused: "U+41" reads 2
		// of 2 and gives 65, while "U+004G" reads 3 of 4.
		if (std::sscanf(token.c_str() + 2, "%x%n", &v, &used) == 1 && size_t(used) == token.size() - 2)
			value = v;
	}
	else if (!parseInteger(token, value))
	{
		value = -1;
	}
	// Surrogates are halves of UTF-16 pairs and no characters of their own.
	if (value < 0 || value > 0xFFFF || (value >= 0xD800 && value <= 0xDFFF))
		failAt(line,
			"a character is a code point of the basic plane (0 to 65535 or U+0000 to U+FFFF), not \"" + token + "\"");
	return uint32_t(value);
}

/** Fails at the definition's face line: the face file and what FreeType said of it. */
[[noreturn]] void failFont(const DescriptionLine& faceLine, const std::string& file, const char* what, int error)
{
	failAt(faceLine, file + ": " + what + " (FreeType error " + std::to_string(error) + ")");
}

/** The largest coverage within the radius of each pixel: the glyph grown by the outline. */
std::vector<float> grow(const std::vector<float>& coverage, int w, int h, int radius)
{
	// The result goes to a second buffer: written in place, a grown pixel would be picked up by
	// its neighbours and the outline would spread further with each step.
	std::vector<float> out(coverage.size(), 0.f);
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			float best = 0;
			// The square window loses nothing, since a pixel more than radius away in x or y has a
			// reach of 0 or less.
			for (int dy = -radius; dy <= radius; ++dy)
				for (int dx = -radius; dx <= radius; ++dx)
				{
					const int nx = x + dx, ny = y + dy;
					if (nx < 0 || ny < 0 || nx >= w || ny >= h)
						continue;
					// A disc with a soft rim, so that outlines stay round: full strength up to the
					// radius, fading over the next pixel.
					const float reach = float(radius) + 1.f - std::sqrt(float(dx * dx + dy * dy));
					if (reach <= 0)
						continue;
					// With radius 2, a neighbour 2 pixels straight away has reach 1 and counts in
					// full, one at (2, 1) has about 0.76, and the corner at (2, 2) about 0.17.
					best = std::max(best, coverage[size_t(ny * w + nx)] * std::min(reach, 1.f));
				}
			out[size_t(y * w + x)] = best;
		}
	return out;
}

} // namespace

// The lines may come in any order. A repeated setting replaces the earlier one, while chars and
// text lines add to the same list of characters.
FontDefinition FontDefinition::parse(const std::vector<DescriptionLine>& lines, const std::string& file)
{
	FontDefinition d;
	std::set<uint32_t> seen;
	// The set drops repeats and the vector keeps the order of first mention, which becomes the
	// order of the glyphs. A repeated code would lead to a second glyph line for it, which
	// ResourceDescription refuses.
	auto add = [&](uint32_t c) {
		if (seen.insert(c).second)
			d.codePoints.push_back(c);
	};
	for (const DescriptionLine& line : lines)
	{
		const std::string& k = line.keyword();
		if (k == "face")
		{
			expectArguments(line, 1, 1, "face <font file>");
			d.face = line.tokens[1];
			d.faceLine = line;
		}
		else if (k == "size")
		{
			expectArguments(line, 1, 1, "size <pixels>");
			d.size = integerArgument(line, 1, "the size", 4, 512);
		}
		else if (k == "color")
		{
			expectArguments(line, 1, 2, "color <top colour> [<bottom colour>]");
			// One colour fills both ends and gives a flat fill; a second one then replaces the
			// bottom.
			d.top = d.bottom = colourArgument(line, 1);
			if (line.tokens.size() == 3)
				d.bottom = colourArgument(line, 2);
		}
		else if (k == "outline")
		{
			expectArguments(line, 2, 2, "outline <colour> <width>");
			d.outlineColour = colourArgument(line, 1);
			d.outlineWidth = integerArgument(line, 2, "the outline width", 0, 16);
		}
		else if (k == "leading")
		{
			expectArguments(line, 1, 1, "leading <n>");
			d.leading = integerArgument(line, 1, "leading", -32768, 32767);
		}
		else if (k == "tracking")
		{
			expectArguments(line, 1, 1, "tracking <n>");
			d.tracking = integerArgument(line, 1, "tracking", -32768, 32767);
		}
		else if (k == "chars")
		{
			expectArguments(line, 2, 2, "chars <first> <last>");
			const uint32_t first = codePointArgument(line, 1), last = codePointArgument(line, 2);
			if (last < first)
				failAt(line, "the range ends before it starts");
			// A range may run across the surrogates, which are left out: U+D700 to U+E000 adds
			// U+D700 to U+D7FF and then U+E000.
			for (uint32_t c = first; c <= last; ++c)
				if (c < 0xD800 || c > 0xDFFF)
					add(c);
		}
		else if (k == "text")
		{
			expectArguments(line, 1, 1, "text \"<characters>\"");
			std::vector<uint32_t> codePoints;
			if (!decodeUtf8(line.tokens[1], codePoints))
				failAt(line, "the text is not UTF-8");
			for (uint32_t c : codePoints)
			{
				if (c > 0xFFFF)
					failAt(line, "the font holds characters of the basic plane only");
				add(c);
			}
		}
		else
		{
			failAt(line, "unknown keyword \"" + k + "\"");
		}
	}
	// A missing setting has no line to point at, so these failures name the first line of the
	// file.
	const DescriptionLine first = wholeFile(file);
	if (d.face.empty())
		failAt(first, "the definition names no face");
	// A size line gives at least 4, so 0 means that there was none.
	if (d.size == 0)
		failAt(first, "the definition gives no size");
	if (d.codePoints.empty())
		failAt(first, "the definition names no characters");
	return d;
}

FontDefinition FontDefinition::read(const std::string& path) { return parse(readDescription(path), path); }

// fontFile is the path that is opened; definition.face appears only in the message. Any failure
// throws and gives up the whole set, so the caller gets a picture for each code point or none.
std::vector<RenderedGlyph> FontRenderer::render(const FontDefinition& definition, const std::string& fontFile)
{
	// The face is read through the engine's file stream and handed to FreeType from memory. A
	// face that cannot be read is the definition's mistake: the message names its face line.
	std::string bytes;
	try
	{
		bytes = readFile(fontFile);
	}
	catch (const lang::Exception& e)
	{
		failAt(definition.faceLine,
			"the face \"" + definition.face + "\" cannot be read: " + e.getMessage().format().c_str());
	}
	FT_Library library = nullptr;
	if (const int error = FT_Init_FreeType(&library))
		failFont(definition.faceLine, fontFile, "FreeType did not start", error);
	FT_Face face = nullptr;
	// Frees FreeType on every way out, exceptions included. It refers to face rather than copying
	// it, because the face is opened later, and it skips a face that was never opened. FreeType
	// keeps using the memory it was given, so bytes is declared before this object and thus
	// outlives the face.
	struct Release
	{
		FT_Library& library;
		FT_Face& face;
		~Release()
		{
			if (face)
				FT_Done_Face(face);
			FT_Done_FreeType(library);
		}
	} release{library, face};

	if (const int error = FT_New_Memory_Face(
			library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0, &face))
		failFont(definition.faceLine, fontFile, "not a font FreeType can read", error);
	// A width of 0 tells FreeType to use the height for both.
	if (const int error = FT_Set_Pixel_Sizes(face, 0, FT_UInt(definition.size)))
		failFont(definition.faceLine, fontFile, "the size cannot be set", error);

	// FreeType gives this in 64ths of a pixel: 1216 becomes 19.
	const int ascender = int(face->size->metrics.ascender >> 6);
	const int outline = definition.outlineWidth;
	std::vector<RenderedGlyph> glyphs;
	for (uint32_t code : definition.codePoints)
	{
		// Index 0 is FreeType's answer for a character the face lacks. Loading it would draw the
		// face's placeholder in place of the character.
		if (FT_Get_Char_Index(face, code) == 0 && code != ' ')
		{
			lang::throwError(lang::Exception(lang::Format("{0} has no glyph for U+{1}", lang::String(fontFile.c_str()),
				lang::String(([code] {
					char b[8];
					std::snprintf(b, sizeof(b), "%04X", code);
					return std::string(b);
				})()
								 .c_str()))));
		}
		if (const int error = FT_Load_Char(face, code, FT_LOAD_RENDER))
			failFont(definition.faceLine, fontFile, "a glyph cannot be rendered", error);
		// The slot belongs to the face and is overwritten by the next load, so all that is needed
		// of it is copied out in this turn.
		const FT_GlyphSlot slot = face->glyph;
		const FT_Bitmap& ink = slot->bitmap;
		// Adding 32, half a pixel, rounds to the nearest: 672 is 10.5 pixels and becomes 11.
		const int advance = int((slot->advance.x + 32) >> 6);

		// The picture: from the pen position to the larger of the advance and the ink's right
		// edge, and from the ink's top to its bottom, both grown by the outline.
		const int inkLeft = slot->bitmap_left, inkTop = slot->bitmap_top;
		const int inkWidth = int(ink.width), inkRows = int(ink.rows);
		const bool blank = inkWidth == 0 || inkRows == 0;
		// With advance 10, ink from 1 to 12 and an outline of 2, the width is max(10, 12) + 4 =
		// 16.
		const int width = std::max(advance, blank ? 0 : inkLeft + inkWidth) + 2 * outline;
		// The baseline counted in rows from the top of the picture: ink that starts 14 above the
		// baseline, with an outline of 2, gives 16. A blank glyph gets a picture one row high.
		const int top = blank ? 1 : inkTop + outline;
		const int height = blank ? 1 : inkRows + 2 * outline;

		RenderedGlyph glyph;
		glyph.code = code;
		glyph.baseline = top;
		// A blank glyph without advance or outline would be 0 wide, so the width is kept at 1 or
		// more.
		glyph.picture = Bitmap(std::max(width, 1), height);
		if (!blank)
		{
			std::vector<float> coverage(size_t(glyph.picture.width()) * size_t(height), 0.f);
			for (int row = 0; row < inkRows; ++row)
				for (int col = 0; col < inkWidth; ++col)
				{
					// The shift by outline leaves room for it on the left and above. Ink that
					// begins further left of the pen than the outline reaches is cut off: with
					// inkLeft -3 and outline 2, column 0 lands on x = -1. Without the test below
					// it would be written to the end of the row before.
					const int x = col + inkLeft + outline, y = row + outline;
					if (x < 0 || x >= glyph.picture.width())
						continue;
					// Rows are pitch bytes apart, which need not equal the ink's width.
					const unsigned char value = ink.buffer[row * ink.pitch + col];
					coverage[size_t(y * glyph.picture.width() + x)] = float(value) / 255.f;
				}
			const std::vector<float> grown =
				outline > 0 ? grow(coverage, glyph.picture.width(), height, outline) : coverage;
			for (int y = 0; y < height; ++y)
			{
				// The colour runs from the top colour at the ascender to the bottom one at the baseline.
				const float t = std::min(std::max(float(y - top + ascender) / float(std::max(ascender, 1)), 0.f), 1.f);
				// With ascender 20 and the baseline at row 16, t is 0.2 in row 0 and 1 in row 16;
				// rows below the baseline keep the bottom colour. An ascender below 1 is taken as
				// 1, so the division holds.
				const Colour fill{definition.top.r + (definition.bottom.r - definition.top.r) * t,
					definition.top.g + (definition.bottom.g - definition.top.g) * t,
					definition.top.b + (definition.bottom.b - definition.top.b) * t,
					definition.top.a + (definition.bottom.a - definition.top.a) * t};
				for (int x = 0; x < glyph.picture.width(); ++x)
				{
					const size_t i = size_t(y * glyph.picture.width() + x);
					// The fill over the outline, both straight colours with coverage as alpha.
					const float fa = coverage[i] * fill.a;
					const float oa = outline > 0 ? grown[i] * definition.outlineColour.a : 0.f;
					// The outline shows only as far as the fill leaves it uncovered: fa 0.5 and oa
					// 0.4 give 0.5 + 0.4 * 0.5 = 0.7.
					const float a = fa + oa * (1 - fa);
					unsigned char* p = glyph.picture.pixel(x, y);
					// Skipping uncovered pixels also keeps the division by a below from dividing
					// by zero.
					if (a <= 0)
						continue;
					// The sum is weighted by alpha; dividing by a turns it back into a straight
					// colour.
					const float channels[3] = {(fill.r * fa + definition.outlineColour.r * oa * (1 - fa)) / a,
						(fill.g * fa + definition.outlineColour.g * oa * (1 - fa)) / a,
						(fill.b * fa + definition.outlineColour.b * oa * (1 - fa)) / a};
					for (int k = 0; k < 3; ++k)
						p[k] = (unsigned char)std::lround(std::min(std::max(channels[k], 0.f), 1.f) * 255);
					p[3] = (unsigned char)std::lround(std::min(a, 1.f) * 255);
				}
			}
		}
		glyphs.push_back(glyph);
	}
	return glyphs;
}

// Writes text that ResourceDescription can read: code 65 with baseline 16 becomes "glyph 65
// g65.png baseline 16". The pictures have to be stored under these names. The image name is
// quoted, since a blank in it would split it into two tokens.
std::string fontDescription(const std::vector<RenderedGlyph>& glyphs, const FontDefinition& definition,
	const std::string& image, const std::string& madeFrom)
{
	std::string text = "# Made by mopt-fontgen from " + madeFrom + "\nfont " + quoteToken(image) + " leading " +
		std::to_string(definition.leading) + " tracking " + std::to_string(definition.tracking) + "\n";
	for (const RenderedGlyph& g : glyphs)
		text += "\tglyph " + std::to_string(g.code) + " g" + std::to_string(g.code) + ".png baseline " +
			std::to_string(g.baseline) + "\n";
	return text;
}

} // tools
