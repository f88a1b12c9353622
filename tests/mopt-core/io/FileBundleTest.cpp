/*
 * Checks the index that maps file names to a byte range inside a larger bundle file. An index is a
 * flat run of tokens, taken four at a time as bundle, name, offset and size, with the base folder
 * put before both names. The cases write index text to a scratch folder, parse it and query the
 * result. The last one installs a bundle in the static slot of the file stream and reads an
 * indexed file through it.
 */
#include "IoTestSupport.h"
#include <io/DataCorruptedException.h>
#include <io/FileBundle.h>
#include <io/FileInputStream.h>
#include <lang/Exception.h>
#include <lang/Ptr.h>
#include <support/ShownFileName.h>

using io::FileBundle;
using iotest::str;

namespace
{

class FileBundleTest : public ::testing::Test
{
protected:
	void SetUp() override { dir = scratch.path(); }

	/** Writes the index text and parses it with base folder "base". */
	void parse(FileBundle& bundle, const std::string& text)
	{
		const std::string index = dir + "/bundleIndex.idx";
		iotest::writeFile(index, text);
		bundle.parseIndex(index.c_str(), "base");
	}

	std::string parseError(const std::string& text)
	{
		FileBundle bundle;
		return iotest::messageOf<io::DataCorruptedException>([&] { parse(bundle, text); });
	}

	fixture::ScratchFolder scratch{"io"};
	std::string dir;
};

} // namespace

TEST_F(FileBundleTest, SeparatorsInAnyLayoutGiveTheSameEntries)
{
	// Commas and line breaks are equal separators and a run of them counts as one, so a record may
	// span lines and empty tokens vanish.
	const char* layouts[] = {
		"b1.bin,img/a.png,10,20\nb2.bin,snd/x.wav,0,7",
		",b1.bin,img/a.png,10,20\n\n\nb2.bin,snd/x.wav,0,7\n",
		"b1.bin\nimg/a.png\n10\n20\nb2.bin\nsnd/x.wav\n0\n7\n",
		"b1.bin,img/a.png,,10,20,b2.bin,,snd/x.wav,0,7,,",
	};
	for (const char* text : layouts)
	{
		FileBundle bundle;
		parse(bundle, text);
		ASSERT_TRUE(bundle.containsFile("base/img/a.png")) << text;
		EXPECT_EQ(str(bundle.getBundle("base/img/a.png")), "base/b1.bin");
		EXPECT_EQ(bundle.getOffset("base/img/a.png"), 10);
		EXPECT_EQ(bundle.getSize("base/img/a.png"), 20);
		EXPECT_EQ(str(bundle.getBundle("base/snd/x.wav")), "base/b2.bin");
		EXPECT_EQ(bundle.getSize("base/snd/x.wav"), 7);
		// Keys include the base folder, so the bare name from the index is not found.
		EXPECT_FALSE(bundle.containsFile("img/a.png"));
	}
}

TEST_F(FileBundleTest, TokensKeepBlanksAndCarriageReturns)
{
	FileBundle bundle;
	// Spaces and carriage returns are not separators, so an index with CRLF line ends keeps "\r"
	// in its names. Numbers are read up to the first character that does not fit: "5\r" gives 5,
	// "12xyz" gives 12 and "abc" gives 0.
	parse(bundle, "b.bin,name\r,5\r\n6\r\nb.bin, spaced.txt,abc,12xyz\n");
	EXPECT_FALSE(bundle.containsFile("base/name"));
	ASSERT_TRUE(bundle.containsFile("base/name\r"));
	EXPECT_EQ(bundle.getOffset("base/name\r"), 5);
	EXPECT_EQ(bundle.getSize("base/name\r"), 6);
	ASSERT_TRUE(bundle.containsFile("base/ spaced.txt"));
	EXPECT_EQ(bundle.getOffset("base/ spaced.txt"), 0);
	EXPECT_EQ(bundle.getSize("base/ spaced.txt"), 12);
}

TEST_F(FileBundleTest, KeysAreNormalisedLookupsAreNot)
{
	FileBundle bundle;
	// Both names become "base/img/a.png" when stored. A lookup compares its text as given, so a
	// caller must pass the normalised form.
	parse(bundle, "packs\\b.bin,./img/./a.png,1,2\nb.bin,img/a.png,3,4");
	// The second record replaces the first one's descriptor.
	EXPECT_EQ(bundle.getOffset("base/img/a.png"), 3);
	EXPECT_EQ(str(bundle.getBundle("base/img/a.png")), "base/b.bin");
	EXPECT_FALSE(bundle.containsFile("base/./img/a.png"));
}

TEST_F(FileBundleTest, TheBaseFolderIsTakenAsItIsNamed)
{
	// The data folder is the user's: "ap..x" and "dot." are names there, never steps.
	for (const char* base : {"games/ap..x/", "games/dot./"})
	{
		FileBundle bundle;
		const std::string index = dir + "/bundleIndex.idx";
		iotest::writeFile(index, "b.bin,img/./a.png,3,4");
		bundle.parseIndex(index.c_str(), base);
		// The "." step inside the indexed name is removed, while the dots in the base folder stay.
		// The base already ends in a slash and no second one is added.
		EXPECT_EQ(bundle.getOffset((std::string(base) + "img/a.png").c_str()), 3) << base;
		EXPECT_EQ(str(bundle.getBundle((std::string(base) + "img/a.png").c_str())), std::string(base) + "b.bin");
	}
}

TEST_F(FileBundleTest, CorruptIndexes)
{
	// An index fails when it has no tokens at all, when the last record lacks some of its four
	// tokens, or when an offset or size is negative.
	const char* corrupt[] = {"", ",\n,,\n", "b.bin,a,1", "b.bin,a,1,2,c.bin", "b.bin,a,-1,2", "b.bin,a,1,-2"};
	for (const char* text : corrupt)
		EXPECT_EQ(parseError(text), "FileBundle corrupted") << text;

	// Records completed before the failure stay.
	FileBundle bundle;
	// Records are added as they are parsed and a failure does not undo them, so a caller that
	// catches the exception holds a partly filled bundle.
	EXPECT_THROW(parse(bundle, "b.bin,a,1,2\nb.bin,c,3"), io::DataCorruptedException);
	EXPECT_TRUE(bundle.containsFile("base/a"));
}

TEST_F(FileBundleTest, MissingIndexAndUnlistedNames)
{
	FileBundle bundle;
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { bundle.parseIndex((dir + "/none.idx").c_str(), ""); }),
		"Failed to open " + shownFileName(dir + "/none.idx"));
	EXPECT_FALSE(bundle.containsFile("x"));
	EXPECT_EQ(iotest::messageOf<lang::Exception>([&] { bundle.getBundle("x"); }), "File not found in bundle");
	EXPECT_EQ(iotest::messageOf<lang::Exception>([&] { bundle.getOffset("x"); }), "File not found in bundle");
	EXPECT_EQ(iotest::messageOf<lang::Exception>([&] { bundle.getSize("x"); }), "File not found in bundle");
}

TEST_F(FileBundleTest, IndexedFileOpensAsAWindow)
{
	iotest::writeFile(dir + "/pack.bin", "headerHELLOtrailer");
	// Offset 6 skips "header" and size 5 ends before "trailer". No greeting.txt exists on disk, so
	// the bytes can only come from the bundle.
	iotest::writeFile(dir + "/bundleIndex.idx", "pack.bin,greeting.txt,6,5\n");
	lang::Ptr<FileBundle> bundle = new FileBundle;
	bundle->parseIndex((dir + "/bundleIndex.idx").c_str(), dir.c_str());
	// The slot is static and affects file streams opened later, so it is emptied again before the
	// result is checked.
	io::FileInputStream::sm_fileBundle = bundle;
	char buf[32];
	int got;
	{
		io::FileInputStream in((dir + "/greeting.txt").c_str());
		// The request is for 32 bytes, but the stream ends with its window, so 5 are returned
		// although the bundle file goes on.
		got = in.read(buf, sizeof(buf));
	}
	io::FileInputStream::sm_fileBundle = nullptr;
	EXPECT_EQ(std::string(buf, got), "HELLO");
}
