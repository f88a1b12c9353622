/*
 * Exercises the Resources registry, which loads sheets, composite sets, fonts and text sets from
 * files and then answers for them by name. Each test writes small packed files into its scratch
 * folder, creates them through the registry and checks lookups, drawing and what is left after a
 * reload, release or failure. Files are registered under a key, the base name without folder and
 * extension, while the sprites inside them share one table of names. Composites need their sprites
 * loaded first, fonts must be selected before use, and texts need a loaded locale that is also the
 * current one.
 */
#include "RegistryTestFiles.h"
#include <game/Resources.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <support/ThrownMessage.h>
#include <gtest/gtest.h>
#include <functional>
#include <string>
#include <vector>

namespace
{

using fixture::CompoRecord;
using fixture::RegistryTestContext;
using game::Anchor;
using game::Resources;

// The last four numbers are width, height and the pivot's x and y: "box" is 10 by 20 with its
// pivot at (4, 5).
const std::vector<fixture::SpriteRecord> s_menuSprites = {{"ball", 1, 2, 30, 40, 15, 20}, {"box", 64, 0, 10, 20, 4, 5}};

/** A registry on a recording context, with its path at the test's scratch folder. */
class ResourcesTest : public ::testing::Test
{
protected:
	// Must stay above res, which holds on to its address: members are built in this order and
	// destroyed in reverse.
	RegistryTestContext context;
	Resources res{&context};

	void SetUp() override { res.setPath(fixture::resourceTestFolder().c_str()); }
};

TEST_F(ResourcesTest, KeysAreBaseNamesAndFilesAreReadUnderThePath)
{
	struct Case
	{
		const char* file;
		const char* key;
	};
	// Both kinds of slash end a folder, and only the last extension is cut, so "a.b.dat" keeps
	// "a.b".
	const Case cases[] = {{"sheets/menu.dat", "menu"}, {"other\\menu.dat", "menu"}, {"a.b.dat", "a.b"},
		{"plain", "plain"}, {"x/../y/./z.res", "z"}};
	for (const Case& c : cases)
		EXPECT_STREQ(c.key, Resources::keyOf(c.file).c_str()) << c.file;

	// A registry of its own, since SetUp has already given res a path and the first check needs
	// one without.
	Resources plain(&context);
	EXPECT_STREQ("a/b.res", plain.fullPathOf("a/./b.res").c_str());
	plain.setPath("data/");
	// The slash ending the folder and the one starting the name are joined into one.
	EXPECT_STREQ("data/b.res", plain.fullPathOf("/b.res").c_str());
	plain.setPath("data");
	// A folder without a closing slash gets one, and backslashes in the name are turned.
	EXPECT_STREQ("data/sub/b.res", plain.fullPathOf("sub\\b.res").c_str());
	// The folder is the user's and taken as it is named: no dot step in it is resolved.
	plain.setPath("/games/ap..x/data_iphone/");
	EXPECT_STREQ("/games/ap..x/data_iphone/images/b.res", plain.fullPathOf("images/./b.res").c_str());
}

// A data folder named with dots ("ap..x", "dot.") is read where it is: its files and the
// pictures their sheets name beside them.
TEST_F(ResourcesTest, AFolderNamedWithDotsIsReadWhereItIs)
{
	for (const std::string folder : {"ap..x", "dot."})
	{
		fixture::writeSheet(folder + "/menu.dat", "menu.png", s_menuSprites);
		res.setPath((fixture::resourceTestFolder() + "/" + folder + "/").c_str());
		context.createdImages.clear();
		// Both folders give the key "menu", so without the reload the second round would get the
		// first round's sheet and create no image.
		EXPECT_NE(nullptr, res.createSpriteSheet("menu.dat", true)) << folder;
		EXPECT_EQ(std::vector<std::string>{fixture::resourceTestFolder() + "/" + folder + "/menu.png"},
			context.createdImages);
	}
}

TEST_F(ResourcesTest, SheetSpritesEnterTheRegistryUnderTheSheetKey)
{
	fixture::writeSheet("sheets/menu.dat", "menu.png", s_menuSprites);
	game::SpriteSheet* sheet = res.createSpriteSheet("sheets/menu.dat", false);
	ASSERT_NE(nullptr, sheet);

	const Resources::SpriteEntry entry = res.getSpriteEntry("ball");
	// Type 1 marks a sprite of a sheet, and the owner is the sheet's key rather than its file
	// name.
	EXPECT_EQ(1, entry.type);
	EXPECT_STREQ("menu", entry.owner.c_str());
	EXPECT_EQ(sheet->getSprite("ball"), entry.object);
	EXPECT_EQ(sheet->getSprite("box"), res.getSprite("box"));
	EXPECT_EQ(nullptr, res.getCompoSprite("box"));
	// findSpriteSheet goes from a sprite's name to the sheet owning it, getSpriteSheet from the
	// sheet's key.
	EXPECT_EQ(sheet, res.findSpriteSheet("ball"));
	EXPECT_EQ(sheet, res.getSpriteSheet("menu"));
	EXPECT_EQ(nullptr, res.findCompoSpriteSet("ball"));

	EXPECT_EQ(10, res.getSpriteWidth("box"));
	EXPECT_EQ(20, res.getSpriteHeight("box"));
	EXPECT_EQ(4, res.getSpritePivotX("box"));
	EXPECT_EQ(5, res.getSpritePivotY("box"));

	// A name not registered: type 0 and zeros, never an exception.
	EXPECT_EQ(0, res.getSpriteEntry("nothing").type);
	EXPECT_EQ(nullptr, res.getSpriteEntry("nothing").object);
	EXPECT_EQ(nullptr, res.getSprite("nothing"));
	EXPECT_EQ(0, res.getSpriteWidth("nothing"));
	EXPECT_EQ(0, res.getSpritePivotY("nothing"));
	EXPECT_EQ(nullptr, res.findSpriteSheet("nothing"));
	EXPECT_EQ(nullptr, res.getSpriteSheet("nothing"));
}

TEST_F(ResourcesTest, ASecondCreateOfTheKeyReadsNothingUnlessReloaded)
{
	fixture::writeSheet("sheets/menu.dat", "menu.png", s_menuSprites);
	game::SpriteSheet* first = res.createSpriteSheet("sheets/menu.dat", false);
	// other/menu.dat does not even exist: the key is what counts.
	EXPECT_EQ(first, res.createSpriteSheet("other/menu.dat", false));
	// The image count shows that the second call loaded nothing.
	EXPECT_EQ(1u, context.createdImages.size());

	// A reload reads the file again and swaps the names of the old sheet for those of the new.
	fixture::writeSheet("sheets/menu.dat", "menu2.png", {{"ball", 0, 0, 8, 8, 1, 1}, {"star", 0, 0, 6, 6, 3, 3}});
	// Holds the old sheet past the reload, so that its reference count can still be read below.
	lang::Ptr<game::SpriteSheet> keep = first;
	game::SpriteSheet* second = res.createSpriteSheet("sheets/menu.dat", true);
	EXPECT_NE(first, second);
	EXPECT_EQ(2u, context.createdImages.size());
	EXPECT_EQ(second, res.getSpriteSheet("menu"));
	EXPECT_EQ(second->getSprite("ball"), res.getSprite("ball"));
	EXPECT_EQ(8, res.getSpriteWidth("ball"));
	EXPECT_NE(nullptr, res.getSprite("star"));
	// "box" was only in the old file, so its name goes although no new sprite replaces it.
	EXPECT_EQ(nullptr, res.getSprite("box"));
	// The one reference left is keep itself.
	EXPECT_EQ(1, keep->referenceCount()) << "the replaced sheet is released by the registry";
}

TEST_F(ResourcesTest, LaterSheetTakesSharedNamesAndReleasingTheEarlierDropsThem)
{
	fixture::writeSheet("a.res", "a.png", {{"shared", 0, 0, 1, 1, 0, 0}, {"onlyA", 0, 0, 1, 1, 0, 0}});
	fixture::writeSheet("b.res", "b.png", {{"shared", 0, 0, 2, 2, 0, 0}});
	res.createSpriteSheet("a.res", false);
	game::SpriteSheet* b = res.createSpriteSheet("b.res", false);
	// The table has one entry for a name, and the last sheet loaded wins it.
	EXPECT_EQ(b->getSprite("shared"), res.getSprite("shared"));
	EXPECT_EQ(b, res.findSpriteSheet("shared"));

	// Release goes by key as well: neither this folder nor the extension matches the loaded
	// "a.res", but both give "a".
	res.releaseSpriteSheet("somewhere/a.dat");
	EXPECT_EQ(nullptr, res.getSpriteSheet("a"));
	EXPECT_EQ(nullptr, res.getSprite("onlyA"));
	// Sheet b is still loaded and still has the sprite, yet it can no longer be found by name
	// through the registry.
	EXPECT_EQ(nullptr, res.getSprite("shared")) << "the name goes whichever sheet the entry named";
	EXPECT_EQ(b, res.getSpriteSheet("b"));

	res.releaseSpriteSheet("never-loaded.res"); // nothing happens
	res.releaseCompoSpriteSet("never-loaded.res");
	res.releaseFont("never-loaded.res");
	res.releaseTextGroupSet("never-loaded.res");
}

TEST_F(ResourcesTest, AFailedCreateLeavesTheTablesAsTheyWere)
{
	fixture::writeSheet("menu.res", "menu.png", s_menuSprites);
	game::SpriteSheet* sheet = res.createSpriteSheet("menu.res", false);

	// The body holds version 1 and then half of a 16-bit field, so reading runs out of data inside
	// the chunk.
	fixture::writeResourceFile("menu.res", fixture::ResourcePacker().chunk("SPRT", {0, 1, 0}).container());
	EXPECT_THROW(res.createSpriteSheet("menu.res", true), io::IOException);
	// The new sheet is read completely before the old one is replaced, so a failed reload costs
	// nothing.
	EXPECT_EQ(sheet, res.getSpriteSheet("menu"));
	EXPECT_EQ(sheet->getSprite("ball"), res.getSprite("ball"));

	EXPECT_THROW(res.createSpriteSheet("missing.res", false), io::IOException);
	EXPECT_THROW(res.createBitmapFont("missing.res", false), io::IOException);
	EXPECT_THROW(res.createCompoSpriteSet("missing.res", false), io::IOException);
	EXPECT_EQ(nullptr, res.getSpriteSheet("missing"));
	// Nothing was registered under the key, so there is no font to select and the current name
	// stays empty.
	res.useFont("missing");
	EXPECT_STREQ("", res.getCurrentFontName().c_str());
}

TEST_F(ResourcesTest, CompositesEnterTheRegistryAndResolveOnlyLoadedSprites)
{
	fixture::writeSheet("menu.res", "menu.png", s_menuSprites);
	// The sheet has to come first, because a composite's parts are looked up by name while its set
	// loads.
	res.createSpriteSheet("menu.res", false);
	fixture::writeCompoSet("compos.res", {{"pair", {{"ball", 0, 0}, {"box", 40, 0}}}});
	game::CompoSpriteSet* set = res.createCompoSpriteSet("compos.res", false);
	ASSERT_NE(nullptr, set);

	game::CompoSprite* pair = set->getCompoSprite("pair");
	// Type 2 marks a composite. It shares the name table with sprites, but getSprite and
	// getCompoSprite each answer only their own type.
	EXPECT_EQ(2, res.getSpriteEntry("pair").type);
	EXPECT_STREQ("compos", res.getSpriteEntry("pair").owner.c_str());
	EXPECT_EQ(pair, res.getCompoSprite("pair"));
	EXPECT_EQ(nullptr, res.getSprite("pair")) << "the provider answers sprites only";
	EXPECT_EQ(set, res.findCompoSpriteSet("pair"));
	EXPECT_EQ(nullptr, res.findSpriteSheet("pair"));
	// The size and pivot queries take either type and pass on the composite's own values.
	EXPECT_EQ(pair->getWidth(), res.getSpriteWidth("pair"));
	EXPECT_EQ(pair->getHeight(), res.getSpriteHeight("pair"));
	EXPECT_EQ(pair->getPivotX(), res.getSpritePivotX("pair"));
	EXPECT_EQ(pair->getPivotY(), res.getSpritePivotY("pair"));

	// A part naming a composite (or an unloaded sprite) cannot load.
	fixture::writeCompoSet("nested.res", {{"outer", {{"pair", 0, 0}}}});
	EXPECT_EQ("Sprite \"pair\" not loaded while loading " + fixture::resourceTestFolder() + "/nested.res",
		messageOf<lang::Exception>([&] { res.createCompoSpriteSet("nested.res", false); }));
	// The failed set leaves no names behind.
	EXPECT_EQ(nullptr, res.getCompoSprite("outer"));

	res.releaseCompoSpriteSet("compos.res");
	EXPECT_EQ(nullptr, res.getCompoSprite("pair"));
	EXPECT_EQ(nullptr, res.findCompoSpriteSet("pair"));
	// Releasing the set takes only its composites out; the sprites they were built from stay
	// registered.
	EXPECT_NE(nullptr, res.getSprite("ball"));
}

TEST_F(ResourcesTest, CompositesStayDrawableWhenTheirSheetIsReleasedFirst)
{
	fixture::writeSheet("menu.res", "menu.png", s_menuSprites);
	res.createSpriteSheet("menu.res", false);
	fixture::writeCompoSet("compos.res", {{"pair", {{"ball", 0, 0}, {"box", 40, 0}}}});
	res.createCompoSpriteSet("compos.res", false);

	// This removes the names and the registry's own hold on the sheet, but the set still keeps it
	// alive.
	res.releaseSpriteSheet("menu.res");
	EXPECT_EQ(nullptr, res.getSprite("ball"));
	res.drawSprite("pair", 100, 100, Anchor(Anchor::VPIVOT, Anchor::HPIVOT));
	// One quad for each of the two parts.
	EXPECT_EQ(2u, context.quads.size()) << "the parts' sheet lives as long as the composite set";
}

TEST_F(ResourcesTest, TheSpriteGenerationMovesOnWheneverSpritesMayHaveBeenFreed)
{
	fixture::writeSheet("menu.res", "menu.png", s_menuSprites);
	fixture::writeSheet("other.res", "other.png", {{"star", 0, 0, 6, 6, 3, 3}});
	fixture::writeCompoSet("compos.res", {{"pair", {{"ball", 0, 0}, {"box", 40, 0}}}});
	// The steps run in order on one registry and build on each other: "other.res" must be loaded
	// for the failed reload to find its key in use, and already released for the last step to find
	// nothing.
	const struct
	{
		const char* what;
		std::function<void()> step;
		bool movesOn;
	} steps[] = {
		{"a first load", [&] { res.createSpriteSheet("menu.res", false); }, false},
		{"a load of another key", [&] { res.createSpriteSheet("other.res", false); }, false},
		{"a second load without reload", [&] { res.createSpriteSheet("menu.res", false); }, false},
		{"a first composite set", [&] { res.createCompoSpriteSet("compos.res", false); }, false},
		{"a reload of a sheet", [&] { res.createSpriteSheet("menu.res", true); }, true},
		{"a reload of a composite set", [&] { res.createCompoSpriteSet("compos.res", true); }, true},
		{"a failed reload", [&] { EXPECT_ANY_THROW(res.createSpriteSheet("gone/other.bad", true)); }, false},
		{"a release of a composite set", [&] { res.releaseCompoSpriteSet("compos.res"); }, true},
		{"a release of a sheet", [&] { res.releaseSpriteSheet("other.res"); }, true},
		{"a release of a key not loaded", [&] { res.releaseSpriteSheet("other.res"); }, false},
	};
	for (const auto& s : steps)
	{
		const unsigned before = res.getSpriteGeneration();
		s.step();
		// Only a change counts, not its amount. Code that keeps sprite pointers can compare the
		// number to learn that they may be stale, so a plain load must leave it alone and a
		// release must not.
		EXPECT_EQ(s.movesOn, res.getSpriteGeneration() != before) << s.what;
	}
}

TEST_F(ResourcesTest, DrawsSpritesAndCompositesByName)
{
	fixture::writeSheet("menu.res", "menu.png", s_menuSprites);
	res.createSpriteSheet("menu.res", false);
	fixture::writeCompoSet("compos.res", {{"pair", {{"ball", 0, 0}, {"box", 40, 0}}}});
	res.createCompoSpriteSet("compos.res", false);
	const Anchor topLeft(Anchor::TOP, Anchor::LEFT);

	// Without a size the sprite is drawn at its own width of 30.
	res.drawSprite("ball", 10, 20, topLeft);
	ASSERT_EQ(1u, context.quads.size());
	EXPECT_FLOAT_EQ(10, context.quads[0].x);
	EXPECT_FLOAT_EQ(30, context.quads[0].width);

	// This overload stretches the sprite to 60 by 80.
	res.drawSprite("ball", 10, 20, 60, 80, topLeft);
	ASSERT_EQ(2u, context.quads.size());
	EXPECT_FLOAT_EQ(60, context.quads[1].width);
	EXPECT_FLOAT_EQ(80, context.quads[1].height);

	// A composite ignores the size it is given.
	res.drawSprite("pair", 0, 0, 500, 500, topLeft);
	// Two quads from before and two parts. They keep their own widths of 30 and 10 despite the 500
	// asked for.
	ASSERT_EQ(4u, context.quads.size());
	EXPECT_FLOAT_EQ(30, context.quads[2].width);
	EXPECT_FLOAT_EQ(10, context.quads[3].width);

	// An unknown name draws nothing in either overload and does not throw.
	res.drawSprite("nothing", 0, 0, topLeft);
	res.drawSprite("nothing", 0, 0, 5, 5, topLeft);
	EXPECT_EQ(4u, context.quads.size());
}

TEST_F(ResourcesTest, TextsComeFromTheCurrentLocaleOfALoadedLocale)
{
	EXPECT_STREQ("HELLO", res.getString("TEXTS", "HELLO").c_str()) << "a set not loaded answers the id";

	// writeTextSet does not make folders as writeSheet does.
	mkdir((fixture::resourceTestFolder() + "/texts").c_str(), 0755);
	// The texts are one list per locale, in the order of the codes, and each list follows the
	// order of the ids.
	fixture::writeTextSet("texts/TEXTS.dat", {"en_EN", "fi_FI"}, {"HELLO", "BYE"}, {{"Hello", "Bye"}, {"Hei", "Moi"}});
	game::TextGroupSet* set = res.createTextGroupSet("texts/TEXTS.dat", false);
	// The codes are known as soon as the set is created, before the texts of any locale are
	// loaded.
	ASSERT_EQ(2, set->getLocaleCodes().size());
	// No useLocale has been called yet, so en_EN is the locale a new registry starts with.
	EXPECT_EQ("Trying to get TextGroup for language which is not loaded. Language: \"en_EN\", text set \"TEXTS\": "
			  "call res.loadLocale(\"TEXTS\", \"en_EN\") first",
		messageOf<lang::Exception>([&] { res.getString("TEXTS", "HELLO"); }));

	res.loadLocale("TEXTS", "en_EN");
	EXPECT_STREQ("Hello", res.getString("TEXTS", "HELLO").c_str());
	// An id missing from a loaded locale answers itself, just as an unloaded set does.
	EXPECT_STREQ("MISSING", res.getString("TEXTS", "MISSING").c_str());

	// loadLocale keeps exactly one locale in memory and does not switch the current one.
	res.loadLocale("TEXTS", "fi_FI");
	EXPECT_STREQ("en_EN", res.getLocale().c_str());
	// The current locale is still en_EN, but loading fi_FI has pushed its texts out of memory.
	EXPECT_THROW(res.getString("TEXTS", "HELLO"), lang::Exception);
	res.useLocale("fi_FI");
	EXPECT_STREQ("Moi", res.getString("TEXTS", "BYE").c_str());
	res.useLocale("xx_XX");
	// A code the file does not have gets a message of its own, apart from one that is merely not
	// loaded.
	EXPECT_EQ("Trying to get TextGroup for language not present in data file. Language: \"xx_XX\"",
		messageOf<lang::Exception>([&] { res.getString("TEXTS", "BYE"); }));

	res.loadLocale("NOSET", "fi_FI"); // nothing
	res.releaseTextGroupSet("TEXTS.dat");
	// With the set released the id comes back again, and the unknown current locale no longer
	// matters.
	EXPECT_STREQ("BYE", res.getString("TEXTS", "BYE").c_str());
}

TEST_F(ResourcesTest, FontOperationsNeedASelectedFont)
{
	typedef std::function<void()> Op;
	struct Case
	{
		Op op;
		const char* message;
	};
	const Case cases[] = {
		{[&] { res.drawString("S", "id", 0, 0, Anchor()); }, "No font is set while trying to draw string"},
		{[&] { res.getStringWidth("abc", 0, 3); }, "No font is set while trying to get string width"},
		{[&] { res.getFontHeight(); }, "No font is set while trying to get font height!"},
		{[&] { res.getFontMaxAscending(); }, "No font is set while trying to get font max ascending"},
		{[&] { res.getFontMaxDescending(); }, "No font is set while trying to get font max descending"},
		{[&] { res.getFontLeading(); }, "No font is set while trying to get font leading"},
		{[&] { res.getFontTracking(); }, "No font is set while trying to get font tracking"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.message, messageOf<lang::Exception>(c.op));

	res.useFont("notLoaded");
	// Selecting a font that is not loaded selects nothing, so the getFontHeight case, index 2,
	// still throws.
	EXPECT_EQ(cases[2].message, messageOf<lang::Exception>(cases[2].op));
	// System fonts are not provided here: the call answers null without throwing.
	EXPECT_EQ(nullptr, res.createSystemFont("Helvetica", false));
}

TEST_F(ResourcesTest, SelectedFontMeasuresAndDrawsTexts)
{
	// 'A' 10 wide, 20 above and 5 below the baseline; 'B' 8 wide and 8 above. Tracking 2, leading 30.
	fixture::writeFont("big.fnt", 30, 2, {{65, 0, 0, 10, 25, 20}, {66, 10, 0, 8, 8, 8}});
	fixture::writeFont("small.fnt", 12, 1, {{65, 0, 0, 4, 6, 5}});
	res.createBitmapFont("big.fnt", false);
	res.createBitmapFont("small.fnt", false);
	res.useFont("big");
	// An unknown name leaves the earlier selection in place.
	res.useFont("absent");
	EXPECT_STREQ("big", res.getCurrentFontName().c_str());

	// Glyph A gives both extremes: 20 above the baseline and 25 - 20 = 5 below it. B has 8 - 8 = 0
	// below.
	EXPECT_EQ(20, res.getFontMaxAscending());
	EXPECT_EQ(5, res.getFontMaxDescending());
	// The height is the sum of the two, 20 + 5, while the leading of 30 is taken from the file as
	// it stands.
	EXPECT_EQ(25, res.getFontHeight());
	EXPECT_EQ(30, res.getFontLeading());
	EXPECT_EQ(2, res.getFontTracking());
	// The count may exceed the text: the largest int measures to its end. Tracking is added once
	// between the two glyphs and not after the last, giving 20.
	EXPECT_EQ(10 + 2 + 8, res.getStringWidth("AB", 0, 2147483647)); // tracking between glyphs

	// Without the set the id itself is drawn.
	res.drawString("NOSET", "AB", 5, 50, Anchor());
	// One quad for each letter of "AB".
	EXPECT_EQ(2u, context.quads.size());

	// Releasing the current font ends the selection (it no longer holds a font).
	res.releaseFont("big.fnt");
	EXPECT_STREQ("", res.getCurrentFontName().c_str());
	EXPECT_THROW(res.getFontLeading(), lang::Exception);
	// The small font was loaded all along, but a release does not select another font by itself.
	res.useFont("small");
	EXPECT_EQ(12, res.getFontLeading());
	// A reload counts as a release of the old font, so callers must call useFont again even though
	// the key is the same.
	res.createBitmapFont("small.fnt", true);
	EXPECT_THROW(res.getFontLeading(), lang::Exception) << "a reload replaces the selected font";
}

TEST_F(ResourcesTest, ClipRectGovernsTheContextsTwoDimensionalDrawing)
{
	// The default is a rectangle large enough to leave ordinary drawing unclipped.
	EXPECT_EQ(gr::Rect(-10000, -10000, 10000, 10000), res.getClipRect());
	res.setClipRect(gr::Rect(1, 2, 300, 400));
	EXPECT_EQ(gr::Rect(1, 2, 300, 400), res.getClipRect());
	// The registry keeps the rectangle in the context's 2D render state, so drawing that reads
	// this state sees it too.
	EXPECT_EQ(gr::Rect(1, 2, 300, 400), context.state2D.clipRect);
}

} // namespace
