// Archives of the 7z writer read back by the engine's 7z reader, and accepted by Debian's 7zz.
#include "ToolTestSupport.h"
#include <tools/SevenZipWriter.h>
#include <io/ByteArrayInputStream.h>
#include <io/ZipEntryInputStream.h>
#include <io/ZipFileInputStream.h>
#include <support/ReadAll.h>
#include <support/ShellQuoted.h>
#include <memory>

namespace
{

using tooltest::ToolTest;

// Builds archives in memory, then reads them through the engine's zip stream or hands them to an
// external program. Entries go in as a list of name and bytes, and the position in that list picks
// the entry on the way back. Only the external check writes to the scratch folder.
typedef ToolTest SevenZipWriterTest;

// A read error passes through to the caller, which the damaged-archive test relies on.
std::string entryText(io::ZipFileInputStream& zip, int index)
{
	std::unique_ptr<io::ZipEntryInputStream> in(zip.getEntryStream(index));
	return readAll(*in);
}

std::string binary(size_t size)
{
	std::string s(size, '\0');
	// The fixed seed repeats the same bytes on each call. Unsigned overflow wraps: the first step
	// gives 0xCC6C5534, whose bits 16 to 23 make the byte 0x6C.
	unsigned seed = 7;
	for (char& c : s)
	{
		seed = seed * 1103515245u + 12345u;
		c = char(seed >> 16);
	}
	return s;
}

TEST_F(SevenZipWriterTest, EntriesReadBackInOrderWithTheirNames)
{
	const std::vector<tools::ArchiveEntry> entries = {
		{"gamelogic.lua", "function update(dt) end\n"},
		{"empty.lua", ""},
		{"grüße/über.bin", binary(70000)},
		{"last.lua", "x = 1"},
	};
	const std::string archive = tools::sevenZipArchive(entries);
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	io::ZipFileInputStream zip(in, io::ZipFileInputStream::FILEFORMAT_7ZIP);
	for (size_t i = 0; i < entries.size(); ++i)
	{
		SCOPED_TRACE(entries[i].name);
		EXPECT_STREQ(entries[i].name.c_str(), zip.getEntryName(int(i)).c_str());
		EXPECT_EQ(entries[i].bytes, entryText(zip, int(i)));
	}
	EXPECT_EQ(tools::sevenZipArchive(entries), archive);
}

TEST_F(SevenZipWriterTest, Debian7zzTestsTheArchiveClean)
{
	write("a.7z", tools::sevenZipArchive({{"one.lua", "a = 1\n"}, {"none", ""}, {"two.bin", binary(5000)}}));
	// A zero status needs 7zz to be found as well as to succeed, so a machine without it fails
	// here.
	EXPECT_EQ(0, std::system(("7zz t -bd -bso0 -bse0 -bsp0 " + fixture::shellQuoted(path("a.7z"))).c_str()));
}

TEST_F(SevenZipWriterTest, ADamagedArchiveFailsItsCheck)
{
	std::string archive = tools::sevenZipArchive({{"one.lua", "the text of the script"}});
	// The 7z start header takes 32 bytes, so index 40 is the text's ninth byte, a space (0x20)
	// that becomes 0.
	archive[40] ^= 0x20; // a byte of the stored entry: its CRC no longer matches
	io::ByteArrayInputStream in(archive.data(), int(archive.size()));
	io::ZipFileInputStream zip(in, io::ZipFileInputStream::FILEFORMAT_7ZIP);
	EXPECT_NE("<no exception>", messageOf([&] { entryText(zip, 0); }));
}

TEST_F(SevenZipWriterTest, ANameThatIsNotUtf8IsRefused)
{
	EXPECT_EQ("Archive entry name is not UTF-8: bad\xff", messageOf([] {
		tools::sevenZipArchive({{"bad\xff", "x"}});
	}));
}

} // namespace
