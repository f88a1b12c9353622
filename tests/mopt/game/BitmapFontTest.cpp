/*
 * Packs small font files, loads them through game::BitmapFont with a recording context, and checks
 * the metrics, string widths, filtered text and drawn quads. Expected positions follow from the
 * glyph records: a glyph's ascending part lies above the baseline, the rest of its height below,
 * and tracking separates neighbours. Drawing appends to context.quads, so a test clears that list
 * before a draw it wants to look at alone. Broken files must fail with io::IOException.
 */
#include "ResourceTestFiles.h"
#include "SpriteTestGraphics.h"
#include <game/BitmapFont.h>
#include <io/IOException.h>
#include <io/PathName.h>
#include <lang/Ptr.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using fixture::GlyphRecord;
using fixture::ResourcePacker;
typedef std::vector<unsigned char> Bytes;

// 'A' 10 wide, ascending 20, descending 5; 'B' 8 wide, ascending 8; 'e' with acute accent 6
// wide; 'C' has no glyph. Tracking 2, leading 30.
const std::vector<GlyphRecord> s_glyphs = {
	{65, 0, 0, 10, 25, 20},
	{66, 10, 0, 8, 10, 8},
	{0xe9, 20, 0, 6, 9, 9},
};

// The path under which the font must ask the context for its image: the name stored in the font
// file is resolved against that file's folder.
std::string besideFont(const std::string& name)
{
	return io::PathName(lang::String((fixture::resourceTestFolder() + "/" + name).c_str())).toString().c_str();
}

// Every font goes to the one name font.res, so a later call replaces the file of an earlier one.
lang::Ptr<game::BitmapFont> loadFont(fixture::SpriteTestContext& context, const Bytes& file)
{
	const std::string path = fixture::writeResourceFile("font.res", file);
	return new game::BitmapFont(&context, path.c_str());
}

lang::Ptr<game::BitmapFont> standardFont(fixture::SpriteTestContext& context)
{
	return loadFont(
		context, ResourcePacker().chunk("FONT", ResourcePacker::fontBody("font.png", 30, 2, s_glyphs)).container());
}

/** The x of each quad drawn, in order. */
std::vector<float> drawnXs(const fixture::SpriteTestContext& context)
{
	std::vector<float> xs;
	for (const fixture::DrawnQuad& q : context.quads)
		xs.push_back(q.x);
	return xs;
}

TEST(BitmapFontTest, ReadsMetricsAndGlyphSprites)
{
	for (bool container : {true, false})
	{
		fixture::SpriteTestContext context;
		// With a container the body goes into a FONT chunk; without one the body is the whole
		// file. Both layouts must load to the same font.
		const Bytes body = ResourcePacker::fontBody("font.png", 30, 2, s_glyphs, container);
		lang::Ptr<game::BitmapFont> font =
			loadFont(context, container ? ResourcePacker().chunk("FONT", body).container() : body);
		EXPECT_EQ(std::vector<std::string>{besideFont("font.png")}, context.createdImages);
		EXPECT_EQ(30, font->getLeading());
		EXPECT_EQ(2, font->getTracking());
		// The metrics are maxima over the glyphs: ascending is the largest of 20, 8 and 9,
		// descending the largest of 25 - 20, 10 - 8 and 9 - 9.
		EXPECT_EQ(20, font->getMaxAscending());
		EXPECT_EQ(5, font->getMaxDescending());
		ASSERT_NE(nullptr, font->getSheet());
		EXPECT_EQ(3, font->getSheet()->getSprites().size());
		// The sheet names each glyph's sprite by its character code in decimal, so 'A' is "65" and
		// 0xe9 is "233".
		const game::Sprite* a = font->getSheet()->getSprite("65");
		ASSERT_NE(nullptr, a);
		EXPECT_EQ(a, font->getGlyph(65));
		EXPECT_EQ(0, a->getPivotX());
		// The pivot sits on the baseline at the glyph's left edge, so its y is the ascending 20
		// and not the height 25.
		EXPECT_EQ(20, a->getPivotY());
		EXPECT_EQ(font->getSheet()->getSprite("233"), font->getGlyph(0xe9));
		EXPECT_EQ(nullptr, font->getGlyph('C'));
	}
}

TEST(BitmapFontTest, VerticalAnchorPlacesTheBaseline)
{
	struct Case
	{
		int vertical;
		float baseline;
	};
	// The font reaches 20 above and 5 below the baseline. TOP gives 100 + 20 = 120, BOTTOM 120 -
	// 25 = 95, and VCENTER 120 - 12 = 108, with half of 25 taken as 12. BASELINE, VPIVOT and the
	// unknown code 7 put the baseline on the point itself.
	const Case cases[] = {{0, 120}, {1, 108}, {2, 95}, {3, 100}, {4, 100}, {7, 100}};
	fixture::SpriteTestContext context;
	lang::Ptr<game::BitmapFont> font = standardFont(context);
	for (const Case& c : cases)
	{
		context.quads.clear();
		font->drawString(&context, "A", 100, 100, game::Anchor(c.vertical, 0));
		ASSERT_EQ(1u, context.quads.size());
		// The glyph hangs from its baseline point: its top is 20 above the baseline.
		EXPECT_EQ(c.baseline - 20, context.quads[0].y) << c.vertical;
		EXPECT_EQ(100.f, context.quads[0].x) << c.vertical;
	}
}

TEST(BitmapFontTest, HorizontalAnchorUsesTheStringWidth)
{
	struct Case
	{
		int horizontal;
		std::vector<float> xs;
	};
	// "AB" is 10 + 2 + 8 = 20 wide, so HCENTER starts at 100 - 10 = 90 and RIGHT at 100 - 20 = 80,
	// with 'B' 12 further on. HPIVOT and the unknown code 5 act like LEFT.
	const Case cases[] = {{0, {100, 112}}, {3, {100, 112}}, {1, {90, 102}}, {2, {80, 92}}, {5, {100, 112}}};
	fixture::SpriteTestContext context;
	lang::Ptr<game::BitmapFont> font = standardFont(context);
	EXPECT_EQ(20, font->getStringWidth("AB", 0, 2147483647));
	for (const Case& c : cases)
	{
		context.quads.clear();
		font->drawString(&context, "AB", 100, 50, game::Anchor(4, c.horizontal));
		EXPECT_EQ(c.xs, drawnXs(context)) << c.horizontal;
	}
}

TEST(BitmapFontTest, MissingGlyphsAreSkippedButCountForTheWidth)
{
	fixture::SpriteTestContext context;
	lang::Ptr<game::BitmapFont> font = standardFont(context);
	// 'C' adds no width of its own, but the gaps on both its sides count, which makes 22. Drawing
	// leaves no gap for it: 'B' lands at 100 + 10 + 2 = 112.
	EXPECT_EQ(10 + 8 + 2 * 2, font->getStringWidth("ACB", 0, 3));
	font->drawString(&context, "ACB", 100, 50, game::Anchor(4, 0));
	EXPECT_EQ((std::vector<float>{100, 112}), drawnXs(context));
	EXPECT_EQ("AB", std::string(font->filter("ACB").c_str()));
	EXPECT_EQ("", std::string(font->filter("CCC").c_str()));
	EXPECT_EQ("", std::string(font->filter("").c_str()));
	// The literals are split because a hex escape takes in as many hex digits as follow, and 'A'
	// is one.
	EXPECT_EQ("\xc3\xa9"
			  "A",
		std::string(font->filter("C\xc3\xa9"
								 "A")
						.c_str()));
}

TEST(BitmapFontTest, RangesAreClampedToTheString)
{
	struct Case
	{
		const char* text;
		int first, count;
		int width;
	};
	// The width is the sum of the glyph widths plus the tracking times one less than the number of
	// characters, so a single character has no tracking in it. The empty string is an exception
	// and gives 0.
	const Case cases[] = {
		{"", 0, 5, 0}, {"ABA", 3, 5, -2}, // empty range of a non-empty string: -tracking
		{"ABA", 1, 100, 8 + 10 + 2}, // the last two characters
		{"ABA", 0, 1, 10}, {"A\xc3\xa9", 1, 1, 6}, // one code unit for a two-byte character
		{"ABA", 1, 2147483647, 20}, // no overflow at the largest count
		{"ABA", -4, 1, 10}, // a negative start is taken as 0
		{"ABA", 0, -3, -2}, // a negative count as 0
	};
	fixture::SpriteTestContext context;
	lang::Ptr<game::BitmapFont> font = standardFont(context);
	for (const Case& c : cases)
		EXPECT_EQ(c.width, font->getStringWidth(c.text, c.first, c.count))
			<< c.text << " " << c.first << " " << c.count;

	// The range starts at the first 'B' and its count is cut to the two characters left: 'B' at 0,
	// then 'A' at 8 + 2 = 10.
	font->drawString(&context, "ABA", 1, 100, 0, 50, game::Anchor(4, 0));
	EXPECT_EQ((std::vector<float>{0, 10}), drawnXs(context));
	context.quads.clear();
	// A start past the end and an empty string both leave nothing to draw, and neither throws.
	font->drawString(&context, "ABA", 7, 1, 0, 50, game::Anchor(4, 0));
	font->drawString(&context, "", 0, 1, 0, 50, game::Anchor(4, 0));
	EXPECT_TRUE(context.quads.empty());
}

TEST(BitmapFontTest, NegativeWidthHalvesRoundingDown)
{
	fixture::SpriteTestContext context;
	// Two glyphs 1 wide with tracking -5 measure 1 - 5 + 1 = -3. Half of that rounded down is -2,
	// so the centred text starts at 100 + 2 = 102, where truncation would give 101. The second
	// glyph follows at 102 + 1 - 5 = 98.
	lang::Ptr<game::BitmapFont> font = loadFont(
		context, ResourcePacker::fontBody("f.png", 0, -5, {{'a', 0, 0, 1, 4, 4}, {'b', 1, 0, 1, 4, 4}}, false));
	EXPECT_EQ(-3, font->getStringWidth("ab", 0, 2));
	font->drawString(&context, "ab", 100, 50, game::Anchor(4, 1));
	EXPECT_EQ((std::vector<float>{102, 98}), drawnXs(context));
}

TEST(BitmapFontTest, LaterGlyphOfACodeWinsAndBothCountForTheMetrics)
{
	fixture::SpriteTestContext context;
	// The first record reaches 25 up and 5 down, the second only 8 and 2. The second replaces the
	// sprite, giving width 12 and top -8, while the maxima still come from the first.
	lang::Ptr<game::BitmapFont> font = loadFont(
		context, ResourcePacker::fontBody("f.png", 0, 0, {{'a', 0, 0, 5, 30, 25}, {'a', 40, 0, 12, 10, 8}}, false));
	EXPECT_EQ(25, font->getMaxAscending());
	EXPECT_EQ(5, font->getMaxDescending());
	EXPECT_EQ(1, font->getSheet()->getSprites().size());
	EXPECT_EQ(12, font->getStringWidth("a", 0, 1));
	font->drawString(&context, "a", 0, 0, game::Anchor(4, 0));
	ASSERT_EQ(1u, context.quads.size());
	EXPECT_EQ(12.f, context.quads[0].width);
	EXPECT_EQ(-8.f, context.quads[0].y);
}

TEST(BitmapFontTest, OnlyTheFirstFontChunkIsRead)
{
	fixture::SpriteTestContext context;
	// The SPRT chunk and the FONT chunk packed with 2 as its last argument are passed over. The
	// next FONT chunk is read, and the one after it adds neither glyph nor image.
	lang::Ptr<game::BitmapFont> font = loadFont(context,
		ResourcePacker()
			.chunk("SPRT", Bytes(5, 0))
			.chunk("FONT", ResourcePacker::fontBody("old.png", 0, 0, {{'a', 0, 0, 5, 5, 5}}, true, 2))
			.chunk("FONT", ResourcePacker::fontBody("one.png", 0, 0, {{'a', 0, 0, 5, 5, 5}}))
			.chunk("FONT", ResourcePacker::fontBody("two.png", 0, 0, {{'b', 0, 0, 5, 5, 5}}))
			.container());
	EXPECT_EQ(std::vector<std::string>{besideFont("one.png")}, context.createdImages);
	EXPECT_NE(nullptr, font->getGlyph('a'));
	EXPECT_EQ(nullptr, font->getGlyph('b'));
}

TEST(BitmapFontTest, ContainerWithoutFontChunkGivesAnEmptyFont)
{
	fixture::SpriteTestContext context;
	// A container with no chunks at all is accepted, unlike one that holds only chunks of other
	// kinds.
	lang::Ptr<game::BitmapFont> font = loadFont(context, ResourcePacker().container());
	EXPECT_EQ(0, font->getMaxAscending());
	EXPECT_EQ(0, font->getStringWidth("AB", 0, 2));
	EXPECT_EQ("", std::string(font->filter("AB").c_str()));
	font->drawString(&context, "AB", 0, 0, game::Anchor(1, 1));
	EXPECT_TRUE(context.quads.empty());
}

TEST(BitmapFontTest, ContainerWhoseChunksAreAllOfOtherKindsIsMalformed)
{
	// A damaged "FONT" tag leaves a container of chunks the font does not read.
	fixture::SpriteTestContext context;
	const Bytes body = ResourcePacker::fontBody("f.png", 0, 0, {{'a', 0, 0, 5, 5, 5}});
	for (const char* tag : {"FQNT", "SPRT"})
	{
		const std::string path = fixture::writeResourceFile("font.res", ResourcePacker().chunk(tag, body).container());
		try
		{
			game::BitmapFont font(&context, path.c_str());
			FAIL() << tag;
		}
		catch (const io::IOException& e)
		{
			EXPECT_EQ("Malformed MOPT file: " + path, std::string(e.getMessage().format().c_str())) << tag;
		}
	}
	// The failure comes before the context is asked for an image.
	EXPECT_TRUE(context.createdImages.empty());
}

TEST(BitmapFontTest, TruncatedGlyphRecordFails)
{
	// The byte is dropped before packing, so the data ends inside the glyph record. The stream's
	// own error comes through, without the file's name.
	Bytes body = ResourcePacker::fontBody("f.png", 0, 0, {{'a', 0, 0, 5, 5, 5}});
	body.pop_back();
	fixture::SpriteTestContext context;
	try
	{
		loadFont(context, ResourcePacker().chunk("FONT", body).container());
		FAIL();
	}
	catch (const io::IOException& e)
	{
		EXPECT_EQ(std::string("Unexpected end of file in ByteArrayInputStream."), e.getMessage().format().c_str());
	}
}

} // namespace
