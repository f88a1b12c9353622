// Glyphs rendered from DejaVu through FreeType, packed, and measured by the engine's bitmap font.
#include "ToolTestSupport.h"
#include <tools/FontRenderer.h>
#include <tools/ResourceDescription.h>
#include <tools/ResourcePacker.h>
#include <game/BitmapFont.h>
#include <gr/ogles/EGL_Context.h>
#include <support/HeadlessGL.h>
#include <map>

namespace
{

using tooltest::ToolTest;

// Parses font definitions, renders their glyphs with FreeType and takes one font all the way
// through: glyph pictures, a generated description, the packer, then the engine's BitmapFont. The
// definition's face line is only a name here, as render gets the path of the font file as a
// separate argument. The other tests stop at parsing or rendering and check colours or messages;
// definition gives the parser the name f.fontdef, which those messages begin with.
typedef ToolTest FontRendererTest;

// The context wants a present callback; nothing is shown on a screen here, so it does nothing.
void noPresent() {}

const std::string FACE = std::string(MOPT_FONT_DIR) + "/DejaVuSans-Bold.ttf";

tools::FontDefinition definition(const std::string& text)
{
	return tools::FontDefinition::parse(tools::parseDescription(text, "f.fontdef"), "f.fontdef");
}

TEST_F(FontRendererTest, GlyphsCarryTheirAdvanceBaselineAndColours)
{
	const tools::FontDefinition d = definition(
		"face DejaVuSans-Bold.ttf\nsize 20\ncolor #ffffff\noutline #000000 1\ntracking 2\nleading 5\ntext \"AVj \"\n");
	const std::vector<tools::RenderedGlyph> glyphs = tools::FontRenderer::render(d, FACE);
	// The pointers lead into glyphs, which must stay unchanged while the map is in use.
	std::map<unsigned, const tools::RenderedGlyph*> byCode;
	for (const tools::RenderedGlyph& g : glyphs)
		byCode[g.code] = &g;
	// Checked before the lookups below, because operator[] would insert a null pointer for a code
	// that was not rendered. The four are A, V, j and the space.
	ASSERT_EQ(4u, byCode.size());

	const tools::RenderedGlyph& a = *byCode['A'];
	EXPECT_GT(a.picture.width(), 10);
	// The baseline counts rows from the top of the picture, so it varies with the height of the
	// glyph.
	EXPECT_GT(a.baseline, 10);
	EXPECT_EQ(a.baseline + 1, a.picture.height()); // capitals stand on the baseline, the outline below it
	EXPECT_GT(byCode['j']->picture.height(), byCode['j']->baseline); // j reaches below it
	// A space has nothing to draw but still needs a picture to be packed, so it gets one
	// transparent row.
	EXPECT_EQ(1, byCode[' ']->picture.height());
	EXPECT_EQ(0u, byCode[' ']->picture.argb(0, 0) >> 24);

	// Looks for at least one fully opaque pixel of each colour, which shows that both fill and
	// outline were painted without depending on the exact glyph shape.
	bool white = false, black = false;
	for (int y = 0; y < a.picture.height(); ++y)
		for (int x = 0; x < a.picture.width(); ++x)
		{
			white = white || a.picture.argb(x, y) == 0xFFFFFFFFu;
			black = black || a.picture.argb(x, y) == 0xFF000000u;
		}
	EXPECT_TRUE(white);
	EXPECT_TRUE(black);

	// Packed and read by the engine, a string is as wide as its glyphs and the tracking.
	for (const tools::RenderedGlyph& g : glyphs)
		tools::writePng(path("g" + std::to_string(g.code) + ".png"), g.picture);
	// The description is built from the glyphs alone, so the picture files written above must bear
	// the names it refers to: g and the decimal code, such as g65.png for A.
	write("font.txt", tools::fontDescription(glyphs, d, "font.png", "f.fontdef"));
	tools::ResourcePacker(tools::ResourceDescription::read(path("font.txt"))).write(path("f.font"));
	// Declared before the context and the font, so it is destroyed after them.
	HeadlessGL gl(16, 16);
	lang::Ptr<gr::EGL_Context> context = gr::EGL_createContext(16, 16, gr::Context::ORIENTATION_0, &noPresent);
	lang::Ptr<game::BitmapFont> font = new game::BitmapFont(context, path("f.font").c_str());
	// Tracking counts once, between the two letters, and not after the last one.
	EXPECT_EQ(a.picture.width() + byCode['V']->picture.width() + 2, font->getStringWidth("AV", 0, 2));
	EXPECT_EQ(a.baseline, font->getMaxAscending());
	EXPECT_EQ(5, font->getLeading());
	// The font has no x, so filter drops it.
	EXPECT_STREQ("AV", font->filter("AxV").c_str());
}

TEST_F(FontRendererTest, FacesWithoutTheGlyphOrNotFontsAreRefused)
{
	write("notafont.ttf", "plain text");
	const tools::FontDefinition d = definition("# a font\nface x\nsize 12\nchars U+E000 U+E000\n");
	// A glyph that the face lacks is reported against the font file itself, without a line of the
	// definition.
	EXPECT_EQ(FACE + " has no glyph for U+E000", messageOf([&] { tools::FontRenderer::render(d, FACE); }));
	// A face that cannot be read or is no font: the definition's face line and the file.
	std::string message = messageOf([&] { tools::FontRenderer::render(d, path("notafont.ttf")); });
	// Only the start is compared, as the FreeType error number that follows is left open.
	EXPECT_EQ(
		0u, message.find("f.fontdef:2: " + path("notafont.ttf") + ": not a font FreeType can read (FreeType error "))
		<< message;
	message = messageOf([&] { tools::FontRenderer::render(d, path("missing.ttf")); });
	EXPECT_EQ(0u, message.find("f.fontdef:2: the face \"x\" cannot be read: Failed to open ")) << message;
	EXPECT_NE(std::string::npos, message.find("missing.ttf")) << message;
}

TEST_F(FontRendererTest, ColoursAreWrittenAsInArtFiles)
{
	const tools::FontDefinition d =
		definition("face a.ttf\nsize 12\ncolor #fFf #0a0b0c80\noutline #123 1\nchars 65 65\n");
	// Short colours double each digit, so f becomes ff, or 1.0, and a colour without alpha digits
	// is opaque. The outline's green digit 2 becomes 0x22 in the same way.
	EXPECT_FLOAT_EQ(1.f, d.top.r);
	EXPECT_FLOAT_EQ(1.f, d.top.g);
	EXPECT_FLOAT_EQ(1.f, d.top.a);
	EXPECT_FLOAT_EQ(10.f / 255.f, d.bottom.r);
	EXPECT_FLOAT_EQ(12.f / 255.f, d.bottom.b);
	EXPECT_FLOAT_EQ(128.f / 255.f, d.bottom.a);
	EXPECT_FLOAT_EQ(0x22 / 255.f, d.outlineColour.g);
	EXPECT_FLOAT_EQ(1.f, d.outlineColour.a);
}

TEST_F(FontRendererTest, MistakesInDefinitionsNameTheLine)
{
	struct Case
	{
		const char* text;
		const char* message;
	};
	const Case cases[] = {
		{"face a.ttf\nsize 2\n", "f.fontdef:2: the size must be a whole number from 4 to 512, not \"2\""},
		{"face a.ttf\nsize 12\nchars 90 65\n", "f.fontdef:3: the range ends before it starts"},
		{"face a.ttf\nsize 12\ntext \"\xf0\x9f\x98\x80\"\n",
			"f.fontdef:3: the font holds characters of the basic plane only"},
		{"face a.ttf\nsize 12\ncolor white\n", "f.fontdef:3: a colour is #rgb, #rrggbb or #rrggbbaa, not \"white\""},
		{"face a.ttf\nsize 12\noutline #12 1\n", "f.fontdef:3: a colour is #rgb, #rrggbb or #rrggbbaa, not \"#12\""},
		{"size 12\nchars 65 66\n", "f.fontdef:1: the definition names no face"},
		{"face a.ttf\nsize 12\n", "f.fontdef:1: the definition names no characters"},
		{"face a.ttf\nbold yes\n", "f.fontdef:2: unknown keyword \"bold\""},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.message, messageOf([&] { definition(c.text); })) << c.text;
}

} // namespace
