/*
 * Checks how game::SpriteSheet reads its image and sprites from packed files, how sprites are
 * added by hand, and where game::Sprite draws them. The file tests pack bytes, write them to the
 * test folder and pass the path to the sheet's constructor, which asks the context for the image.
 * Nothing is rendered: each image the context makes appends a DrawnQuad to context.quads, and the
 * tests compare that entry with positions worked out by hand. The images keep a pointer to that
 * list, so the context is declared before the sheet and is destroyed after it.
 */
#include "ResourceTestFiles.h"
#include "SpriteTestGraphics.h"
#include <game/SpriteSheet.h>
#include <io/IOException.h>
#include <io/PathName.h>
#include <lang/Ptr.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

using fixture::ResourcePacker;
using fixture::SpriteRecord;
typedef std::vector<unsigned char> Bytes;

/** The path the sheet's image gets: its name under the folder of the sheet file. */
std::string besideSheet(const std::string& name)
{
	// Going through io::PathName puts the expected path in that class's spelling instead of the
	// plain joined text. The result is copied into the std::string before the temporaries die at
	// the end of the statement.
	return io::PathName(lang::String((fixture::resourceTestFolder() + "/" + name).c_str())).toString().c_str();
}

void expectSprite(const game::Sprite* s, int x, int y, int w, int h, int px, int py)
{
	// A failed ASSERT leaves this helper only, not the calling test; it is here so that the
	// getters below never run on a null sprite.
	ASSERT_NE(nullptr, s);
	EXPECT_EQ(x, s->getPositionInSheetX());
	EXPECT_EQ(y, s->getPositionInSheetY());
	EXPECT_EQ(w, s->getWidth());
	EXPECT_EQ(h, s->getHeight());
	EXPECT_EQ(px, s->getPivotX());
	EXPECT_EQ(py, s->getPivotY());
}

TEST(SpriteSheetTest, ReadsImageAndSpritesOfAContainer)
{
	fixture::SpriteTestContext context;
	// Three records give two sprites because "ball" occurs twice. The pivot (-3, 70) lies outside
	// the 64 x 32 box on purpose: pivots are signed and are not clamped to the sprite.
	const Bytes body = ResourcePacker::spriteSheetBody(
		"art/sheet.png", {{"ball", 1, 2, 30, 40, 15, 20}, {"box", 64, 0, 64, 32, -3, 70}, {"ball", 9, 8, 7, 6, 5, 4}});
	const std::string path = fixture::writeResourceFile("sheet.res", ResourcePacker().chunk("SPRT", body).container());
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(&context, path.c_str());

	ASSERT_EQ(1u, context.createdImages.size());
	EXPECT_EQ(besideSheet("art/sheet.png"), context.createdImages[0]);
	ASSERT_NE(nullptr, sheet->getImage());
	EXPECT_EQ(2, sheet->getSprites().size());
	expectSprite(sheet->getSprite("ball"), 9, 8, 7, 6, 5, 4); // the later record of a name wins
	expectSprite(sheet->getSprite("box"), 64, 0, 64, 32, -3, 70);
	EXPECT_EQ(sheet.ptr(), sheet->getSprite("box")->getSheet());
	EXPECT_EQ(nullptr, sheet->getSprite("absent"));
}

// The file is the bare body, with no container or chunk around it, so the sheet has to recognise
// this form by itself.
TEST(SpriteSheetTest, OlderFormHoldsTheBodyFromByteZero)
{
	fixture::SpriteTestContext context;
	const std::string path = fixture::writeResourceFile(
		"old.res", ResourcePacker::spriteSheetBody("old.png", {{"a", 1, 2, 3, 4, 5, 6}}, false));
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(&context, path.c_str());
	EXPECT_EQ(std::vector<std::string>{besideSheet("old.png")}, context.createdImages);
	expectSprite(sheet->getSprite("a"), 1, 2, 3, 4, 5, 6);
}

// A container without chunks is valid and loads as an empty sheet, unlike one that holds only
// chunks of other kinds, which ReadErrorsPropagateAndCreateNoSheet expects to fail.
TEST(SpriteSheetTest, EmptyContainerGivesASheetWithoutImageOrSprites)
{
	fixture::SpriteTestContext context;
	const std::string path = fixture::writeResourceFile("empty.res", ResourcePacker().container());
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(&context, path.c_str());
	EXPECT_EQ(nullptr, sheet->getImage());
	EXPECT_EQ(0, sheet->getSprites().size());
	EXPECT_TRUE(context.createdImages.empty());
}

TEST(SpriteSheetTest, SecondChunkReplacesTheImageAndAddsItsSprites)
{
	fixture::SpriteTestContext context;
	const std::string path = fixture::writeResourceFile("two.res",
		ResourcePacker()
			.chunk("SPRT", ResourcePacker::spriteSheetBody("one.png", {{"a", 0, 0, 4, 4, 0, 0}}))
			.chunk("SPRT", ResourcePacker::spriteSheetBody("two.png", {{"b", 4, 0, 4, 4, 0, 0}}))
			.container());
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(&context, path.c_str());
	EXPECT_EQ(2u, context.createdImages.size());
	EXPECT_EQ(2, sheet->getSprites().size());
	context.quads.clear();
	// Sprite "a" came with the first chunk, yet it draws from two.png: a sprite uses the image its
	// sheet has now, not the one it was read with.
	sheet->getSprite("a")->draw(&context, 0, 0, game::Anchor());
	ASSERT_EQ(1u, context.quads.size());
	EXPECT_EQ(besideSheet("two.png"), context.quads[0].image);
}

TEST(SpriteSheetTest, ReadErrorsPropagateAndCreateNoSheet)
{
	struct Case
	{
		const char* what;
		Bytes file;
		std::string message;
	};
	// The last byte goes before the chunk is packed, so the container itself is well formed and
	// the read runs out inside the final sprite record.
	Bytes cut = ResourcePacker::spriteSheetBody("s.png", {{"a", 1, 2, 3, 4, 5, 6}});
	cut.pop_back();
	const Case cases[] = {
		{"record cut short", ResourcePacker().chunk("SPRT", cut).container(),
			"Unexpected end of file in ByteArrayInputStream."},
		{"negative name length", fixture::ResourceBytes().utf("s.png").int16(1).int16(-1).bytes,
			"Invalid UTF-8 data in ByteArrayInputStream."},
		{"image that cannot be opened", ResourcePacker::spriteSheetBody("missing.png", {}, false),
			"Failed to open " + besideSheet("missing.png")},
		// A damaged tag: the only chunk is of no kind the sheet reads.
		{"chunks of other kinds only",
			ResourcePacker()
				.chunk("SQRT", ResourcePacker::spriteSheetBody("s.png", {{"a", 1, 2, 3, 4, 5, 6}}))
				.container(),
			"Malformed MOPT file: " + fixture::resourceTestFolder() + "/bad.res"},
	};
	for (const Case& c : cases)
	{
		fixture::SpriteTestContext context;
		// This must be set before the sheet is built, because the constructor is what asks for the
		// image. Only the third case names this picture, so the entry does not affect the others.
		context.missingFiles.push_back(besideSheet("missing.png"));
		const std::string path = fixture::writeResourceFile("bad.res", c.file);
		try
		{
			// The constructor has to throw. Another exception type is not caught below and fails
			// the test too.
			lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(&context, path.c_str());
			ADD_FAILURE() << c.what;
		}
		catch (const io::IOException& e)
		{
			EXPECT_EQ(c.message, e.getMessage().format().c_str()) << c.what;
		}
	}
}

TEST(SpriteSheetTest, TextureCoordinatesAreFractionsOfTheTextureSize)
{
	fixture::SpriteTestContext context; // texture 256 x 128 for a 200 x 100 picture
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context.createImage("pic.png"));
	// The divisor is the texture, not the picture: 64 / 256 = 0.25 and (64 + 64) / 256 = 0.5
	// across, 32 / 128 = 0.25 and (32 + 96) / 128 = 1 down. Dividing by the picture width of 200
	// would give 0.32 for the left edge. The corners run top left, top right, bottom left, bottom
	// right.
	const game::Sprite* s = sheet->createSprite("s", 64, 32, 64, 96, 0, 0);
	const math::float2* uv = s->getTextureCoordinates();
	EXPECT_EQ(math::float2(0.25f, 0.25f), uv[0]);
	EXPECT_EQ(math::float2(0.5f, 0.25f), uv[1]);
	EXPECT_EQ(math::float2(0.25f, 1.f), uv[2]);
	EXPECT_EQ(math::float2(0.5f, 1.f), uv[3]);
}

TEST(SpriteSheetTest, CreateSpriteReplacesAndReleasesTheOldOne)
{
	fixture::SpriteTestContext context;
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context.createImage("pic.png"));
	// Holding a second reference keeps the replaced sprite alive, so its count can still be read
	// after the sheet lets go: 2 with the sheet's, then 1.
	lang::Ptr<game::Sprite> old = sheet->createSprite("s", 0, 0, 1, 1, 0, 0);
	EXPECT_EQ(2, old->referenceCount());
	game::Sprite* replacement = sheet->createSprite("s", 5, 5, 2, 2, 1, 1);
	EXPECT_EQ(1, old->referenceCount());
	EXPECT_EQ(replacement, sheet->getSprite("s"));
	EXPECT_EQ(1, sheet->getSprites().size());
}

// Each axis is worked out alone. Value 1 subtracts half the size (100 - 10 / 2 = 95), 2 the whole
// size (100 - 10 = 90) and 3 the pivot (100 - 4 = 96); vertically, 4 also means the pivot. Zero
// and values outside the known ones, such as 9 and -1, leave the position alone.
TEST(SpriteSheetTest, AnchorMovesBySpriteSizeAndPivot)
{
	struct Case
	{
		int vertical, horizontal;
		float x, y;
	};
	// A 10 x 6 sprite with pivot (4, 5) drawn at (100, 100).
	const Case cases[] = {
		{4, 3, 96, 95},
		{3, 3, 96, 95},
		{1, 1, 95, 97},
		{2, 2, 90, 94},
		{0, 0, 100, 100},
		{9, -1, 100, 100},
	};
	fixture::SpriteTestContext context;
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context.createImage("pic.png"));
	const game::Sprite* s = sheet->createSprite("s", 0, 0, 10, 6, 4, 5);
	for (const Case& c : cases)
	{
		context.quads.clear();
		s->draw(&context, 100, 100, game::Anchor(c.vertical, c.horizontal));
		ASSERT_EQ(1u, context.quads.size());
		const fixture::DrawnQuad& q = context.quads[0];
		EXPECT_EQ(c.x, q.x) << c.vertical << "," << c.horizontal;
		EXPECT_EQ(c.y, q.y) << c.vertical << "," << c.horizontal;
		EXPECT_EQ(10.f, q.width);
		EXPECT_EQ(6.f, q.height);
		EXPECT_TRUE(q.textured);
	}
}

TEST(SpriteSheetTest, StretchedDrawKeepsTheOffsetsOfTheSpriteSize)
{
	fixture::SpriteTestContext context;
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context.createImage("pic.png"));
	const game::Sprite* s = sheet->createSprite("s", 0, 0, 10, 6, 4, 5);
	// The offset comes from the sprite's own 10 x 6, giving 100 - 10 = 90 and 100 - 6 = 94. Using
	// the drawn 20 x 12 would give 80 and 88.
	s->draw(&context, 100, 100, 20, 12, game::Anchor(2, 2));
	ASSERT_EQ(1u, context.quads.size());
	EXPECT_EQ(90.f, context.quads[0].x);
	EXPECT_EQ(94.f, context.quads[0].y);
	EXPECT_EQ(20.f, context.quads[0].width);
	EXPECT_EQ(12.f, context.quads[0].height);
}

TEST(SpriteSheetTest, OddAndNegativeSizesHalveRoundingDown)
{
	fixture::SpriteTestContext context;
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context.createImage("pic.png"));
	sheet->createSprite("odd", 0, 0, 7, 5, 0, 0)->draw(&context, 0, 0, game::Anchor(1, 1));
	// Halves round towards minus infinity: -7 becomes -4 and -5 becomes -3, so subtracting them
	// moves the quad to (4, 3). Plain integer division would round towards zero and give (3, 2).
	sheet->createSprite("neg", 0, 0, -7, -5, 0, 0)->draw(&context, 0, 0, game::Anchor(1, 1));
	ASSERT_EQ(2u, context.quads.size());
	EXPECT_EQ(-3.f, context.quads[0].x);
	EXPECT_EQ(-2.f, context.quads[0].y);
	EXPECT_EQ(4.f, context.quads[1].x);
	EXPECT_EQ(3.f, context.quads[1].y);
}

TEST(SpriteSheetTest, ImageWithoutTextureDrawsFromTheSourceRectangle)
{
	fixture::SpriteTestContext context;
	// Set before createImage, which passes the size to the image as it is made; a width of 0
	// leaves the image without a texture.
	context.textureWidth = 0;
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context.createImage("pic.png"));
	sheet->createSprite("s", 12, 34, 10, 6, 4, 5)->draw(&context, 100, 100, 30, 18, game::Anchor(4, 3));
	ASSERT_EQ(1u, context.quads.size());
	const fixture::DrawnQuad& q = context.quads[0];
	EXPECT_FALSE(q.textured);
	EXPECT_EQ(96.f, q.x);
	EXPECT_EQ(95.f, q.y);
	EXPECT_EQ(30.f, q.width);
	EXPECT_EQ(18.f, q.height);
	EXPECT_EQ(12, q.srcX);
	EXPECT_EQ(34, q.srcY);
	EXPECT_EQ(10, q.srcWidth);
	EXPECT_EQ(6, q.srcHeight);
}

// A sheet may have no image and still accept sprites; drawing one is then a silent no-op, not an
// error.
TEST(SpriteSheetTest, SheetWithoutImageDrawsNothing)
{
	fixture::SpriteTestContext context;
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(static_cast<gr::Image*>(nullptr));
	sheet->createSprite("s", 0, 0, 4, 4, 0, 0)->draw(&context, 0, 0, game::Anchor());
	EXPECT_TRUE(context.quads.empty());
}

} // namespace
