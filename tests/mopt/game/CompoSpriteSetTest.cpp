/*
 * Packs composite sprite files, loads them with game::CompoSpriteSet and checks the parts, the
 * bounds and the failures. While a set loads, it looks up the sprite of each part by name through
 * the provider, here one over a sheet with two sprites, so the sheet has to be filled first. A
 * part whose sprite is missing ends in a lang::Exception that names sprite and file, and a damaged
 * file in an io::IOException.
 */
#include "ResourceTestFiles.h"
#include "SpriteTestGraphics.h"

#include <game/CompoSpriteSet.h>
#include <game/Sprite.h>
#include <game/SpriteProvider.h>
#include <game/SpriteSheet.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <support/CompoSpriteSetPacker.h>

#include <gtest/gtest.h>
#include <support/ThrownMessage.h>

#include <string>

using fixture::CompoPart;
using fixture::CompoRecord;
using fixture::CompoSpriteSetPacker;
using fixture::RecordingImage;
using fixture::ResourceBytes;
using fixture::ResourcePacker;
using fixture::SpriteTestContext;
using game::CompoSprite;
using game::CompoSpriteSet;
using game::Sprite;
using game::SpriteSheet;

namespace
{

/** Answers the sprites of one sheet. */
class SheetProvider : public game::SpriteProvider
{
public:
	explicit SheetProvider(SpriteSheet* sheet) : m_sheet(sheet) {}
	Sprite* getSprite(const lang::String& name) override { return m_sheet->getSprite(name); }

private:
	// Not owned: the sheet must outlive the provider.
	SpriteSheet* m_sheet;
};

class CompoSpriteSetTest : public ::testing::Test
{
protected:
	// Declared first because the sheet's image keeps a pointer to its quads, and members are
	// destroyed in reverse order.
	SpriteTestContext context;
	lang::Ptr<SpriteSheet> sheet = new SpriteSheet(new RecordingImage(&context.quads, "sheet", 256, 128, 256, 128));
	// The numbers are x, y, width and height in the sheet, then the pivot. Placed at a point,
	// "big" reaches 4 left, 5 up, 6 right and 1 down from it.
	Sprite* big = sheet->createSprite("big", 0, 0, 10, 6, 4, 5);
	Sprite* small = sheet->createSprite("small", 16, 0, 4, 4, 0, 0);
	SheetProvider provider{sheet};
};

const std::vector<CompoRecord> HOUSE = {
	{"house", {{"big", 0, 0}, {"small", 20, -10}}},
	{"hut", {{"small", 1, 2}}},
};

} // namespace

TEST_F(CompoSpriteSetTest, readsCompositesWithTheirPartsAndBounds)
{
	const std::string path = fixture::writeResourceFile("compo.dat", CompoSpriteSetPacker::file(HOUSE));
	lang::Ptr<CompoSpriteSet> set = new CompoSpriteSet(path.c_str(), &provider);
	EXPECT_EQ(2, set->getCompoSprites().size());
	EXPECT_EQ(nullptr, set->getCompoSprite("castle"));

	CompoSprite* house = set->getCompoSprite("house");
	ASSERT_NE(nullptr, house);
	ASSERT_EQ(2, house->getSpriteCount());
	EXPECT_STREQ("small", house->getSpriteEntry(1)->spriteName.c_str());
	EXPECT_EQ(small, house->getSpriteEntry(1)->sprite);
	EXPECT_FLOAT_EQ(20.f, house->getSpriteEntry(1)->x);
	EXPECT_FLOAT_EQ(-10.f, house->getSpriteEntry(1)->y);
	// "big" spans -4 to 6 across and -5 to 1 down; "small" at 20, -10 spans 20 to 24 and -10 to
	// -6. Together that is 28 by 11, and the pivot 4, 10 is the distance from the top-left corner
	// to the origin.
	EXPECT_EQ(28, house->getWidth());
	EXPECT_EQ(11, house->getHeight());
	EXPECT_EQ(4, house->getPivotX());
	EXPECT_EQ(10, house->getPivotY());

	lang::Ptr<CompoSprite> replacement = new CompoSprite;
	// Adding under a name in use replaces the composite. The set takes a reference of its own, so
	// the count is 2 with the one held here.
	set->add("house", replacement);
	EXPECT_EQ(replacement.ptr(), set->getCompoSprite("house"));
	EXPECT_EQ(2, replacement->referenceCount());
}

TEST_F(CompoSpriteSetTest, walkSkipsOtherChunksAndVersionsAndLaterRecordsWin)
{
	typedef CompoSpriteSetPacker P;
	ResourceBytes foreign;
	foreign.int16(1).utf("not a composite");
	ResourcePacker packer;
	// The SPRT chunk and the COMP chunk packed with 2 are skipped unread: "ghost" names a sprite
	// that the provider lacks and would otherwise fail the load. The two remaining COMP chunks are
	// merged into one set.
	packer.chunk("SPRT", foreign.bytes)
		.chunk("COMP", P::compoBody({{"ghost", {{"nowhere", 0, 0}}}}, 2))
		.chunk("COMP", P::compoBody(HOUSE))
		.chunk("COMP", P::compoBody({{"hut", {{"big", 0, 0}, {"big", 5, 5}}}, {"empty", {}}}));
	const std::string path = fixture::writeResourceFile("walk.dat", packer.container());
	CompoSpriteSet set(path.c_str(), &provider);
	// The names left are "house", "hut" and "empty", with "hut" taken from the later chunk and so
	// having two parts instead of one.
	EXPECT_EQ(3, set.getCompoSprites().size());
	EXPECT_EQ(nullptr, set.getCompoSprite("ghost"));
	ASSERT_NE(nullptr, set.getCompoSprite("hut"));
	EXPECT_EQ(2, set.getCompoSprite("hut")->getSpriteCount());
	ASSERT_NE(nullptr, set.getCompoSprite("empty"));
	EXPECT_EQ(0, set.getCompoSprite("empty")->getWidth());

	// Only the magic and a length of 0: an empty set.
	const std::string empty = fixture::writeResourceFile("empty.dat", ResourcePacker().container());
	EXPECT_EQ(0, CompoSpriteSet(empty.c_str(), &provider).getCompoSprites().size());
}

TEST_F(CompoSpriteSetTest, aPartWhoseSpriteIsNotLoadedFailsTheSet)
{
	const std::vector<CompoRecord> missing = {{"house", {{"big", 0, 0}, {"chimney", 3, 3}}}};
	const std::string path = fixture::writeResourceFile("missing.dat", CompoSpriteSetPacker::file(missing));
	const std::string expected = "Sprite \"chimney\" not loaded while loading " + path;
	EXPECT_EQ(expected, messageOf<lang::Exception>([&] { CompoSpriteSet set(path.c_str(), &provider); }));

	// Without a provider no sprite is loaded.
	const std::string hut =
		fixture::writeResourceFile("hut.dat", CompoSpriteSetPacker::file({{"hut", {{"small", 0, 0}}}}));
	EXPECT_EQ("Sprite \"small\" not loaded while loading " + hut,
		messageOf<lang::Exception>([&] { CompoSpriteSet set(hut.c_str(), nullptr); }));
}

TEST_F(CompoSpriteSetTest, malformedFilesNameTheFile)
{
	ResourceBytes negativeCount;
	// A record count of -1 follows the leading 1.
	negativeCount.int16(1).int16(-1);
	ResourceBytes negativeParts;
	// One record, "house", whose part count is -2.
	negativeParts.int16(1).int16(1).utf("house").int16(-2);
	// Besides negative counts, the cases have a container given 0x80000000, one past the largest
	// signed 32-bit value, and a chunk given the length -4. Each must end in the same message with
	// the path, whichever check refuses it.
	const std::vector<std::vector<unsigned char>> cases = {
		CompoSpriteSetPacker::compoBody(HOUSE), // no container: there is no older form
		ResourcePacker().chunk("COMP", CompoSpriteSetPacker::compoBody(HOUSE)).container(0x80000000LL),
		ResourcePacker().chunk("COMP", negativeCount.bytes).container(),
		ResourcePacker().chunk("COMP", negativeParts.bytes).container(),
		ResourcePacker().chunk("NOTE", {}, -4).container(),
		// A damaged tag: the only chunk is of no kind the set reads.
		ResourcePacker().chunk("CQMP", CompoSpriteSetPacker::compoBody(HOUSE)).container(),
	};
	for (size_t i = 0; i < cases.size(); ++i)
	{
		const std::string path = fixture::writeResourceFile("bad.dat", cases[i]);
		EXPECT_EQ("Malformed MOPT file: " + path, messageOf<io::IOException>([&] {
			CompoSpriteSet set(path.c_str(), &provider);
		})) << "case "
			<< i;
	}
}

TEST_F(CompoSpriteSetTest, everyTruncationFailsWithAnIOException)
{
	const std::vector<unsigned char> whole = CompoSpriteSetPacker::file(HOUSE);
	const std::string path = fixture::writeResourceFile("cut.dat", whole);
	// Takes each proper prefix of the file, from no bytes to all but the last one, so the cut
	// falls once in each field. The uncut file is left out because it loads.
	for (size_t n = 0; n < whole.size(); ++n)
	{
		ResourcePacker::writeFile(path, std::vector<unsigned char>(whole.begin(), whole.begin() + n));
		// Only the throwing counts here; the message may vary with the place of the cut.
		EXPECT_NE("<no exception>", messageOf<io::IOException>([&] { CompoSpriteSet set(path.c_str(), &provider); }))
			<< "cut at " << n;
	}
}
