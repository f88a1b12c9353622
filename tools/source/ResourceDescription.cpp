/*
 * Checks a resource description and builds its sheet, font, composites and texts sections, at most
 * one of each. The constructor walks the lines in order: a section keyword opens its section and
 * makes it the current one, and item lines are accepted only inside the section they belong to.
 * Values are checked as they are read, mostly against the limits of 16-bit fields, and finish
 * makes the checks that need the whole description. Failures throw out of the constructor, so an
 * object that exists has passed them all.
 */
#include <tools/ResourceDescription.h>
#include <tools/Files.h>
#include <tools/Utf8.h>
#include <cstdio>
#include <set>

namespace tools
{

namespace
{

const int INT16_MIN_VALUE = -32768;
const int INT16_MAX_VALUE = 32767;
// Counts and UTF string lengths are int16 fields.
const size_t MAX_COUNT = 32767;

/** A name stored as a UTF string: valid UTF-8 and not longer than the length field allows. */
void checkStoredText(const DescriptionLine& line, const std::string& text, const char* what)
{
	// The decoded characters are not used; only whether the decoding works matters. The limit
	// below counts bytes, not characters: 16384 characters of two bytes each are 32768 bytes and
	// too long.
	std::vector<uint32_t> codePoints;
	if (!decodeUtf8(text, codePoints))
		failAt(line, std::string(what) + " is not UTF-8");
	if (text.size() > MAX_COUNT)
		failAt(line, std::string(what) + " is longer than 32767 bytes");
}

// For names that must not be empty. The texts themselves may be, so addText passes them to
// checkStoredText directly.
void checkName(const DescriptionLine& line, const std::string& name, const char* what)
{
	if (name.empty())
		failAt(line, std::string(what) + " must not be empty");
	checkStoredText(line, name, what);
}

void checkImageName(const DescriptionLine& line, const std::string& image)
{
	// This also refuses an empty name, an absolute path, a backslash and a doubled or trailing
	// "/".
	if (!isPlainRelativePath(image))
		failAt(line, "the image name \"" + image + "\" must be a relative path without \".\" or \"..\" steps");
	checkStoredText(line, image, "the image name");
}

// Takes "65" as well as "U+0041" or "u+41". Surrogates pass, unlike in a font definition's
// characters, because a glyph code is a UTF-16 code unit.
unsigned parseCode(const DescriptionLine& line, size_t index)
{
	const std::string& token = line.tokens[index];
	long long value = -1;
	if (token.size() > 2 && (token[0] == 'U' || token[0] == 'u') && token[1] == '+')
	{
		unsigned v = 0;
		int used = 0;
		// Six characters are the prefix and four hexadecimal digits, the most a code unit needs.
		// "%n" makes sure that all of them were read.
		if (token.size() <= 6 && std::sscanf(token.c_str() + 2, "%x%n", &v, &used) == 1 &&
			size_t(used) == token.size() - 2)
			value = v;
	}
	else if (!parseInteger(token, value))
	{
		value = -1;
	}
	if (value < 0 || value > 0xFFFF)
		failAt(line, "a glyph code must be a UTF-16 code unit (0 to 65535 or U+0000 to U+FFFF), not \"" + token + "\"");
	return unsigned(value);
}

/** The x, y, width and height of a rectangle in a ready picture, from four tokens at first. */
void readArea(const DescriptionLine& line, size_t first, PictureItem& item)
{
	// With first = 2, tokens 2 to 5 are read. Negative values are refused, as the area lies inside
	// a picture.
	item.x = integerArgument(line, first, "x", 0, INT16_MAX_VALUE);
	item.y = integerArgument(line, first + 1, "y", 0, INT16_MAX_VALUE);
	item.width = integerArgument(line, first + 2, "width", 0, INT16_MAX_VALUE);
	item.height = integerArgument(line, first + 3, "height", 0, INT16_MAX_VALUE);
}

/** Adds a sprite whose name the sheet does not hold yet. */
void appendSprite(const DescriptionLine& line, PictureSection* sheet, const PictureItem& item)
{
	// Parts of composites refer to sprites by name, so a name must stand for one sprite.
	for (const PictureItem& other : sheet->items)
		if (other.name == item.name)
			failAt(line, "a second sprite named \"" + item.name + "\"");
	if (sheet->items.size() == MAX_COUNT)
		failAt(line, "more than 32767 sprites");
	sheet->items.push_back(item);
}

/** Adds a glyph whose code the font does not hold yet. */
void appendGlyph(const DescriptionLine& line, PictureSection* font, const PictureItem& item)
{
	// The codes are compared as numbers, so "65" and "U+0041" count as the same glyph.
	for (const PictureItem& other : font->items)
		if (other.code == item.code)
			failAt(line, "a second glyph for code " + std::to_string(item.code));
	// Tested before the item is added, so the list never grows past what the count field holds.
	if (font->items.size() == MAX_COUNT)
		failAt(line, "more than 32767 glyphs");
	font->items.push_back(item);
}

} // namespace

ResourceDescription::ResourceDescription(const std::vector<DescriptionLine>& lines, const std::string& file) :
	m_file(file), m_folder(folderOf(file))
{
	// The section that item lines go to. Only the four section keywords change it, and since each
	// may appear once, a section cannot be taken up again after another has begun.
	enum Section
	{
		NONE,
		SHEET,
		FONT,
		COMPOSITES,
		TEXTS
	} section = NONE;
	for (const DescriptionLine& line : lines)
	{
		const std::string& k = line.keyword();
		if (k == "sheet")
		{
			openSheet(line);
			section = SHEET;
		}
		else if (k == "font")
		{
			openFont(line);
			section = FONT;
		}
		else if (k == "composites")
		{
			expectArguments(line, 0, 0, "composites");
			// Tested before the reset, which would otherwise throw away the composites read so
			// far.
			if (m_composites)
				failAt(line, "a second composites section; a resource file holds one of each kind");
			m_composites.reset(new CompositeSection);
			m_composites->line = line;
			section = COMPOSITES;
		}
		else if (k == "texts")
		{
			openTexts(line);
			section = TEXTS;
		}
		else if (k == "sprite" || k == "rect")
		{
			// The section is SHEET only after openSheet has made m_sheet, so the pointer passed on
			// below is not null. The font lines rely on openFont in the same way.
			if (section != SHEET)
				failAt(line, k + " outside a sheet section");
			if (k == "sprite")
				addSprite(line, m_sheet.get());
			else
				addRect(line, m_sheet.get());
		}
		else if (k == "glyph" || k == "glyphrect")
		{
			if (section != FONT)
				failAt(line, k + " outside a font section");
			if (k == "glyph")
				addGlyph(line, m_font.get());
			else
				addGlyphRect(line, m_font.get());
		}
		else if (k == "composite")
		{
			if (section != COMPOSITES)
				failAt(line, "composite outside a composites section");
			expectArguments(line, 1, 1, "composite <name>");
			checkName(line, line.tokens[1], "the composite name");
			for (const CompoRecord& c : m_composites->composites)
				if (c.name == line.tokens[1])
					failAt(line, "a second composite named \"" + line.tokens[1] + "\"");
			m_composites->composites.push_back(CompoRecord{line.tokens[1], {}});
			// Runs in step with composites: entry i is the line of composite i, and finish uses it
			// to point at a composite without parts.
			m_composites->compositeLines.push_back(line);
		}
		else if (k == "part")
		{
			// A part belongs to the composite line last read, so one must have come before it in
			// this section.
			if (section != COMPOSITES || m_composites->composites.empty())
				failAt(line, "part outside a composite");
			expectArguments(line, 3, 3, "part <sprite> <x> <y>");
			checkName(line, line.tokens[1], "the sprite name");
			CompoRecord& c = m_composites->composites.back();
			if (c.parts.size() == MAX_COUNT)
				failAt(line, "more than 32767 parts");
			// The offsets may be negative. The sprite's name is not looked up in the sheet here,
			// so the composites section may come before the sheet.
			c.parts.push_back(CompoPart{line.tokens[1], integerArgument(line, 2, "x", INT16_MIN_VALUE, INT16_MAX_VALUE),
				integerArgument(line, 3, "y", INT16_MIN_VALUE, INT16_MAX_VALUE)});
		}
		else if (k == "text")
		{
			if (section != TEXTS)
				failAt(line, "text outside a texts section");
			addText(line);
		}
		else
		{
			failAt(line, "unknown keyword \"" + k + "\"");
		}
	}
	// Whether a section stayed empty is known only after the last line.
	finish();
}

ResourceDescription ResourceDescription::read(const std::string& path)
{
	return ResourceDescription(readDescription(path), path);
}

void ResourceDescription::openSheet(const DescriptionLine& line)
{
	if (m_sheet)
		failAt(line, "a second sheet section; a resource file holds one of each kind");
	// Two forms are accepted: "sheet a.png" with two tokens and "sheet a.png from b.png" with
	// four.
	if (line.tokens.size() != 2 && !(line.tokens.size() == 4 && line.tokens[2] == "from"))
		failAt(line, "expected: sheet <image> [from <png>]");
	checkImageName(line, line.tokens[1]);
	m_sheet.reset(new PictureSection);
	m_sheet->line = line;
	m_sheet->image = line.tokens[1];
	// An empty from marks a sheet put together from single pictures. addSprite and addRect test
	// it, so one sheet cannot mix sprite and rect lines.
	m_sheet->from = line.tokens.size() == 4 ? line.tokens[3] : "";
	// Spacing belongs to fonts; a sheet uses the same type and leaves both at 0.
	m_sheet->leading = m_sheet->tracking = 0;
}

void ResourceDescription::openFont(const DescriptionLine& line)
{
	if (m_font)
		failAt(line, "a second font section; a resource file holds one of each kind");
	if (line.tokens.size() < 2)
		failAt(line, "expected: font <image> [from <png>] [leading <n>] [tracking <n>]");
	checkImageName(line, line.tokens[1]);
	m_font.reset(new PictureSection);
	m_font->line = line;
	m_font->image = line.tokens[1];
	m_font->leading = m_font->tracking = 0;
	// Options come in pairs of name and value, in any order, and a repeated one replaces the
	// earlier value. In "font f.png leading 3 tracking -1" the names are at 2 and 4.
	for (size_t i = 2; i < line.tokens.size(); i += 2)
	{
		const std::string& option = line.tokens[i];
		// An odd token at the end is an option without its value; the test keeps the reads of i +
		// 1 below inside the line.
		if (i + 1 >= line.tokens.size())
			failAt(line, "\"" + option + "\" needs a value");
		if (option == "from")
			m_font->from = line.tokens[i + 1];
		else if (option == "leading")
			m_font->leading = integerArgument(line, i + 1, "leading", INT16_MIN_VALUE, INT16_MAX_VALUE);
		else if (option == "tracking")
			m_font->tracking = integerArgument(line, i + 1, "tracking", INT16_MIN_VALUE, INT16_MAX_VALUE);
		else
			failAt(line, "unknown font option \"" + option + "\"");
	}
}

void ResourceDescription::addSprite(const DescriptionLine& line, PictureSection* sheet)
{
	if (!sheet->from.empty())
		failAt(line, "a sheet made from " + sheet->from + " takes rect lines, not sprite lines");
	PictureItem item = PictureItem();
	item.line = line;
	// The rule for a line that names no pivot.
	item.pivot = PIVOT_CENTER;
	// The number of tokens decides the form: three for no pivot, five for a named rule as in
	// "pivot bottom", six for two numbers as in "pivot 3 -4".
	if (line.tokens.size() == 5 && line.tokens[3] == "pivot")
	{
		const std::string& rule = line.tokens[4];
		if (rule == "center")
			item.pivot = PIVOT_CENTER;
		else if (rule == "bottom")
			item.pivot = PIVOT_BOTTOM;
		else if (rule == "top-left")
			item.pivot = PIVOT_TOP_LEFT;
		else
			failAt(line, "unknown pivot \"" + rule + "\" (center, bottom, top-left or two numbers)");
	}
	else if (line.tokens.size() == 6 && line.tokens[3] == "pivot")
	{
		item.pivot = PIVOT_GIVEN;
		item.pivotX = integerArgument(line, 4, "pivot x", INT16_MIN_VALUE, INT16_MAX_VALUE);
		item.pivotY = integerArgument(line, 5, "pivot y", INT16_MIN_VALUE, INT16_MAX_VALUE);
	}
	else if (line.tokens.size() != 3)
	{
		failAt(line, "expected: sprite <name> <png> [pivot center | pivot bottom | pivot top-left | pivot <x> <y>]");
	}
	item.name = line.tokens[1];
	item.png = line.tokens[2];
	checkName(line, item.name, "the sprite name");
	appendSprite(line, sheet, item);
}

void ResourceDescription::addRect(const DescriptionLine& line, PictureSection* sheet)
{
	// The area is cut from the sheet's picture, so there has to be one.
	if (sheet->from.empty())
		failAt(line, "rect lines need a sheet made from a picture (sheet <image> from <png>)");
	expectArguments(line, 7, 7, "rect <name> <x> <y> <width> <height> <pivotX> <pivotY>");
	PictureItem item = PictureItem();
	item.line = line;
	// Nothing is left to a rule here: the line always states both pivot numbers.
	item.pivot = PIVOT_GIVEN;
	item.name = line.tokens[1];
	checkName(line, item.name, "the sprite name");
	readArea(line, 2, item);
	item.pivotX = integerArgument(line, 6, "pivot x", INT16_MIN_VALUE, INT16_MAX_VALUE);
	item.pivotY = integerArgument(line, 7, "pivot y", INT16_MIN_VALUE, INT16_MAX_VALUE);
	appendSprite(line, sheet, item);
}

void ResourceDescription::addGlyph(const DescriptionLine& line, PictureSection* font)
{
	if (!font->from.empty())
		failAt(line, "a font made from " + font->from + " takes glyphrect lines, not glyph lines");
	if (line.tokens.size() != 5 || line.tokens[3] != "baseline")
		failAt(line, "expected: glyph <code> <png> baseline <n>");
	PictureItem item = PictureItem();
	item.line = line;
	item.pivot = PIVOT_GIVEN;
	item.code = parseCode(line, 1);
	item.png = line.tokens[2];
	// A glyph stores its baseline as pivotY. Glyph lines have no horizontal pivot to set.
	item.pivotY = integerArgument(line, 4, "baseline", INT16_MIN_VALUE, INT16_MAX_VALUE);
	appendGlyph(line, font, item);
}

void ResourceDescription::addGlyphRect(const DescriptionLine& line, PictureSection* font)
{
	if (font->from.empty())
		failAt(line, "glyphrect lines need a font made from a picture (font <image> from <png>)");
	expectArguments(line, 6, 6, "glyphrect <code> <x> <y> <width> <height> <baseline>");
	PictureItem item = PictureItem();
	item.line = line;
	item.pivot = PIVOT_GIVEN;
	item.code = parseCode(line, 1);
	// Tokens 2 to 5 hold the area, which leaves the baseline at 6.
	readArea(line, 2, item);
	item.pivotY = integerArgument(line, 6, "baseline", INT16_MIN_VALUE, INT16_MAX_VALUE);
	appendGlyph(line, font, item);
}

void ResourceDescription::openTexts(const DescriptionLine& line)
{
	if (m_texts)
		failAt(line, "a second texts section; a resource file holds one of each kind");
	if (line.tokens.size() < 2)
		failAt(line, "expected: texts <locale> [<locale> ...]");
	m_texts.reset(new TextSection);
	m_texts->line = line;
	// Finds repeated locales, while the list itself keeps the order of the line. That order
	// decides which locale each text of a text line belongs to.
	std::set<std::string> seen;
	for (size_t i = 1; i < line.tokens.size(); ++i)
	{
		checkName(line, line.tokens[i], "a locale code");
		if (!seen.insert(line.tokens[i]).second)
			failAt(line, "the locale \"" + line.tokens[i] + "\" is listed twice");
		m_texts->locales.push_back(line.tokens[i]);
	}
	if (m_texts->locales.size() > MAX_COUNT)
		failAt(line, "more than 32767 locales");
	// Makes one empty list per locale, which addText fills by index. The locales are fixed from
	// here on.
	m_texts->textsByLocale.resize(m_texts->locales.size());
}

void ResourceDescription::addText(const DescriptionLine& line)
{
	const size_t locales = m_texts->locales.size();
	// The keyword and the id come first, then one text per locale: with two locales a line has
	// four tokens.
	if (line.tokens.size() != 2 + locales)
		failAt(line, "expected: text <id> and one text for each of the " + std::to_string(locales) + " locales");
	const std::string& id = line.tokens[1];
	checkName(line, id, "the text id");
	for (const std::string& other : m_texts->ids)
		if (other == id)
			failAt(line, "a second text with the id \"" + id + "\"");
	if (m_texts->ids.size() == MAX_COUNT)
		failAt(line, "more than 32767 texts");
	// The id and its texts are added together, so that textsByLocale[i][n] is the text of ids[n]
	// in locales[i]. If a later text of the line is refused, the exception ends the constructor
	// and the uneven lists are never seen.
	m_texts->ids.push_back(id);
	for (size_t i = 0; i < locales; ++i)
	{
		checkStoredText(line, line.tokens[2 + i], "the text");
		m_texts->textsByLocale[i].push_back(line.tokens[2 + i]);
	}
}

void ResourceDescription::finish()
{
	// There is no section line to point at, so the message names the start of the file.
	if (!m_sheet && !m_font && !m_composites && !m_texts)
		failAt(wholeFile(m_file), "the description holds no sheet, font, composites or texts section");
	if (m_sheet && m_sheet->items.empty())
		failAt(m_sheet->line, "the sheet has no sprites");
	if (m_font && m_font->items.empty())
		failAt(m_font->line, "the font has no glyphs");
	if (m_composites)
	{
		if (m_composites->composites.empty())
			failAt(m_composites->line, "the composites section has no composite");
		// An index is used because the line to blame sits at the same place in compositeLines.
		for (size_t i = 0; i < m_composites->composites.size(); ++i)
			if (m_composites->composites[i].parts.empty())
				failAt(m_composites->compositeLines[i],
					"the composite \"" + m_composites->composites[i].name + "\" has no parts");
		// Sprites, glyphs, parts and texts are limited as they are added; the number of composites
		// is checked here, once all are read.
		if (m_composites->composites.size() > MAX_COUNT)
			failAt(m_composites->line, "more than 32767 composites");
	}
	if (m_texts && m_texts->ids.empty())
		failAt(m_texts->line, "the texts section has no text");
}

} // tools
