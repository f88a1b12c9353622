/*
 * Checks how game::TextGroupSet reads the texts of a game, one group per locale, from a chunked
 * file or from an older form with an offset table. Each test that uses a set packs a file, makes
 * the set from its path and calls loadLocaleCodes before it asks for groups by code. loadTextGroup
 * goes back to the file on each call and the set owns the result, so a test can change the file
 * under a living set. Failures are compared by message, since the text tells an unknown locale, an
 * unloaded one and a damaged file apart.
 */
#include "ResourceTestFiles.h"
#include <game/TextGroup.h>
#include <game/TextGroupSet.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <support/TextGroupSetPacker.h>

#include <gtest/gtest.h>
#include <support/ThrownMessage.h>

#include <string>

using fixture::ResourceBytes;
using fixture::ResourcePacker;
using fixture::Strings;
using fixture::TextGroupSetPacker;
using game::TextGroup;
using game::TextGroupSet;

namespace
{

std::string text(TextGroup* group, const char* id) { return group->get(id).c_str(); }

const Strings CODES = {"en", "fi"};
const Strings IDS = {"START", "QUIT"};
// Rows follow the order of CODES and columns the order of IDS, so TEXTS[1][0] is the Finnish text
// of START. Its letters outside ASCII also check that UTF-8 bytes come through unchanged.
const std::vector<Strings> TEXTS = {{"Start", "Quit"}, {"Käynnistä", "Lopeta"}};

} // namespace

TEST(TextGroupSetTest, loadsLocaleCodesAndTheTextsOfOneLocale)
{
	const std::string path = fixture::writeResourceFile("texts.dat", TextGroupSetPacker::file(CODES, IDS, TEXTS));
	lang::Ptr<TextGroupSet> set = new TextGroupSet(path.c_str());
	set->loadLocaleCodes();
	ASSERT_EQ(2, set->getLocaleCodes().size());
	EXPECT_STREQ("fi", set->getLocaleCodes()[1].c_str());

	TextGroup* fi = set->loadTextGroup("fi");
	ASSERT_NE(nullptr, fi);
	EXPECT_EQ("Käynnistä", text(fi, "START"));
	EXPECT_EQ("Lopeta", text(fi, "QUIT"));
	EXPECT_EQ(fi, set->getTextGroup("fi"));
	EXPECT_EQ(1, fi->referenceCount()); // the set holds the only reference
	// Loading "fi" must not load "en" along with it. Here it matters only that something is
	// thrown; missingAndUnknownLocalesHaveTheirOwnMessages checks the wording.
	EXPECT_NE("<no exception>", messageOf<lang::Exception>([&] { set->getTextGroup("en"); }));

	// Loading again reads the file anew and replaces the group.
	TextGroup* again = set->loadTextGroup("fi");
	// The set held the only reference to the earlier group, so the pointer fi may dangle from here
	// on and is not used again.
	EXPECT_EQ(again, set->getTextGroup("fi"));
	EXPECT_EQ("Lopeta", text(again, "QUIT"));
}

TEST(TextGroupSetTest, olderFormFindsEachLocaleThroughTheOffsetTable)
{
	const Strings codes = {"en", "fi", "sv"};
	const std::vector<Strings> texts = {{"Start", "Quit"}, {"Käynnistä", "Lopeta"}, {"Starta", "Avsluta"}};
	const std::string path = fixture::writeResourceFile("older.dat", TextGroupSetPacker::olderFile(codes, IDS, texts));
	TextGroupSet set(path.c_str());
	set.loadLocaleCodes();
	ASSERT_EQ(3, set.getLocaleCodes().size());
	EXPECT_STREQ("sv", set.getLocaleCodes()[2].c_str());

	// Going from the last locale to the first shows that each load finds its own place through the
	// table and does not depend on where the previous one stopped.
	for (int i = 2; i >= 0; --i)
	{
		TextGroup* group = set.loadTextGroup(codes[i].c_str());
		ASSERT_NE(nullptr, group) << codes[i];
		EXPECT_EQ(texts[i][0], text(group, "START"));
		EXPECT_EQ(texts[i][1], text(group, "QUIT"));
	}
}

TEST(TextGroupSetTest, allLoadsEveryLocaleAndAnswersTheFirst)
{
	const std::string path = fixture::writeResourceFile("texts.dat", TextGroupSetPacker::file(CODES, IDS, TEXTS));
	TextGroupSet set(path.c_str());
	set.loadLocaleCodes();
	// "ALL" is a reserved word here, not a locale code: it loads a group for each listed code and
	// answers that of the first, "en".
	TextGroup* first = set.loadTextGroup("ALL");
	ASSERT_NE(nullptr, first);
	EXPECT_EQ(first, set.getTextGroup("en"));
	EXPECT_EQ("Lopeta", text(set.getTextGroup("fi"), "QUIT"));

	// This drops the groups of all locales, so first must not be used after it.
	set.releaseTextGroup("ALL");
	EXPECT_NE("<no exception>", messageOf<lang::Exception>([&] { set.getTextGroup("en"); }));
	EXPECT_NE("<no exception>", messageOf<lang::Exception>([&] { set.getTextGroup("fi"); }));

	// Without locale codes "ALL" loads nothing.
	const std::string empty = fixture::writeResourceFile("empty.dat", ResourcePacker().container());
	TextGroupSet none(empty.c_str());
	// A container without a text chunk is not an error: it yields an empty list, and "ALL" then
	// answers null without throwing.
	none.loadLocaleCodes();
	EXPECT_EQ(0, none.getLocaleCodes().size());
	EXPECT_EQ(nullptr, none.loadTextGroup("ALL"));
}

TEST(TextGroupSetTest, missingAndUnknownLocalesHaveTheirOwnMessages)
{
	const std::string path = fixture::writeResourceFile("texts.dat", TextGroupSetPacker::file(CODES, IDS, TEXTS));
	TextGroupSet set(path.c_str());
	// The list of codes is what lets the set tell "fi", known but not loaded, from "de", which the
	// file does not have.
	set.loadLocaleCodes();

	set.releaseTextGroup("fi"); // listed but not loaded: nothing happens
	EXPECT_EQ("Trying to get TextGroup for language which is not loaded. Language: \"fi\"",
		messageOf<lang::Exception>([&] { set.getTextGroup("fi"); }));
	EXPECT_EQ("Trying to get TextGroup for language not present in data file. Language: \"de\"",
		messageOf<lang::Exception>([&] { set.getTextGroup("de"); }));
	EXPECT_EQ("Trying to load TextGroup for language not present in data file. Language: \"de\"",
		messageOf<lang::Exception>([&] { set.loadTextGroup("de"); }));
	EXPECT_EQ("Trying to release TextGroup for language not present in data file. Language: \"de\"",
		messageOf<lang::Exception>([&] { set.releaseTextGroup("de"); }));
}

TEST(TextGroupSetTest, anIdWithoutATextAnswersItself)
{
	TextGroup group;
	const lang::String& first = group.get("NO_SUCH_TEXT");
	EXPECT_STREQ("NO_SUCH_TEXT", first.c_str());
	// Comparing addresses shows that a missing id answers the same string object on a second call,
	// so the reference taken first still holds.
	EXPECT_EQ(&first, &group.get("NO_SUCH_TEXT"));
}

TEST(TextGroupSetTest, aLocalePastTheLastTextsLoadsNothing)
{
	// Two locales listed, texts for the first only.
	const std::string path = fixture::writeResourceFile("short.dat", TextGroupSetPacker::file(CODES, IDS, {TEXTS[0]}));
	TextGroupSet set(path.c_str());
	set.loadLocaleCodes();
	// The code "fi" is known, so this is not the "not present" error: the walk reaches the end
	// without a second set of texts and answers null. The set stays usable, as loading "en" below
	// shows.
	EXPECT_EQ(nullptr, set.loadTextGroup("fi"));
	EXPECT_EQ("Trying to get TextGroup for language which is not loaded. Language: \"fi\"",
		messageOf<lang::Exception>([&] { set.getTextGroup("fi"); }));
	EXPECT_NE(nullptr, set.loadTextGroup("en"));
}

TEST(TextGroupSetTest, textsBeforeAnyTextIdsAreAnError)
{
	typedef TextGroupSetPacker P;
	// Texts are matched to ids by position, so the ids must come first. The second case has an ids
	// chunk with no entries, which counts as missing.
	const std::vector<std::vector<std::vector<unsigned char>>> cases = {
		{P::localeCodes(CODES), P::texts(TEXTS[0]), P::textIds(IDS)},
		{P::localeCodes(CODES), P::textIds({}), P::texts({})},
	};
	for (size_t i = 0; i < cases.size(); ++i)
	{
		const std::string path =
			fixture::writeResourceFile("nolids.dat", ResourcePacker().chunk("TEXT", P::textBody(cases[i])).container());
		TextGroupSet set(path.c_str());
		// This stays outside the check below because reading the codes must succeed for these
		// files; only loading the texts reports the problem.
		set.loadLocaleCodes();
		EXPECT_EQ("Missing LIDS chunk before TXGP chunk in file " + path, messageOf<io::IOException>([&] {
			set.loadTextGroup("en");
		})) << "case "
			<< i;
	}
}

TEST(TextGroupSetTest, walkPassesForeignChunksOtherVersionsAndForeignSubChunks)
{
	typedef TextGroupSetPacker P;
	ResourceBytes foreignBody;
	foreignBody.int16(1).utf("not text");
	// Its only code is "xx", so reading this chunk by mistake would show up in the list of codes.
	const std::vector<unsigned char> version2 = P::textBody({P::localeCodes({"xx"})}, 2);
	// The texts of "fi" are the second texts sub-chunk, not the next sub-chunk after those of
	// "en": the NOTE between them must be skipped without being counted as a locale.
	const std::vector<unsigned char> body = P::textBody({P::localeCodes(CODES), P::subChunk("NOTE", foreignBody),
		P::textIds(IDS), P::texts(TEXTS[0]), P::subChunk("NOTE", foreignBody), P::texts(TEXTS[1])});
	ResourcePacker packer;
	packer.chunk("SPRT", foreignBody.bytes).chunk("TEXT", version2).chunk("TEXT", body);
	// Text files compare the length as a signed number: only the top bit set passes.
	const std::string path = fixture::writeResourceFile("walk.dat", packer.container(0x80000000LL));
	TextGroupSet set(path.c_str());
	set.loadLocaleCodes();
	ASSERT_EQ(2, set.getLocaleCodes().size());
	TextGroup* fi = set.loadTextGroup("fi");
	ASSERT_NE(nullptr, fi);
	EXPECT_EQ("Lopeta", text(fi, "QUIT"));
}

TEST(TextGroupSetTest, malformedFilesNameTheFile)
{
	typedef TextGroupSetPacker P;
	ResourceBytes negativeCount;
	negativeCount.tag("LIDS").int32(2).int16(-1);
	ResourceBytes negativeSize;
	// A sub-chunk's size leaves out its 8 byte header, 4 for the tag and 4 for the size. Adding -8
	// after reading the header would lead back to the same tag, and the walk would never end.
	negativeSize.tag("NOTE").int32(-8);
	ResourceBytes negativeOffset; // older form: one locale whose offset entry points backwards
	negativeOffset.int8(1).int32(5).int8(1).utf("en").int16(1).utf("START").int32(-6).utf("Start");
	const std::vector<std::vector<unsigned char>> cases = {
		ResourcePacker().chunk("TEXT", P::textBody(CODES, IDS, TEXTS)).container(1000),
		ResourcePacker().chunk("TEXT", P::textBody({P::localeCodes(CODES), negativeCount.bytes})).container(),
		ResourcePacker().chunk("TEXT", P::textBody({P::localeCodes(CODES), negativeSize.bytes})).container(),
		negativeOffset.bytes,
	};
	for (size_t i = 0; i < cases.size(); ++i)
	{
		const std::string path = fixture::writeResourceFile("bad.dat", cases[i]);
		TextGroupSet set(path.c_str());
		// Both calls share one check because the damage may be noticed while reading the codes or
		// only while loading the texts; the message must be the same.
		const std::string message = messageOf<io::IOException>([&] {
			set.loadLocaleCodes();
			set.loadTextGroup("en");
		});
		EXPECT_EQ("Malformed MOPT file: " + path, message) << "case " << i;
	}
}

TEST(TextGroupSetTest, everyTruncationFailsCleanlyAndKeepsTheLoadedGroup)
{
	const std::vector<std::vector<unsigned char>> files = {
		TextGroupSetPacker::file(CODES, IDS, TEXTS),
		TextGroupSetPacker::olderFile(CODES, IDS, TEXTS),
	};
	for (const std::vector<unsigned char>& whole : files)
	{
		const std::string path = fixture::writeResourceFile("cut.dat", whole);
		TextGroupSet set(path.c_str());
		set.loadLocaleCodes();
		// "fi" is the last locale, so even a cut of one byte takes away part of what it needs.
		// With "en", a cut inside the Finnish texts could leave a complete group to load.
		ASSERT_NE(nullptr, set.loadTextGroup("fi"));
		for (size_t n = 0; n < whole.size(); ++n)
		{
			// The set keeps the path and reads the file again on each call, so overwriting it here
			// is enough. The lengths run from an empty file to one byte short of the whole.
			ResourcePacker::writeFile(path, std::vector<unsigned char>(whole.begin(), whole.begin() + n));
			// Either an io::IOException or nothing loaded; never a crash or another exception.
			try
			{
				TextGroup* group = set.loadTextGroup("fi");
				EXPECT_EQ(nullptr, group) << "cut at " << n;
			}
			catch (const io::IOException&)
			{
			}
			// A failed load must leave the earlier group in place, neither removed nor replaced by
			// null. ASSERT stops at the first cut that breaks this, before later cuts run on a
			// spoilt set.
			ASSERT_EQ("Lopeta", text(set.getTextGroup("fi"), "QUIT")) << "cut at " << n;
			try
			{
				set.loadLocaleCodes();
			}
			catch (const io::IOException&)
			{
			}
			// A cut behind the codes may let them be read again, an earlier one throws; either way
			// there must be two, so a failed read neither empties the list nor adds to it.
			ASSERT_EQ(2, set.getLocaleCodes().size()) << "cut at " << n;
		}
	}
}
