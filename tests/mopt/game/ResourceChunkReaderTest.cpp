/*
 * Checks how ResourceChunkReader gets through a chunked file: the container's magic and length,
 * the chunk headers, and the skipping of chunks it is not asked for. The walk helper writes bytes
 * to a scratch file, opens it and turns the outcome into one string, so a table of files can be
 * compared with expected strings. The sub-chunk test leaves out openContainer because its file
 * starts straight at a chunk header.
 */
#include "ResourceTestFiles.h"
#include <game/ResourceChunkReader.h>
#include <io/IOException.h>
#include <gtest/gtest.h>
#include <support/ShownFileName.h>
#include <string>
#include <vector>

namespace
{

using fixture::ResourceBytes;
using fixture::ResourcePacker;
typedef std::vector<unsigned char> Bytes;

/** A chunk body of the given version holding one int16 marker. */
Bytes body(int version, int marker) { return ResourceBytes().int16(version).int16(marker).bytes; }

/**
 * Walks the file for "SPRT" chunks and reads one marker from each, as a reader of that kind
 * would. Answers the markers seen, or the message of the exception that ended the walk.
 */
std::string walk(
	const Bytes& file, game::ResourceChunkReader::LengthCheck check = game::ResourceChunkReader::LENGTH_UNSIGNED)
{
	const std::string path = fixture::writeResourceFile("walk.res", file);
	std::string seen;
	try
	{
		game::ResourceChunkReader reader(path.c_str());
		// Without the magic openContainer answers false and the stream is back at byte 0, so this
		// int includes the bytes tested for the magic.
		if (!reader.openContainer(check))
			return "older form, first int " + std::to_string(reader.in().readInt());
		// nextChunk has already consumed the version when it answers true: of body(1, 5) only the
		// 5 is left to read.
		while (reader.nextChunk(game::ResourceChunkReader::tag("SPRT")))
			seen += std::to_string(reader.in().readShort()) + ";";
		return seen;
	}
	catch (const io::IOException& e)
	{
		std::string message = e.getMessage().format().c_str();
		const size_t at = message.find(path);
		// The scratch path depends on the test and the environment, so a fixed word takes its
		// place in the expected strings.
		if (at != std::string::npos)
			message.replace(at, path.size(), "<file>");
		return seen + message;
	}
}

TEST(ResourceChunkReaderTest, WalksTheChunksOfItsTag)
{
	struct Case
	{
		const char* what;
		Bytes file;
		std::string expected;
	};
	// A number given to container() replaces the true length, and a third argument of chunk() the
	// true size. A chunk with body(1, 5) takes 4 + 4 + 4 = 12 bytes, so a length of 13 claims one
	// too many. The version 2 body ends in the SPRT tag itself, which would pass for a header if
	// the skip stopped short.
	const Case cases[] = {
		{"only the header", ResourcePacker().container(), ""},
		{"one chunk", ResourcePacker().chunk("SPRT", body(1, 5)).container(), "5;"},
		{"chunks in file order", ResourcePacker().chunk("SPRT", body(1, 5)).chunk("SPRT", body(1, 6)).container(),
			"5;6;"},
		{"foreign chunk skipped by its size",
			ResourcePacker().chunk("FONT", Bytes(7, 0xee)).chunk("SPRT", body(1, 5)).container(), "5;"},
		{"version 2 skipped whole, version 1 after it read",
			ResourcePacker()
				.chunk("SPRT", ResourceBytes().int16(2).int16(9).int32(0x53505254).bytes)
				.chunk("SPRT", body(1, 5))
				.container(),
			"5;"},
		{"walk goes on after the last field read, not by the size",
			ResourcePacker().chunk("SPRT", body(1, 5), 100).chunk("SPRT", body(1, 6)).container(4), "5;6;"},
		{"length smaller than the data", ResourcePacker().chunk("SPRT", body(1, 5)).container(0), "5;"},
		{"foreign chunk reaching past the end ends the walk",
			ResourcePacker().chunk("SPRT", body(1, 5)).chunk("COMP", Bytes(3, 0), 1000).container(0), "5;"},
		{"length beyond the data", ResourcePacker().chunk("SPRT", body(1, 5)).container(13),
			"Malformed MOPT file: <file>"},
		{"length with the top bit set", ResourcePacker().container(0x80000000LL), "Malformed MOPT file: <file>"},
		{"negative chunk size", ResourcePacker().chunk("TEXT", Bytes(), -8).container(0),
			"Malformed MOPT file: <file>"},
		{"own chunk of another version shorter than its version field",
			ResourcePacker().chunk("SPRT", ResourceBytes().int16(3).bytes, 1).container(0),
			"Malformed MOPT file: <file>"},
		{"data ends inside a chunk header",
			ResourcePacker().raw(ResourceBytes().tag("SPRT").int16(0).bytes).container(0),
			"Unexpected end of file in ByteArrayInputStream."},
		{"data ends inside a body", ResourcePacker().chunk("SPRT", ResourceBytes().int16(1).int8(0).bytes).container(),
			"Unexpected end of file in ByteArrayInputStream."},
		{"file shorter than the magic", Bytes{'M', 'O', 'P'}, "Unexpected end of file in ByteArrayInputStream."},
		{"empty file", Bytes(), "Unexpected end of file in ByteArrayInputStream."},
		{"magic without a length", Bytes{'M', 'O', 'P', 'T', 0}, "Unexpected end of file in ByteArrayInputStream."},
		{"no magic: older form from byte 0", ResourceBytes().int32(0x01020304).bytes, "older form, first int 16909060"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.expected, walk(c.file)) << c.what;
}

TEST(ResourceChunkReaderTest, SignedLengthCheckLetsANegativeLengthPass)
{
	// Read as a signed int this length is -2147483648, which is not greater than the bytes left;
	// unsigned it is 2147483648 and far too large.
	const Bytes topBit = ResourcePacker().chunk("SPRT", body(1, 5)).container(0x80000000LL);
	EXPECT_EQ("Malformed MOPT file: <file>", walk(topBit, game::ResourceChunkReader::LENGTH_UNSIGNED));
	EXPECT_EQ("5;", walk(topBit, game::ResourceChunkReader::LENGTH_SIGNED));
	// Nothing follows the length here, so a claim of 1 byte fails the signed check too.
	EXPECT_EQ(
		"Malformed MOPT file: <file>", walk(ResourcePacker().container(1), game::ResourceChunkReader::LENGTH_SIGNED));
}

TEST(ResourceChunkReaderTest, SubChunkStepsReadHeadersAndSkipBodies)
{
	const std::string path = fixture::writeResourceFile(
		"sub.res", ResourceBytes().tag("LDAT").int32(2).int16(77).tag("LIDS").int32(50).int16(1).bytes);
	game::ResourceChunkReader reader(path.c_str());
	int tag = 0, size = 0;
	ASSERT_TRUE(reader.readChunkHeader(&tag, &size));
	EXPECT_EQ(game::ResourceChunkReader::tag("LDAT"), tag);
	EXPECT_EQ(2, size);
	reader.skipBody(size);
	ASSERT_TRUE(reader.readChunkHeader(&tag, &size));
	EXPECT_EQ(game::ResourceChunkReader::tag("LIDS"), tag);
	// LIDS claims 50 bytes but only 2 follow.
	reader.skipBody(size); // stops at the end
	EXPECT_EQ(0, reader.available());
	// With no byte left the answer is false, while a header cut off part way throws in the table
	// above.
	EXPECT_FALSE(reader.readChunkHeader(&tag, &size));
}

TEST(ResourceChunkReaderTest, MissingFileFailsToOpen)
{
	const std::string path = fixture::resourceTestFolder() + "/absent.res";
	try
	{
		game::ResourceChunkReader reader(path.c_str());
		// The constructor itself opens the file, so getting here means that it did not throw.
		FAIL();
	}
	catch (const io::IOException& e)
	{
		EXPECT_EQ("Failed to open " + shownFileName(path), e.getMessage().format().c_str());
	}
}

TEST(ResourceChunkReaderTest, TagIsTheFourCharactersFirstMostSignificant)
{
	EXPECT_EQ(0x4d4f5054, game::ResourceChunkReader::magic());
	EXPECT_EQ(0x53505254, game::ResourceChunkReader::tag("SPRT"));
}

} // namespace
