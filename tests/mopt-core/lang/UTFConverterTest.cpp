/*
 * Checks conversion between String, whose bytes are UTF-8, and other encodings at two levels.
 * UTFConverter handles one code point at a time: decode and encode return success and report the
 * bytes used or written. The String constructor, getBytes and the UTF-16 helpers convert whole
 * texts and skip what cannot be converted. Expected bytes are written out by hand, so both
 * directions are tested on their own.
 */
#include <lang/String.h>
#include <lang/UTFConverter.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

using lang::String;
using lang::UTFConverter;

namespace
{

std::string bytes(const String& s) { return std::string(s.c_str(), static_cast<size_t>(s.length())); }

// Runs the converting constructor over the whole vector. An empty vector passes a size of 0 and a
// pointer that may be null.
String decodeAs(UTFConverter::EncodingType type, const std::vector<uint8_t>& data)
{
	return String(data.data(), static_cast<int>(data.size()), UTFConverter(type));
}

std::vector<uint8_t> encodeAs(const String& s, UTFConverter::EncodingType type)
{
	const UTFConverter conv(type);
	// The first call has no buffer and only returns the length needed; the second fills a vector
	// of exactly that size.
	std::vector<uint8_t> out(static_cast<size_t>(s.getBytes(nullptr, 0, conv)));
	s.getBytes(out.data(), static_cast<int>(out.size()), conv);
	return out;
}

// "aé€😀": 1-, 2-, 3- and 4-byte UTF-8 characters.
const char* const MIXED = "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80";

} // namespace

TEST(UTFConverterTest, DeviceOrderIsLittleEndian)
{
	// The encodings without a byte order are resolved in the constructor, so type() does not
	// return the value passed in. An explicit order is kept.
	EXPECT_EQ(UTFConverter::ENCODING_UTF16_LE, UTFConverter(UTFConverter::ENCODING_UTF16).type());
	EXPECT_EQ(UTFConverter::ENCODING_UTF32_LE, UTFConverter(UTFConverter::ENCODING_UTF32).type());
	EXPECT_EQ(UTFConverter::ENCODING_UTF16_BE, UTFConverter(UTFConverter::ENCODING_UTF16_BE).type());
}

TEST(UTFConverterTest, RoundTripsEveryEncoding)
{
	const struct
	{
		UTFConverter::EncodingType type;
		// The bytes of the MIXED characters. U+1F600 lies above 0xFFFF and becomes a pair in
		// UTF-16: less 0x10000 it is 0xF600, whose upper ten bits give 0xD83D and lower ten give
		// 0xDE00.
		std::vector<uint8_t> data;
	} cases[] = {
		{UTFConverter::ENCODING_UTF8, {'a', 0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0xF0, 0x9F, 0x98, 0x80}},
		{UTFConverter::ENCODING_UTF16_LE, {'a', 0, 0xE9, 0, 0xAC, 0x20, 0x3D, 0xD8, 0x00, 0xDE}},
		{UTFConverter::ENCODING_UTF16_BE, {0, 'a', 0, 0xE9, 0x20, 0xAC, 0xD8, 0x3D, 0xDE, 0x00}},
		{UTFConverter::ENCODING_UTF32_LE, {'a', 0, 0, 0, 0xE9, 0, 0, 0, 0xAC, 0x20, 0, 0, 0x00, 0xF6, 0x01, 0}},
		{UTFConverter::ENCODING_UTF32_BE, {0, 0, 0, 'a', 0, 0, 0, 0xE9, 0, 0, 0x20, 0xAC, 0, 0x01, 0xF6, 0x00}},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(MIXED, bytes(decodeAs(c.type, c.data))) << c.type;
		EXPECT_EQ(c.data, encodeAs(String(MIXED), c.type)) << c.type;
	}
}

TEST(UTFConverterTest, SingleByteDecodesAllButEncodesOnlyAscii)
{
	// The byte 0xE9 is read as code point 0xE9, which takes two bytes in UTF-8. In the other
	// direction characters beyond ASCII are left out, not replaced, so only the 'a' remains.
	EXPECT_EQ("A\xc3\xa9", bytes(decodeAs(UTFConverter::ENCODING_ASCII, {'A', 0xE9})));
	EXPECT_EQ((std::vector<uint8_t>{'a'}), encodeAs(String(MIXED), UTFConverter::ENCODING_ASCII));
}

TEST(UTFConverterTest, Utf8DecodingFailures)
{
	const UTFConverter utf8(UTFConverter::ENCODING_UTF8);
	const struct
	{
		std::vector<uint8_t> data;
		// A failed decode still uses one byte, even for a sequence cut short, so a caller can step
		// over it and try again at the next.
		int used;
	} cases[] = {
		{{0x80, 'a'}, 1}, // continuation byte as lead
		{{0xF8, 0x80, 0x80, 0x80, 0x80}, 1}, // five leading one bits
		{{0xE2, 0x82}, 1}, // truncated sequence
	};
	for (const auto& c : cases)
	{
		int used = -1;
		int cp = 0;
		EXPECT_FALSE(utf8.decode(c.data.data(), c.data.data() + c.data.size(), &used, &cp));
		EXPECT_EQ(c.used, used);
	}
	int used = -1;
	int cp = 0;
	const uint8_t none = 0;
	// Start equals end, so nothing can be used. A loop that advances by used must test for the end
	// itself.
	EXPECT_FALSE(utf8.decode(&none, &none, &used, &cp));
	EXPECT_EQ(0, used);

	// Continuation bits are not examined: 0xC3 0x29 still decodes as a 2-byte character.
	const uint8_t lax[] = {0xC3, 0x29};
	EXPECT_TRUE(utf8.decode(lax, lax + 2, &used, &cp));
	EXPECT_EQ(2, used);
	// The lead byte gives its low five bits, 3, and the second its low six, 0x29; together they
	// make 0xE9.
	EXPECT_EQ((0x3 << 6) | 0x29, cp);
}

TEST(UTFConverterTest, Utf16Surrogates)
{
	const UTFConverter le(UTFConverter::ENCODING_UTF16_LE);
	int used = -1;
	int cp = 0;
	const uint8_t loneHigh[] = {0x3D, 0xD8};
	// A high surrogate needs a second unit. Without one the decode fails but uses both bytes, so
	// the caller moves on by a whole unit.
	EXPECT_FALSE(le.decode(loneHigh, loneHigh + 2, &used, &cp));
	EXPECT_EQ(2, used);
	const uint8_t loneLow[] = {0x00, 0xDE};
	// A low surrogate on its own is not refused and comes out as its own value.
	EXPECT_TRUE(le.decode(loneLow, loneLow + 2, &used, &cp));
	EXPECT_EQ(0xDE00, cp);
	const uint8_t odd[] = {0x41};
	// One byte is less than a unit: nothing is used, and a caller has to stop here rather than
	// retry.
	EXPECT_FALSE(le.decode(odd, odd + 1, &used, &cp));
	EXPECT_EQ(0, used);
}

TEST(UTFConverterTest, EncodingLimits)
{
	const UTFConverter utf8(UTFConverter::ENCODING_UTF8);
	uint8_t buf[8];
	int written = -1;
	// Four bytes of UTF-8 carry 3 + 6 + 6 + 6 = 21 bits, so 0x1FFFFF is the largest value that
	// fits. The buffer end is exact.
	EXPECT_TRUE(utf8.encode(buf, buf + 4, &written, 0x1FFFFF));
	EXPECT_EQ(4, written);
	EXPECT_FALSE(utf8.encode(buf, buf + 8, &written, 0x200000));
	EXPECT_EQ(0, written);
	EXPECT_FALSE(utf8.encode(buf, buf + 8, &written, -1));
	// 0x20AC takes three bytes and there is room for two; nothing counts as written.
	EXPECT_FALSE(utf8.encode(buf, buf + 2, &written, 0x20AC));
	EXPECT_EQ(0, written);

	const UTFConverter be(UTFConverter::ENCODING_UTF16_BE);
	// This code point needs a surrogate pair, four bytes, and the range ends after three.
	EXPECT_FALSE(be.encode(buf, buf + 3, &written, 0x1F600));
	EXPECT_TRUE(be.encode(buf, buf + 2, &written, 0xD800)); // surrogate values pass unchanged
	EXPECT_EQ(0xD8, buf[0]);

	const UTFConverter unknown(UTFConverter::ENCODING_UNKNOWN);
	// The 7 is a marker: an unknown encoding fails without touching written, while the failures
	// above set it to 0.
	written = 7;
	EXPECT_FALSE(unknown.encode(buf, buf + 8, &written, 'a'));
	EXPECT_EQ(7, written);
}

// Bad input costs only the bytes that decode reports as used. In the UTF-32 case the bytes 0, 0,
// 0x20, 0 read as 0x200000, one more than four UTF-8 bytes can hold.
TEST(UTFConverterTest, ConvertingConstructorSkipsBadBytes)
{
	// A lone continuation byte is dropped and the rest kept.
	EXPECT_EQ("ab", bytes(decodeAs(UTFConverter::ENCODING_UTF8, {'a', 0x80, 'b'})));
	// A surrogate pair gives one 4-byte character; an odd trailing byte is dropped.
	EXPECT_EQ("\xf0\x9f\x98\x80", bytes(decodeAs(UTFConverter::ENCODING_UTF16_LE, {0x3D, 0xD8, 0x00, 0xDE, 0x41})));
	// A code point UTF-8 cannot hold is dropped.
	EXPECT_EQ("a", bytes(decodeAs(UTFConverter::ENCODING_UTF32_LE, {0, 0, 0x20, 0, 'a', 0, 0, 0})));
	EXPECT_EQ("", bytes(decodeAs(UTFConverter::ENCODING_UTF8, {})));
	// A null source gives an empty string even though the length says 5.
	String fromNull(nullptr, 5, UTFConverter(UTFConverter::ENCODING_UTF8));
	EXPECT_EQ(0, fromNull.length());
	// An unknown encoding decodes nothing.
	EXPECT_EQ("", bytes(decodeAs(UTFConverter::ENCODING_UNKNOWN, {'a', 'b'})));
}

TEST(UTFConverterTest, GetBytesIntoSmallBufferReturnsFullLength)
{
	const String s(MIXED);
	uint8_t buf[5];
	// The fill value shows which bytes getBytes leaves alone.
	memset(buf, 0xEE, sizeof(buf));
	// The result is the length of the whole text, 2 + 2 + 2 + 4 bytes, whatever the buffer holds.
	// Three bytes are written, which cuts the second unit in half, so a caller must compare the
	// result with its buffer size.
	EXPECT_EQ(10, s.getBytes(buf, 3, UTFConverter(UTFConverter::ENCODING_UTF16_LE)));
	EXPECT_EQ((std::vector<uint8_t>{'a', 0, 0xE9, 0xEE, 0xEE}), std::vector<uint8_t>(buf, buf + 5));
	EXPECT_EQ(0, String().getBytes(buf, 5, UTFConverter(UTFConverter::ENCODING_UTF8)));
	// A byte that does not decode is skipped.
	EXPECT_EQ(2,
		String("a\xff"
			   "b")
			.getBytes(buf, 5, UTFConverter(UTFConverter::ENCODING_UTF8)));
}

TEST(UTFConverterTest, Utf16Helpers)
{
	uint16_t units[4];
	// The size counts units and includes the closing zero, while the result does not: four units
	// hold three digits and the zero.
	EXPECT_EQ(3, String("0123456789").getUTF16(units, 4));
	EXPECT_EQ((std::vector<uint16_t>{'0', '1', '2', 0}), std::vector<uint16_t>(units, units + 4));

	uint16_t all[8];
	// Three characters take one unit each and the last takes two, so the pair starts at index 3
	// and the zero is at index 5. fromUTF16 needs that zero, as it gets no length.
	EXPECT_EQ(5, String(MIXED).getUTF16(all, 8));
	EXPECT_EQ(0xD83D, all[3]);
	EXPECT_EQ(0, all[5]);
	EXPECT_EQ(MIXED, bytes(String::fromUTF16(all)));

	const uint16_t empty[] = {0};
	EXPECT_EQ(0, String::fromUTF16(empty).length());
}
