#ifndef TOOLS_RESOURCEDESCRIPTION_H
#define TOOLS_RESOURCEDESCRIPTION_H

#include <tools/Description.h>
#include <tools/ResourceFormat.h>
#include <memory>
#include <string>
#include <vector>

namespace tools
{

/** How a packed picture's pivot is chosen. */
enum PivotRule
{
	PIVOT_CENTER, // the middle, halves rounded down (the default)
	PIVOT_BOTTOM, // the middle of the bottom edge
	PIVOT_TOP_LEFT, // the top-left corner
	PIVOT_GIVEN // the numbers on the line
};

/**
 * One sprite or glyph of a description: a picture file to be packed, or a rectangle of the
 * section's own picture. For a glyph, pivotY holds the baseline and name its code in decimal.
 */
struct PictureItem
{
	DescriptionLine line;
	std::string name;
	unsigned code;
	std::string png; // packed: the picture file, relative to the description's folder
	PivotRule pivot;
	int x, y, width, height, pivotX, pivotY;
};

/** A sprite sheet or a bitmap font section. */
struct PictureSection
{
	DescriptionLine line;
	std::string image; // the picture's name as the resource file stores it
	std::string from; // a ready picture that the rectangles refer to; empty: pack the items
	int leading, tracking;
	std::vector<PictureItem> items;
};

struct CompositeSection
{
	DescriptionLine line;
	std::vector<CompoRecord> composites;
	std::vector<DescriptionLine> compositeLines;
};

struct TextSection
{
	DescriptionLine line;
	Strings locales;
	Strings ids;
	std::vector<Strings> textsByLocale;
};

/**
 * What one resource file holds, read from a plain text description. Lines, by keyword:
 *
 *     sheet <image> [from <png>]
 *         sprite <name> <png> [pivot center | pivot bottom | pivot top-left | pivot <x> <y>]
 *         rect <name> <x> <y> <width> <height> <pivotX> <pivotY>
 *     font <image> [from <png>] [leading <n>] [tracking <n>]
 *         glyph <code> <png> baseline <n>
 *         glyphrect <code> <x> <y> <width> <height> <baseline>
 *     composites
 *         composite <name>
 *             part <sprite> <x> <y>
 *     texts <locale> [<locale> ...]
 *         text <id> <text for each locale>
 *
 * A sheet or font without "from" packs the pictures of its sprite or glyph lines into the
 * picture <image>; with "from" its rect or glyphrect lines name rectangles of that picture.
 * A code is a decimal number or U+XXXX. Every mistake fails with the file and line.
 */
class ResourceDescription
{
public:
	/** Parses the lines of the description file; the file names it holds are relative to its folder. */
	ResourceDescription(const std::vector<DescriptionLine>& lines, const std::string& file);

	const std::string& folder() const { return m_folder; }
	const PictureSection* sheet() const { return m_sheet.get(); }
	const PictureSection* font() const { return m_font.get(); }
	const CompositeSection* composites() const { return m_composites.get(); }
	const TextSection* texts() const { return m_texts.get(); }

	/** A description read from a file. */
	static ResourceDescription read(const std::string& path);

private:
	std::string m_file;
	std::string m_folder;
	std::unique_ptr<PictureSection> m_sheet;
	std::unique_ptr<PictureSection> m_font;
	std::unique_ptr<CompositeSection> m_composites;
	std::unique_ptr<TextSection> m_texts;

	void openSheet(const DescriptionLine& line);
	void openFont(const DescriptionLine& line);
	void addSprite(const DescriptionLine& line, PictureSection* sheet);
	void addRect(const DescriptionLine& line, PictureSection* sheet);
	void addGlyph(const DescriptionLine& line, PictureSection* font);
	void addGlyphRect(const DescriptionLine& line, PictureSection* font);
	void openTexts(const DescriptionLine& line);
	void addText(const DescriptionLine& line);
	void finish();
};

} // tools

#endif
