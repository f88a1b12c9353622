/*
 * Exercises ZipFileInputStream against real archives that the fixture's maker builds from small
 * files. Each test writes its files, packs them, wraps the archive bytes in an input stream and
 * opens that as a zip. Entries are then addressed by index and compared by name and content. The
 * later tests damage the bytes or the stream first and compare the text of the exception. The
 * archive string must outlive the streams reading from it.
 */
#include "ArchiveFixtures.h"

#include <io/ZipEntryInputStream.h>
#include <io/ZipFileInputStream.h>

#include <gtest/gtest.h>
#include <memory>

using namespace archivetest;
using io::ZipFileInputStream;

namespace
{

// Each byte goes through uint8_t first; a plain char of 0x80 or more could be negative and would
// spread sign bits over the higher bytes. Needs at + 3 to lie inside s.
uint32_t le32(const std::string& s, size_t at)
{
	return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 | uint32_t(uint8_t(s[at + 2])) << 16 |
		uint32_t(uint8_t(s[at + 3])) << 24;
}

// Counterpart of le32: the lowest byte goes first, so 0x01020304 is stored as 04 03 02 01. It
// overwrites four existing bytes and never lengthens s.
void setLe32(std::string& s, size_t at, uint32_t v)
{
	for (int i = 0; i < 4; ++i)
		s[at + i] = char(v >> (8 * i));
}

} // namespace

class Zip : public ArchiveTest
{
};

TEST_F(Zip, StoredAndDeflatedEntriesOfEverySize)
{
	// The contents are 0, 4096, 4097 and 75000 bytes long: nothing, a power of two, one byte past
	// it, and a long compressible run followed by noise.
	const std::string sizes[] = {"", noise(4096, 1), noise(4097, 2), std::string(70000, 'x') + noise(5000, 3)};
	maker.file("e0", sizes[0]);
	maker.file("e4096", sizes[1]);
	maker.file("e4097", sizes[2]);
	maker.file("big", sizes[3]);
	for (const char* level : {"-0", "-9"})
	{
		SCOPED_TRACE(level);
		// The order of names here fixes the entry indexes, so names[i] and sizes[i] below must
		// follow it.
		const std::string archive = maker.makeZip(level, "e0 e4096 e4097 big");
		ASSERT_FALSE(archive.empty());
		io::ByteArrayInputStream in(archive.data(), int(archive.size()));
		ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_ZIP);
		const char* names[] = {"e0", "e4096", "e4097", "big"};
		for (int i = 0; i < 4; ++i)
		{
			EXPECT_EQ(entryName(zip, i), names[i]);
			std::unique_ptr<io::ZipEntryInputStream> entry(zip.getEntryStream(i));
			EXPECT_EQ(entry->available(), int(sizes[i].size()));
			EXPECT_EQ(readAll(*entry), sizes[i]) << names[i];
		}
		EXPECT_EQ(messageOf([&] { zip.getEntryName(4); }), "Entry index out of bounds! (index: 4, size: 4)");
	}
}

TEST_F(Zip, DirectoryEntriesAreListedAndExtractEmpty)
{
	maker.file("a.txt", "alpha");
	maker.file("d/b.txt", "beta");
	const std::string archive = maker.makeZip("-r", "a.txt d");
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	// Declared outside the inner block so that the entry stream outlives the ZipFileInputStream it
	// came from; its bytes must still be readable afterwards.
	std::unique_ptr<io::ZipEntryInputStream> kept;
	{
		ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_ZIP);
		EXPECT_EQ(entryName(zip, 0), "a.txt");
		EXPECT_EQ(entryName(zip, 1), "d/");
		EXPECT_EQ(entryName(zip, 2), "d/b.txt");
		EXPECT_EQ(entryBytes(zip, 1), "");
		EXPECT_EQ(entryBytes(zip, 2), "beta");
		kept.reset(zip.getEntryStream(0));
	}
	EXPECT_STREQ(kept->toString().c_str(), "ByteArrayInputStream");
	EXPECT_EQ(readAll(*kept), "alpha");
}

TEST_F(Zip, LongNamesAreTakenWholeAndTerminated)
{
	// The name is 401 characters long. The short name after it would show leftovers if a name
	// buffer were reused without a new terminator.
	const std::string longName = std::string(200, 'a') + "/" + std::string(200, 'b');
	maker.file(longName, "long");
	maker.file("s", "short");
	const std::string archive = maker.makeZip("-D", fixture::shellQuoted(longName) + " s");
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_ZIP);
	EXPECT_EQ(entryName(zip, 0), longName);
	EXPECT_EQ(entryName(zip, 1), "s");
	EXPECT_EQ(entryBytes(zip, 0), "long");
}

TEST_F(Zip, BadArchivesAreRefused)
{
	maker.file("a.bin", noise(3000, 4));
	const std::string good = maker.makeZip("-9", "a.bin");
	// The last case loses 10 bytes, which cuts into the 22-byte record that ends a zip archive, so
	// the directory cannot be located.
	const std::string cases[] = {"", "this is no archive at all, just text", good.substr(0, good.size() - 10)};
	for (const std::string& bytes : cases)
	{
		io::ByteArrayInputStream in(bytes.data(), int(bytes.size()));
		EXPECT_EQ(messageOf([&] { ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_ZIP); }),
			"Error opening 7zip file. Error 1");
	}
}

TEST_F(Zip, DamagedEntryDataThrowsInsteadOfGivingPartialBytes)
{
	const std::string text = noise(20000, 5);
	maker.file("a.bin", text);
	for (const char* level : {"-0", "-9"})
	{
		SCOPED_TRACE(level);
		std::string archive = maker.makeZip(level, "a.bin");
		// The name "a.bin" gives the 5, so the flipped bit sits 10000 bytes further on, about
		// halfway through 20000 bytes of noise that hardly compress.
		archive[30 + 5 + 10000] ^= 0x20; // inside the data, after the 30-byte local header and the name
		io::ByteArrayInputStream in(archive.data(), int(archive.size()));
		ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_ZIP);
		const std::string message = messageOf([&] { delete zip.getEntryStream(0); });
		// A result of 0 from rfind with start 0 means the message begins with this text; the error
		// number after the minus sign is left open.
		EXPECT_EQ(message.rfind("Error extracting \"a.bin\" from archive. Error -", 0), 0u) << message;
	}
}

TEST_F(Zip, ArchiveEndingInsideAHeaderRaisesError)
{
	maker.file("a.txt", "alpha");
	std::string archive = maker.makeZip("", "a.txt");
	// Point the entry's local header two bytes before the end of the archive.
	const size_t central = archive.find("PK\1\2");
	ASSERT_NE(central, std::string::npos);
	// Offset 42 of a central directory record holds the position of the local header. The
	// directory itself stays intact, so opening and listing still work, and the failure comes when
	// the entry is extracted.
	setLe32(archive, central + 42, uint32_t(archive.size() - 2));
	ASSERT_EQ(le32(archive, central + 42), archive.size() - 2);
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_ZIP);
	EXPECT_EQ(entryName(zip, 0), "a.txt");
	EXPECT_EQ(messageOf([&] { delete zip.getEntryStream(0); }), "Error");
}

TEST_F(Zip, AStreamExceptionPassesToTheCaller)
{
	maker.file("a.txt", "alpha");
	const std::string archive = maker.makeZip("", "a.txt");
	FailingInputStream in(archive, 0);
	// The stream's own message must arrive unchanged, not replaced by the "Error opening 7zip
	// file" text that bad archives give.
	EXPECT_EQ(messageOf([&] { ZipFileInputStream zip(in, ZipFileInputStream::FILEFORMAT_ZIP); }), "stream broke");
}
