/*
 * Feeds Huffman16 hand-built byte streams and streams from Huffman16TestEncoder, then compares the
 * decoded symbols or expects io::DataCorruptedException. A stream is a count of length entries,
 * the entries (length byte, 16-bit symbol count), the 16-bit symbols, a 32-bit bit count and the
 * packed bits, with multi-byte values low byte first. The decode helpers hand over the whole
 * stream, description included, so one decoder can take unrelated streams in turn.
 */
#include <lang/Huffman16.h>
#include <io/DataCorruptedException.h>
#include "Huffman16TestEncoder.h"
#include <gtest/gtest.h>
#include <random>
#include <vector>

using lang::Huffman16;

namespace
{
// Marks output elements the decoder has not touched. A stream that really decodes to this symbol
// would look cut short at that point, so test data must not contain it.
const uint16_t UNWRITTEN = 0xBEEF;

// Decodes into an output of exactly outSize elements (so the sanitizers see any overrun) and
// returns what was written before the first untouched element.
std::vector<uint16_t> decode(Huffman16& h, const std::vector<unsigned char>& stream, int outSize)
{
	std::vector<unsigned char> data(stream); // exact size
	std::vector<uint16_t> out(outSize, UNWRITTEN);
	// Empty vectors are passed as null with size 0, so these tests also cover null input and null
	// output.
	h.decompress(data.empty() ? nullptr : data.data(), static_cast<int>(data.size()),
		out.empty() ? nullptr : out.data(), outSize);
	size_t n = 0;
	while (n < out.size() && out[n] != UNWRITTEN)
		++n;
	out.resize(n);
	return out;
}

std::vector<uint16_t> decode(const std::vector<unsigned char>& stream, int outSize)
{
	Huffman16 h;
	return decode(h, stream, outSize);
}
} // namespace

TEST(Huffman16Test, WorkedExample)
{
	const std::vector<unsigned char> stream = {0x03, 0x01, 0x01, 0x00, 0x02, 0x01, 0x00, 0x03, 0x02, 0x00, 0x05, 0x00,
		0x07, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x00, 0x00, 0x01};
	Huffman16 h;
	// The description takes 18 bytes: 1 for the entry count, 3 entries of 3 bytes and 4 symbols of
	// 2 bytes.
	EXPECT_EQ(18, h.readTree(stream.data(), static_cast<int>(stream.size())));
	// The codes are 0 for 5, 10 for 7, 110 for 1 and 111 for 2. Byte 0x01 read from its lowest bit
	// gives 1, 0, 0, that is 10 then 0, hence 7 and 5.
	EXPECT_EQ((std::vector<uint16_t>{7, 5}), decode(h, stream, 2));
}

TEST(Huffman16Test, EmptyAndNonPositiveBitCounts)
{
	Huffman16 h;
	const std::vector<unsigned char> empty = {0x00, 0, 0, 0, 0};
	EXPECT_EQ(1, h.readTree(empty.data(), 5));
	EXPECT_TRUE(decode(h, empty, 0).empty());
	// Top bit set: the count is negative and nothing is decoded.
	const std::vector<unsigned char> negative = {
		0x01, 0x01, 0x02, 0x00, 0x04, 0x00, 0x09, 0x00, 0x00, 0x00, 0x00, 0x80};
	EXPECT_TRUE(decode(h, negative, 4).empty());
}

TEST(Huffman16Test, SingleSymbolStreams)
{
	// Length 0: the symbol answers every 0 bit. Length 1: code 0, the same result.
	for (unsigned char length : {0, 1})
	{
		// One symbol, 0x012A, and five 0 bits: each bit yields the symbol once.
		const std::vector<unsigned char> stream = {0x01, length, 0x01, 0x00, 0x2A, 0x01, 0x05, 0x00, 0x00, 0x00, 0x00};
		EXPECT_EQ(std::vector<uint16_t>(5, 0x012A), decode(stream, 5)) << int(length);
	}
}

TEST(Huffman16Test, RoundTripsWithAnyListingOrder)
{
	std::mt19937 rng(77);
	std::geometric_distribution<int> skewed(0.05);
	std::vector<uint16_t> input;
	// Multiplying by 257 repeats a value below 256 in both bytes (3 becomes 0x0303), so a decoder
	// that lost or swapped a byte of the larger symbols could not rely on small values to hide it.
	for (int i = 0; i < 20000; ++i)
		input.push_back(static_cast<uint16_t>(skewed(rng) * 257 % 65536));
	input.push_back(65535);

	Huffman16 h; // one decoder serves every stream in turn
	// The two low bits of variant drive the two encoder options, so 0 to 3 covers each
	// combination.
	for (int variant = 0; variant < 4; ++variant)
	{
		Huffman16TestEncoder encoder;
		// Reverses the length entries only. The encoder still writes the symbols from the shortest
		// length up, so a decoder may not assume that the symbols follow the order of the entries.
		encoder.descendingEntries = (variant & 1) != 0;
		encoder.reverseWithinLength = (variant & 2) != 0;
		std::vector<unsigned char> stream = encoder.encode(input);
		EXPECT_EQ(input, decode(h, stream, static_cast<int>(input.size()))) << variant;
	}

	// A much smaller tree after the large ones: nothing left in h from the earlier streams may
	// show in the result.
	const std::vector<uint16_t> small = {3, 1, 4, 1, 5, 9, 2, 6, 5, 3, 5};
	EXPECT_EQ(small, decode(h, Huffman16TestEncoder().encode(small), 11));
}

TEST(Huffman16Test, IncompleteTrailingCodeIsIgnored)
{
	// Codes 0 (5), 10 (7), 110 (1), 111 (2); bits 1 0 | 1 1 (incomplete).
	std::vector<unsigned char> stream = {0x03, 0x01, 0x01, 0x00, 0x02, 0x01, 0x00, 0x03, 0x02, 0x00, 0x05, 0x00, 0x07,
		0x00, 0x01, 0x00, 0x02, 0x00, 0x04, 0x00, 0x00, 0x00, 0x0D};
	// 0x0D gives the bits 1, 0, 1, 1: 10 is 7, and the remaining 11 only begins 110 or 111. The
	// output has room for 4, so the short result comes from the bits running out.
	EXPECT_EQ((std::vector<uint16_t>{7}), decode(stream, 4));
}

TEST(Huffman16Test, MalformedStreamsThrow)
{
	// Worked example pieces: description, then bit count 3 and the bits.
	const std::vector<unsigned char> description = {
		0x03, 0x01, 0x01, 0x00, 0x02, 0x01, 0x00, 0x03, 0x02, 0x00, 0x05, 0x00, 0x07, 0x00, 0x01, 0x00, 0x02, 0x00};
	// Takes the description by value, so appending a tail leaves the shared original unchanged for
	// the next case.
	auto withBits = [&](std::vector<unsigned char> d, std::vector<unsigned char> tail) {
		d.insert(d.end(), tail.begin(), tail.end());
		return d;
	};
	struct Case
	{
		const char* what;
		std::vector<unsigned char> stream;
		int outSize;
	};
	// The code cases turn on how much of the code space the lengths fill. One code each of length
	// 1 and 2 fills 1/2 + 1/4 = 3/4 and is incomplete; three codes of length 1 fill 3/2 and are
	// oversubscribed. 0x21 is length 33 and 0xC8 is 200. The last case announces 65535 + 2 = 65537
	// symbols, one more than there are 16-bit values.
	const Case cases[] = {
		{"no bytes", {}, 4},
		{"entries past end", {0x02, 0x01, 0x01, 0x00}, 4},
		{"symbols past end", {0x01, 0x01, 0x02, 0x00, 0x05}, 4},
		{"bit count missing", description, 4},
		{"bit count cut", withBits(description, {0x03, 0x00}), 4},
		{"bits past end", withBits(description, {0x40, 0x00, 0x00, 0x00, 0x01}), 4},
		{"output too small", withBits(description, {0x03, 0x00, 0x00, 0x00, 0x01}), 1},
		{"no output", withBits(description, {0x03, 0x00, 0x00, 0x00, 0x01}), 0},
		{"incomplete code",
			{0x02, 0x01, 0x01, 0x00, 0x02, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, 4},
		{"oversubscribed code",
			{0x01, 0x01, 0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x03, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, 4},
		{"length above 32",
			{0x02, 0x01, 0x01, 0x00, 0x21, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, 4},
		{"single length above 32", {0x01, 0xC8, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, 4},
		{"length 0 beside others",
			{0x02, 0x00, 0x01, 0x00, 0x01, 0x01, 0x00, 0x01, 0x00, 0x02, 0x00, 0x01, 0x00, 0x00, 0x00, 0x00}, 4},
		{"single long code", {0x01, 0x03, 0x01, 0x00, 0x07, 0x00, 0x03, 0x00, 0x00, 0x00, 0x00}, 4},
		{"1 bit on single symbol", {0x01, 0x01, 0x01, 0x00, 0x07, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01}, 4},
		{"bits without symbols", {0x00, 0x08, 0x00, 0x00, 0x00, 0x00}, 4},
		{"too many symbols", {0x02, 0x11, 0xFF, 0xFF, 0x12, 0x02, 0x00}, 4},
	};
	for (const Case& c : cases)
	{
		EXPECT_THROW(decode(c.stream, c.outSize), io::DataCorruptedException) << c.what;
	}

	// A decoder that met a malformed stream still decodes the next good one.
	Huffman16 h;
	// Index 8 is the "incomplete code" case; inserting or reordering cases above it changes which
	// stream is used here.
	EXPECT_THROW(decode(h, cases[8].stream, 4), io::DataCorruptedException);
	EXPECT_EQ((std::vector<uint16_t>{7, 5}), decode(h, withBits(description, {0x03, 0x00, 0x00, 0x00, 0x01}), 2));
}
