// The resource packer end to end: a description and pictures in, a resource file out, read back
// through the engine's own readers over a real OpenGL ES context (which decodes the atlas
// through the engine's PNG reader). Mistakes in descriptions name the file and the line.
#include "ToolTestSupport.h"
#include <support/ShownFileName.h>
#include <tools/ResourceDescription.h>
#include <tools/ResourcePacker.h>
#include <game/BitmapFont.h>
#include <game/CompoSpriteSet.h>
#include <game/SpriteProvider.h>
#include <game/SpriteSheet.h>
#include <game/TextGroupSet.h>
#include <gr/ogles/EGL_Context.h>
#include <support/HeadlessGL.h>

namespace
{

using tooltest::marked;
using tooltest::ToolTest;

// Writes pictures and a description into the test's folder, packs them, and loads the result with
// the engine's classes. One resource file can hold a sheet, a font, composites and texts, and each
// engine class opens the same file to read its own kind. Composites need sprites from elsewhere,
// so SheetProvider links them to the loaded sheet. An engine class that takes a graphics context
// needs HeadlessGL set up first, and this callback is the context's present function, which has
// nothing to show.
void noPresent() {}

// Colours are alpha, red, green, blue from the top byte down. MARK is what the top-left pixel of a
// picture from marked must read, whatever colour the rest has; a picture that was shifted or
// flipped would show it in the wrong place.
const uint32_t RED = 0xFFE02020u, BLUE = 0xFF2040E0u, GREEN = 0xFF20C040u, MARK = 0xFF102030u;

// Answers the sprite lookups of CompoSpriteSet from a single sheet.
class SheetProvider : public game::SpriteProvider
{
public:
	explicit SheetProvider(game::SpriteSheet* sheet) : m_sheet(sheet) {}
	game::Sprite* getSprite(const lang::String& name) override { return m_sheet->getSprite(name); }

private:
	// A plain pointer that does not keep the sheet alive; the caller must hold the sheet for as
	// long as the provider is in use.
	game::SpriteSheet* m_sheet;
};

class ResourcePackerTest : public ToolTest
{
protected:
	// Both names are relative to the test's folder. read reports mistakes by throwing, and so does
	// write, so either may end the call.
	void pack(const std::string& description, const std::string& output)
	{
		tools::ResourceDescription d = tools::ResourceDescription::read(path(description));
		tools::ResourcePacker(d).write(path(output));
	}

	// Returns "<no exception>" when the text packs after all, so the comparison in the test fails
	// with a readable value.
	std::string packError(const std::string& text)
	{
		write("bad.txt", text);
		return messageOf([&] { pack("bad.txt", "bad.res"); });
	}
};

TEST_F(ResourcePackerTest, EveryKindReadsBackThroughTheEngine)
{
	tools::writePng(path("a.png"), marked(10, 6, RED));
	tools::writePng(path("b.png"), marked(4, 4, BLUE));
	tools::writePng(path("g65.png"), marked(8, 12, GREEN));
	tools::writePng(path("g66.png"), marked(6, 12, GREEN));
	tools::writePng(path("half.png"), marked(3, 3, 0x80FF4020u));
	// Sprites a and c use the same picture with different pivots, and so do b and d. The glyph
	// codes appear in both notations: 65 is A and U+0042 is B.
	write("all.txt",
		"# every kind in one file\n"
		"sheet atlas.png\n"
		"\tsprite a a.png pivot 4 5\n"
		"\tsprite b b.png pivot top-left\n"
		"\tsprite c a.png\n"
		"\tsprite d b.png pivot bottom\n"
		"\tsprite e half.png\n"
		"font glyphs.png leading 3 tracking 2\n"
		"\tglyph 65 g65.png baseline 10\n"
		"\tglyph U+0042 g66.png baseline 9\n"
		"composites\n"
		"\tcomposite pair\n"
		"\t\tpart a 0 0\n"
		"\t\tpart b 20 -10\n"
		"texts en_EN de_DE\n"
		"\ttext HELLO Hello Hallo\n"
		"\ttext QUOTE \"say \\\"hi\\\"\" \"Grüße\"\n");
	pack("all.txt", "all.res");

	HeadlessGL gl(16, 16);
	lang::Ptr<gr::EGL_Context> context = gr::EGL_createContext(16, 16, gr::Context::ORIENTATION_0, &noPresent);
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context, path("all.res").c_str());
	// The sheet gives only rectangles, so the pixels are checked in the atlas file itself.
	const tools::Bitmap atlas = tools::readPng(path("atlas.png"));
	ASSERT_TRUE(sheet->getImage() != nullptr);
	EXPECT_EQ(atlas.width(), sheet->getImage()->width());

	struct Expected
	{
		const char* name;
		int width, height, pivotX, pivotY;
		uint32_t colour;
	};
	// Pictures are stored with premultiplied alpha: half-transparent 0xFF4020 becomes 0x80 0x80 0x20 0x10.
	const Expected sprites[] = {{"a", 10, 6, 4, 5, RED}, {"b", 4, 4, 0, 0, BLUE}, {"c", 10, 6, 5, 3, RED},
		{"d", 4, 4, 2, 4, BLUE}, {"e", 3, 3, 1, 1, 0x80802010u}};
	for (const Expected& e : sprites)
	{
		SCOPED_TRACE(e.name);
		const game::Sprite* s = sheet->getSprite(e.name);
		ASSERT_TRUE(s != nullptr);
		EXPECT_EQ(e.width, s->getWidth());
		EXPECT_EQ(e.height, s->getHeight());
		// Sprites without a pivot line get the centre, rounded down: 5, 3 for c with 10 by 6
		// pixels and 1, 1 for e with 3 by 3. "bottom" is the middle of the lower edge, 2, 4 for d.
		EXPECT_EQ(e.pivotX, s->getPivotX());
		EXPECT_EQ(e.pivotY, s->getPivotY());
		const int x = s->getPositionInSheetX(), y = s->getPositionInSheetY();
		// The picture lies at its rectangle, and the ring around it repeats its edge pixels.
		EXPECT_EQ(MARK, atlas.argb(x, y));
		// Mark and last pixel together pin both corners, so position and size must be right.
		EXPECT_EQ(e.colour, atlas.argb(x + e.width - 1, y + e.height - 1));
		EXPECT_EQ(MARK, atlas.argb(x - 1, y - 1));
		// One step outside the corner is still the ring. Without the repeated pixels, filtering at
		// the edge of a sprite would mix in whatever lies next to it.
		EXPECT_EQ(e.colour, atlas.argb(x + e.width, y + e.height));
	}

	lang::Ptr<game::BitmapFont> font = new game::BitmapFont(context, path("all.res").c_str());
	// The widths of A and B with the tracking once between them.
	EXPECT_EQ(8 + 2 + 6, font->getStringWidth("AB", 0, 2));
	// The larger of the baselines 10 and 9.
	EXPECT_EQ(10, font->getMaxAscending());
	// Both glyphs are 12 high, so A reaches 2 rows below its baseline and B reaches 3; the larger
	// counts.
	EXPECT_EQ(3, font->getMaxDescending());
	EXPECT_EQ(3, font->getLeading());
	EXPECT_EQ(2, font->getTracking());

	SheetProvider provider(sheet);
	lang::Ptr<game::CompoSpriteSet> composites = new game::CompoSpriteSet(path("all.res").c_str(), &provider);
	const game::CompoSprite* pair = composites->getCompoSprite("pair");
	ASSERT_TRUE(pair != nullptr);
	// The second entry is read next, so a wrong count must end the test here.
	ASSERT_EQ(2, pair->getSpriteCount());
	// Compares pointers: the composite refers to the sheet's own sprite and holds no copy.
	EXPECT_EQ(sheet->getSprite("b"), pair->getSpriteEntry(1)->sprite);
	EXPECT_EQ(20.f, pair->getSpriteEntry(1)->x);
	EXPECT_EQ(-10.f, pair->getSpriteEntry(1)->y);

	lang::Ptr<game::TextGroupSet> texts = new game::TextGroupSet(path("all.res").c_str());
	texts->loadLocaleCodes();
	// The id selects the line and the locale code the column, so de_DE gets the second text after
	// HELLO.
	EXPECT_STREQ("Hallo", texts->loadTextGroup("de_DE")->get("HELLO").c_str());
	EXPECT_STREQ("Grüße", texts->loadTextGroup("de_DE")->get("QUOTE").c_str());
	EXPECT_STREQ("say \"hi\"", texts->loadTextGroup("en_EN")->get("QUOTE").c_str());
}

TEST_F(ResourcePackerTest, TheSameInputGivesTheSameFiles)
{
	tools::writePng(path("a.png"), marked(7, 5, RED));
	tools::writePng(path("b.png"), marked(3, 9, BLUE));
	write("s.txt", "sheet s.png\n\tsprite a a.png\n\tsprite b b.png\n");
	pack("s.txt", "one.sheet");
	// Read before the second run, because both runs write the same s.png; only the resource file
	// has a new name.
	const std::string sheet = read("one.sheet"), picture = read("s.png");
	pack("s.txt", "two.sheet");
	EXPECT_EQ(sheet, read("two.sheet"));
	EXPECT_EQ(picture, read("s.png"));
}

TEST_F(ResourcePackerTest, ASheetFromAReadyPictureKeepsItsRectangles)
{
	tools::writePng(path("src.png"), marked(32, 16, 0x40FFFFFFu));
	// The numbers after the name are x, y, width, height and the pivot's x and y.
	write("r.txt", "sheet copy.png from src.png\n\trect left 0 0 16 16 8 8\n\trect right 16 0 16 16 0 0\n");
	pack("r.txt", "r.sheet");
	const tools::Bitmap copy = tools::readPng(path("copy.png"));
	// The copy keeps the width of the source: no ring is added and nothing is moved, since the
	// rectangles refer to positions in the picture as it was.
	EXPECT_EQ(32, copy.width());
	EXPECT_EQ(MARK, copy.argb(0, 0));
	// Premultiplied like a packed atlas: white at alpha 0x40 becomes 0x40 in every channel. The
	// opaque mark at (0, 0) is not changed by this.
	EXPECT_EQ(0x40404040u, copy.argb(31, 15));

	HeadlessGL gl(16, 16);
	lang::Ptr<gr::EGL_Context> context = gr::EGL_createContext(16, 16, gr::Context::ORIENTATION_0, &noPresent);
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context, path("r.sheet").c_str());
	ASSERT_TRUE(sheet->getSprite("right") != nullptr);
	// The packed sprite still starts at column 16, as its rect line says.
	EXPECT_EQ(16, sheet->getSprite("right")->getPositionInSheetX());
	EXPECT_EQ(8, sheet->getSprite("left")->getPivotY());
}

TEST_F(ResourcePackerTest, MistakesNameTheFileAndTheLine)
{
	tools::writePng(path("a.png"), marked(4, 4, RED));
	tools::writePng(path("src.png"), marked(32, 16, GREEN));
	struct Case
	{
		std::string text;
		int line;
		std::string message;
	};
	// Limits are checked against real sizes: a rectangle at 30 with width 10 ends at 40, past the
	// 32 columns of src.png. U+41 and 65 are the same code and clash although they are written
	// differently. The byte 0xff cannot occur in UTF-8. Mistakes that belong to a whole section,
	// such as a sheet without sprites, name the line that opened it.
	const Case cases[] = {
		{"bogus 1\n", 1, "unknown keyword \"bogus\""},
		{"# nothing here\n", 1, "the description holds no sheet, font, composites or texts section"},
		{"sprite x a.png\n", 1, "sprite outside a sheet section"},
		{"sheet s.png\n\tsprite x missing.png\n", 2, "Failed to open " + shownFileName(path("missing.png"))},
		{"sheet s.png\n\tsprite x a.png\n\tsprite x a.png\n", 3, "a second sprite named \"x\""},
		{"sheet s.png\n\tsprite x a.png pivot left\n", 2,
			"unknown pivot \"left\" (center, bottom, top-left or two numbers)"},
		{"sheet s.png\n\tsprite x \"a.png\n", 2, "the quoted text has no closing quote"},
		{"sheet s.png\n\trect x 0 0 1 1 0 0\n", 2,
			"rect lines need a sheet made from a picture (sheet <image> from <png>)"},
		{"sheet s.png from src.png\n\trect x 30 0 10 10 0 0\n", 2,
			"the rectangle reaches outside src.png (32 by 16 pixels)"},
		{"sheet s.png from src.png\n\trect x 0 0 40000 1 0 0\n", 2,
			"width must be a whole number from 0 to 32767, not \"40000\""},
		{"sheet ../s.png\n", 1, "the image name \"../s.png\" must be a relative path without \".\" or \"..\" steps"},
		{"sheet s.png\n", 1, "the sheet has no sprites"},
		{"font f.png leading x\n", 1, "leading must be a whole number from -32768 to 32767, not \"x\""},
		{"font f.png\n\tglyph 65 a.png\n", 2, "expected: glyph <code> <png> baseline <n>"},
		{"font f.png\n\tglyph U+12345 a.png baseline 1\n", 2,
			"a glyph code must be a UTF-16 code unit (0 to 65535 or U+0000 to U+FFFF), not \"U+12345\""},
		{"font f.png\n\tglyph 65 a.png baseline 1\n\tglyph U+41 a.png baseline 1\n", 3, "a second glyph for code 65"},
		{"composites\n\tpart a 0 0\n", 2, "part outside a composite"},
		{"composites\n\tcomposite c\n", 2, "the composite \"c\" has no parts"},
		{"texts en_EN de_DE\n\ttext HI one\n", 2, "expected: text <id> and one text for each of the 2 locales"},
		{"texts en_EN en_EN\n", 1, "the locale \"en_EN\" is listed twice"},
		{"texts en_EN\n\ttext HI \"\xff\"\n", 2, "the text is not UTF-8"},
		{"texts en_EN\n\ttext HI a\n\ttext HI b\n", 3, "a second text with the id \"HI\""},
		{"texts en_EN\ntexts de_DE\n", 2, "a second texts section; a resource file holds one of each kind"},
	};
	// pack hands the reader the full path, so the message begins with that path and not with the
	// bare file name.
	for (const Case& c : cases)
		EXPECT_EQ(path("bad.txt") + ":" + std::to_string(c.line) + ": " + c.message, packError(c.text)) << c.text;
}

} // namespace
