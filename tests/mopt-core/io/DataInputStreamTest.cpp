/*
 * Checks the stream that decodes typed values from another stream's bytes: big-endian numbers,
 * length-prefixed strings and fixed-length text. Each case builds a byte-array stream from literal
 * bytes and reads through the data stream on top, so available() shows how much a call consumed.
 * Error messages carry the wrapped stream's name, not that of the decoder.
 */
#include "IoTestSupport.h"
#include <io/ByteArrayInputStream.h>
#include <io/DataInputStream.h>
#include <io/IOException.h>
#include <cstring>

using io::ByteArrayInputStream;
using io::DataInputStream;

namespace
{

/** A byte-array stream and a data stream over it, made from literal bytes. */
struct Bytes
{
	// The data stream takes the address of the byte stream, so the byte stream is declared first
	// and is built first.
	explicit Bytes(const std::string& bytes) : in(bytes.data(), (int)bytes.size()), data(&in) {}
	ByteArrayInputStream in;
	DataInputStream data;
};

} // namespace

TEST(DataInputStreamTest, ReadsBigEndianValues)
{
	// The length is given because the bytes contain zeros, which would otherwise end the string: 2
	// + 4 + 4 + 8 and four single bytes make 22.
	Bytes b(std::string("\xFF\xFE"
						"\x00\x00\x01\x00"
						"\x3F\x80\x00\x00"
						"\x3F\xF0\x00\x00\x00\x00\x00\x00"
						"\xFF"
						"\xFF"
						"\x02"
						"\x00",
		22));
	EXPECT_EQ(b.data.readShort(), -2);
	EXPECT_EQ(b.data.readInt(), 256);
	EXPECT_EQ(b.data.readFloat(), 1.0f);
	EXPECT_EQ(b.data.readDouble(), 1.0);
	// The same byte 0xFF is read twice: readByte gives it unsigned as 255, readChar signed as -1.
	EXPECT_EQ(b.data.readByte(), 255);
	EXPECT_EQ(b.data.readChar(), -1);
	// The byte is 2, so a boolean is true for more than just the value 1.
	EXPECT_TRUE(b.data.readBoolean());
	EXPECT_FALSE(b.data.readBoolean());
	EXPECT_EQ(b.data.available(), 0);
}

TEST(DataInputStreamTest, ReadsUtfStrings)
{
	// The last literal is split after \x80 because the escape would otherwise take in the hex
	// digits b and c that follow.
	Bytes b(std::string("\x00\x00"
						"\x00\x03"
						"abc"
						"\x00\x04"
						"a\x80"
						"bc",
		13));
	EXPECT_EQ(iotest::str(b.data.readUTF()), "");
	EXPECT_EQ(b.data.available(), 11);
	EXPECT_EQ(iotest::str(b.data.readUTF()), "abc");
	EXPECT_EQ(iotest::str(b.data.readUTF()), "abc"); // a byte that is not UTF-8 is dropped
}

TEST(DataInputStreamTest, ReadsUtfIntoABuffer)
{
	const std::string ten = std::string("\x00\x0A", 2) + "0123456789";
	Bytes fits(ten);
	char buf[11];
	memset(buf, 'x', sizeof(buf));
	// Ten characters and the closing zero need exactly 11 bytes, so a buffer of 10 is refused
	// below.
	fits.data.readUTF(buf, 11);
	EXPECT_EQ(std::string(buf), "0123456789");

	Bytes tooSmall(ten);
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { tooSmall.data.readUTF(buf, 10); }),
		"Too small buffer (10) for UTF-8 data in ByteArrayInputStream.");
	EXPECT_EQ(tooSmall.data.available(), 10); // the length stays consumed
}

TEST(DataInputStreamTest, FailuresNameTheWrappedStream)
{
	// Lengths are signed 16-bit values: 0x8000 is -32768 and 0xFFFF is -1, and both are invalid
	// data. A length that is valid but larger than what remains counts as an unexpected end of
	// file.
	const struct
	{
		const char* name;
		std::string bytes;
		void (*read)(DataInputStream&);
		const char* message;
	} cases[] = {
		{"negative length", std::string("\x80\x00", 2), [](DataInputStream& d) { d.readUTF(); },
			"Invalid UTF-8 data in ByteArrayInputStream."},
		{"negative length into buffer", std::string("\xFF\xFF", 2),
			[](DataInputStream& d) {
				char b[4];
				d.readUTF(b, 4);
			},
			"Invalid UTF-8 data in ByteArrayInputStream."},
		{"length beyond the bytes",
			std::string("\x00\x05"
						"ab",
				4),
			[](DataInputStream& d) { d.readUTF(); }, "Unexpected end of file in ByteArrayInputStream."},
		{"int with 3 bytes left", std::string("\x01\x02\x03", 3), [](DataInputStream& d) { d.readInt(); },
			"Unexpected end of file in ByteArrayInputStream."},
		{"negative readFully", std::string("abc", 3),
			[](DataInputStream& d) {
				char b[4];
				d.readFully(b, -1);
			},
			"Unexpected end of file in ByteArrayInputStream."},
	};
	for (const auto& c : cases)
	{
		Bytes b(c.bytes);
		EXPECT_EQ(iotest::messageOf<io::IOException>([&] { c.read(b.data); }), c.message) << c.name;
	}
}

TEST(DataInputStreamTest, ReadCharsInChunks)
{
	std::string letters;
	for (int i = 0; i < 600; ++i)
		letters += (char)('a' + i % 26);
	// 600 characters take three chunks, of 249, 249 and 102, and must join without a gap.
	Bytes b(letters);
	EXPECT_EQ(iotest::str(b.data.readChars(600)), letters);
	EXPECT_EQ(iotest::str(b.data.readChars(0)), "");

	// A zero character ends the text of its chunk of 249 only.
	std::string withZero = std::string(10, 'x') + '\0' + std::string(300, 'y');
	Bytes z(withZero);
	// The 311 characters split into chunks of 249 and 62. The zero cuts the first to its 10 x's
	// and loses the 238 y's after it, while the second chunk gives all of its 62 y's.
	EXPECT_EQ(iotest::str(z.data.readChars((int)withZero.size())), std::string(10, 'x') + std::string(311 - 249, 'y'));
}

TEST(DataInputStreamTest, SeekRewindsTheWrappedStream)
{
	Bytes b(std::string("MOPT\x00\x01", 6));
	EXPECT_EQ(b.data.readInt(), 0x4D4F5054);
	// The data stream keeps no bytes back, so after the seek the same integer is read again and
	// the short that follows it is still in step.
	EXPECT_TRUE(b.data.seek(0, io::InputStream::SEEKMODE_BEGIN));
	EXPECT_EQ(b.data.readInt(), 0x4D4F5054);
	EXPECT_EQ(b.data.readShort(), 1);
	EXPECT_EQ(iotest::str(b.data.toString()), "ByteArrayInputStream");
}
