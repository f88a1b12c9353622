/*
 * Builds small 7z archives while the tests run and reads them back through ZipFileInputStream in
 * its 7zip mode, comparing the entries with the bytes that went in. The tests go from plain
 * extraction with several coders, through solid blocks, names and folder records, to archives that
 * are cut short, damaged or fail while being read. The archive string and the stream over it are
 * declared before the reader and so outlive it. The last test calls the seek and read callbacks
 * directly.
 */
#include "ArchiveFixtures.h"

#include <io/ZipEntryInputStream.h>
#include <io/ZipFile7Zip.h>
#include <io/ZipFileInputStream.h>

#include <gtest/gtest.h>
#include <memory>

using namespace archivetest;
using io::ZipFileInputStream;

class SevenZip : public ArchiveTest
{
};

TEST_F(SevenZip, EachCoderGivesTheFileBackWithItsSize)
{
	const std::string text = "print('hello')\n" + noise(3000, 1) + std::string(5000, 'a');
	maker.file("game.lua", text);
	// The reader is told only that the archive is 7zip, so it has to find the coder, and the
	// filter in the last case, from the archive itself.
	for (const char* method : {"-m0=LZMA", "-m0=LZMA2", "-m0=PPMd", "-m0=Copy", "-mf=BCJ -m0=LZMA"})
	{
		SCOPED_TRACE(method);
		const std::string archive = maker.make7z(method, "game.lua");
		// Stops here if no archive was made, so that the reader is not blamed for it.
		ASSERT_FALSE(archive.empty());
		io::ByteArrayInputStream in(archive.data(), int(archive.size()));
		ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP);
		EXPECT_EQ(entryName(zip, 0), "game.lua");
		// The caller owns the entry stream, hence the unique_ptr.
		std::unique_ptr<io::ZipEntryInputStream> entry(zip.getEntryStream(0));
		EXPECT_EQ(entry->available(), int(text.size()));
		// The name is that of the stream the archive was read from, not that of the entry.
		EXPECT_STREQ(entry->toString().c_str(), "ByteArrayInputStream");
		EXPECT_EQ(readAll(*entry), text);
		EXPECT_EQ(messageOf([&] { zip.getEntryName(1); }), "Entry index out of bounds! (index: 1, size: 1)");
	}
}

TEST_F(SevenZip, EntryStreamSurvivesTheReaderAndSeeksLikeAByteArray)
{
	maker.file("a.txt", "0123456789");
	const std::string archive = maker.make7z("", "a.txt");
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	// Declared outside the block so that it outlives the reader: its bytes must not lie in memory
	// that goes with the reader.
	std::unique_ptr<io::ZipEntryInputStream> entry;
	{
		ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP);
		entry.reset(zip.getEntryStream(0));
	}
	EXPECT_EQ(entry->skip(3), 3);
	// Counted from the end of 10 bytes, -2 lands on 8, whatever the skip did before.
	EXPECT_TRUE(entry->seek(-2, io::InputStream::SEEKMODE_END));
	EXPECT_EQ(readAll(*entry), "89");
}

TEST_F(SevenZip, SolidBlockFilesComeOutInAnyOrder)
{
	const std::string one = noise(20000, 2), two = noise(30000, 3);
	maker.file("one.bin", one);
	maker.file("two.bin", two);
	// With -ms=on both files are packed as one block, so "two.bin" can only be reached by decoding
	// past the 20000 bytes of "one.bin". Reading 1, 0 and then 1 again shows that no extraction
	// depends on where the one before it ended.
	const std::string archive = maker.make7z("-ms=on -m0=LZMA2", "one.bin two.bin");
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP);
	EXPECT_EQ(entryName(zip, 0), "one.bin");
	EXPECT_EQ(entryName(zip, 1), "two.bin");
	EXPECT_EQ(entryBytes(zip, 1), two);
	EXPECT_EQ(entryBytes(zip, 0), one);
	EXPECT_EQ(entryBytes(zip, 1), two);
}

TEST_F(SevenZip, NamesOutsideAsciiComeOutAsUtf8)
{
	// The literal is split because "e" is a hex digit and would otherwise be read as part of the
	// escape before it.
	const std::string shortName = "1-gr\xC3\xBC\xC3\x9F"
								  "e";
	const std::string longName = "2-gr\xC3\xBC\xC3\x9F"
								 "e-\xD0\xB4\xD0\xB0\xD0\xBD\xD0\xBD\xD1\x8B\xD0\xB5-with-a-longer-tail";
	maker.file(shortName, "a");
	maker.file(longName, "b");
	maker.file("3", "c");
	const std::string archive =
		maker.make7z("", fixture::shellQuoted(shortName) + " " + fixture::shellQuoted(longName) + " 3");
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP);
	// Names of growing and then shorter length share the name buffer.
	EXPECT_EQ(entryName(zip, 0), shortName);
	EXPECT_EQ(entryName(zip, 1), longName);
	EXPECT_EQ(entryName(zip, 2), "3");
	EXPECT_EQ(entryBytes(zip, 1), "b");
}

TEST_F(SevenZip, DirectoryRecordsDoNotShiftNamesAgainstContents)
{
	// The archive also holds records for the folders "d" and "d/sub", and the empty file has no
	// packed data. If either were counted wrongly, later names would meet the contents of other
	// files.
	maker.file("d/sub/deep.txt", "deep");
	maker.file("d/mid.txt", "mid");
	maker.file("empty.txt", "");
	maker.file("top.txt", "top");
	const std::string archive = maker.make7z("", "d empty.txt top.txt");
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP);
	int count = 0;
	for (int i = 0; i < 4; ++i)
	{
		const std::string n = entryName(zip, i);
		// Contents are looked up by name, so no order of entries is assumed. An unknown name
		// expects "?", which is no file's content, and so fails.
		const std::string expected = n == "d/sub/deep.txt" ? "deep"
			: n == "d/mid.txt"                             ? "mid"
			: n == "top.txt"                               ? "top"
			: n == "empty.txt"                             ? ""
														   : "?";
		EXPECT_EQ(entryBytes(zip, i), expected) << n;
		++count;
	}
	EXPECT_EQ(count, 4);
	EXPECT_EQ(messageOf([&] { zip.getEntryStream(4); }), "Entry index out of bounds! (index: 4, size: 4)");
}

TEST_F(SevenZip, ArchiveOfOnlyAFolderHasNoEntries)
{
	maker.folder("e");
	const std::string archive = maker.make7z("", "e");
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP);
	// A folder record is not an entry, so the size is 0 and even index 0 is out of bounds.
	// Negative indexes get the same message.
	EXPECT_EQ(messageOf([&] { zip.getEntryName(0); }), "Entry index out of bounds! (index: 0, size: 0)");
	EXPECT_EQ(messageOf([&] { zip.getEntryStream(0); }), "Entry index out of bounds! (index: 0, size: 0)");
	EXPECT_EQ(messageOf([&] { zip.getEntryStream(-1); }), "Entry index out of bounds! (index: -1, size: 0)");
}

TEST_F(SevenZip, BadArchivesAreRefusedWithTheDecodersCode)
{
	maker.file("a.bin", noise(5000, 4));
	const std::string good = maker.make7z("-m0=LZMA", "a.bin");
	// The cut below subtracts 40 from the size, which would wrap around for an empty archive.
	ASSERT_GT(good.size(), 100u);
	std::string damagedStart = good;
	// The start header begins at byte 12, after 6 bytes of signature, 2 of version and 4 of CRC.
	damagedStart[12] ^= 0x55; // the start header's CRC no longer matches
	struct Case
	{
		const char* what;
		std::string bytes;
		int code;
	};
	// The codes are those of the LZMA SDK: 17 for no archive, 6 for input that ends too early and
	// 3 for a wrong CRC.
	const Case cases[] = {
		{"not an archive", "PK\3\4 this is something else entirely", 17},
		{"empty stream", "", 17},
		{"cut short", good.substr(0, good.size() - 40), 6},
		{"damaged start header", damagedStart, 3},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		io::ByteArrayInputStream in(c.bytes.data(), int(c.bytes.size()));
		EXPECT_EQ(messageOf([&] { ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP); }),
			"Error opening 7zip file. Error " + std::to_string(c.code));
	}
}

TEST_F(SevenZip, AStreamThatFailsBecomesTheReadErrorCode)
{
	maker.file("a.bin", noise(100, 5));
	const std::string archive = maker.make7z("", "a.bin");
	// The stream's own failure does not reach the caller as it is. It comes out as 8, the SDK's
	// SZ_ERROR_READ, within the usual message.
	FailingInputStream in(archive, 10);
	EXPECT_EQ(messageOf([&] { ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP); }),
		"Error opening 7zip file. Error 8");
}

TEST_F(SevenZip, DamagedDataThrowsOnEveryExtraction)
{
	const std::string text = noise(4000, 6);
	maker.file("a.bin", text);
	for (const char* method : {"-m0=Copy", "-m0=LZMA", "-m0=LZMA2"})
	{
		SCOPED_TRACE(method);
		std::string archive = maker.make7z(method, "a.bin");
		archive[32 + 1000] ^= 0x20; // packed data starts right after the 32-byte signature header
		io::ByteArrayInputStream in(archive.data(), int(archive.size()));
		// Opening still succeeds, because the header checksums do not cover the packed data. The
		// damage shows only on extraction.
		ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_7ZIP);
		// The delete matters only if the extraction wrongly succeeds; the stream is then freed and
		// the message comparison fails.
		const std::string first = messageOf([&] { delete zip.getEntryStream(0); });
		// rfind with position 0 tests for a prefix. The code after it is left open, as it may
		// differ between the methods.
		EXPECT_EQ(first.rfind("Error extracting \"a.bin\" from archive. Error ", 0), 0u) << first;
		// The block that failed is not served again from the cache.
		EXPECT_EQ(messageOf([&] { delete zip.getEntryStream(0); }), first);
	}
}

TEST(SevenZipStreamFunctions, SeeksStayInsideTheArchive)
{
	const char bytes[10] = {0};
	io::ByteArrayInputStream in(bytes, 10);
	// The fields are filled by hand, and pos and size have to agree with the stream: it stands at
	// 0 and holds 10 bytes.
	io::MoptSeekInStream s;
	s.vt.Read = io::Read_MoptFile;
	s.vt.Seek = io::Seek_MoptFile;
	s.pos = 0;
	s.size = 10;
	s.in = &in;

	// This variable carries the offset in and the new absolute position out, so it must be set
	// again before a further call. From 10, an offset of -4 gives 6.
	Int64 pos = 0;
	EXPECT_EQ(io::Seek_MoptFile(&s.vt, &pos, SZ_SEEK_END), SZ_OK);
	EXPECT_EQ(pos, 10);
	EXPECT_EQ(in.available(), 0);
	pos = -4;
	EXPECT_EQ(io::Seek_MoptFile(&s.vt, &pos, SZ_SEEK_CUR), SZ_OK);
	EXPECT_EQ(pos, 6);
	EXPECT_EQ(in.available(), 4);

	for (ESzSeek origin : {SZ_SEEK_SET, SZ_SEEK_CUR, SZ_SEEK_END})
	{
		// From position 6 of 10, both -11 and 11 leave the range 0 to 10 for all three origins,
		// for example 6 - 11 = -5 and 10 - 11 = -1. The last offset, 2 to the power of 33, would
		// become 0 if cut to 32 bits and then pass as valid.
		for (Int64 offset : {Int64(-11), Int64(11), Int64(1) << 33})
		{
			pos = offset;
			EXPECT_EQ(io::Seek_MoptFile(&s.vt, &pos, origin), SZ_ERROR_READ) << origin << " " << offset;
		}
	}
	// None of the refused seeks may have moved the position.
	EXPECT_EQ(s.pos, 6);

	char buf[8];
	// The size carries the room in the buffer in and the bytes read out: 8 are asked for and 4 are
	// left.
	size_t size = sizeof(buf);
	EXPECT_EQ(io::Read_MoptFile(&s.vt, buf, &size), SZ_OK);
	EXPECT_EQ(size, 4u);
	EXPECT_EQ(s.pos, 10);
	// Set again because the read before replaced it with 4. At the end of the data the result is
	// SZ_OK with size 0, not an error.
	size = sizeof(buf);
	EXPECT_EQ(io::Read_MoptFile(&s.vt, buf, &size), SZ_OK);
	EXPECT_EQ(size, 0u);
}
