/*
 * Checks pixel format descriptions, size and alpha queries, and the conversion of pixels between
 * formats. copyPixels is tested in two forms: one converts a run of pixels by count, the other a
 * surface with pitches, width and height, which also decodes DXT and ETC1 blocks. Expected values
 * are either written out by hand or computed by plain reference functions that are run against
 * large sets of inputs. Many output buffers start as 0xCC, so that bytes which should stay
 * untouched can be checked.
 */
#include <gr/SurfaceFormat.h>
#include <gtest/gtest.h>
#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

using gr::SurfaceFormat;
typedef std::vector<unsigned char> Bytes;

namespace
{

// Default constructed, so its type is UNKNOWN; it goes with a null palette wherever a side of the
// copy has none.
const SurfaceFormat s_none;

/** Converts one row into a buffer pre-filled with 0xCC and returns expectedSize + 1 bytes of it. */
Bytes convertRow(SurfaceFormat dst, SurfaceFormat src, const Bytes& in, int count, size_t expectedSize)
{
	// The extra byte catches a write just past the row. With an expected size of 0 the buffer is
	// that byte alone, so a conversion that should write nothing is caught if it writes even one
	// byte.
	Bytes out(expectedSize + 1, 0xCC);
	dst.copyPixels(out.data(), s_none, nullptr, src, in.data(), s_none, nullptr, count);
	return out;
}

Bytes withSentinel(Bytes b)
{
	b.push_back(0xCC);
	return b;
}

Bytes floatBytes(std::initializer_list<float> values)
{
	Bytes b;
	for (float f : values)
	{
		unsigned char raw[4];
		std::memcpy(raw, &f, 4);
		b.insert(b.end(), raw, raw + 4);
	}
	return b;
}

} // namespace

TEST(SurfaceFormatTest, TablesAgreeWithNamesAndNumbers)
{
	for (int i = 0; i < SurfaceFormat::SURFACEFORMAT_COUNT; ++i)
	{
		SurfaceFormat f(static_cast<SurfaceFormat::SurfaceFormatType>(i));
		// The tables are indexed directly by the enum value, so a format inserted in one place but
		// not in the others shifts the entries and fails here.
		EXPECT_EQ(gr::FORMATDESC[i].format, i);
		EXPECT_STREQ(f.toString(), gr::FORMAT_NAMES[i]);
		EXPECT_EQ(f.bitsPerPixel(), gr::FORMATDESC[i].bits);
	}
	EXPECT_STREQ(SurfaceFormat(SurfaceFormat::R5G6B5).toString(), "R5G6B5");
	EXPECT_STREQ(SurfaceFormat(SurfaceFormat::ETC1_RGB_4BPP).toString(), "ETC1_RGB_4BPP");
	EXPECT_STREQ(SurfaceFormat(SurfaceFormat::D24S8).toString(), "D24S8");
	EXPECT_EQ(SurfaceFormat().type(), SurfaceFormat::UNKNOWN);
	EXPECT_EQ(gr::HDR_INFO[2].format, SurfaceFormat::A16B16G16R16F);
}

TEST(SurfaceFormatTest, MemoryUsage)
{
	// Block formats are counted in whole blocks: DXT1 at 5x5 needs 2x2 blocks of 8 bytes, which is
	// 32. PVRTC has a minimum of 2x2 blocks, so even 1x1 takes 32 bytes. The 8192x8192 case is
	// 2^31 bits, too many for a signed 32-bit int although the byte count fits.
	struct Case
	{
		SurfaceFormat::SurfaceFormatType format;
		int width, height, bytes;
	} cases[] = {
		{SurfaceFormat::DXT1, 1, 1, 8},
		{SurfaceFormat::DXT5, 1, 1, 16},
		{SurfaceFormat::DXT3, 8, 8, 64},
		{SurfaceFormat::DXT1, 5, 5, 32}, // partial blocks round up
		{SurfaceFormat::RGB_PVRTC_GL_2BPP, 1, 1, 32},
		{SurfaceFormat::RGBA_PVRTC_GL_2BPP, 32, 8, 64},
		{SurfaceFormat::RGB_PVRTC_GL_4BPP, 1, 1, 32},
		{SurfaceFormat::RGBA_PVRTC_GL_4BPP, 16, 16, 128},
		{SurfaceFormat::ETC1_RGB_4BPP, 1, 1, 8},
		{SurfaceFormat::ETC1_RGB_4BPP, 5, 4, 16}, // partial blocks round up
		{SurfaceFormat::ETC1_RGB_4BPP, 8, 8, 32},
		{SurfaceFormat::P4, 3, 1, 1}, // 12 bits, remainder dropped
		{SurfaceFormat::R5G6B5, 3, 3, 18},
		{SurfaceFormat::A8R8G8B8, 8192, 8192, 268435456}, // no 32-bit wrap
		{SurfaceFormat::A32B32G32R32F, 65536, 65536, INT_MAX}, // saturates
		{SurfaceFormat::A8R8G8B8, -4, 4, 0},
		{SurfaceFormat::UNKNOWN, 16, 16, 0},
	};
	for (const Case& c : cases)
		EXPECT_EQ(SurfaceFormat(c.format).getMemoryUsage(c.width, c.height), c.bytes)
			<< SurfaceFormat(c.format).toString() << " " << c.width << "x" << c.height;
}

TEST(SurfaceFormatTest, HasAlpha)
{
	const SurfaceFormat::SurfaceFormatType withAlpha[] = {SurfaceFormat::A8R8G8B8, SurfaceFormat::A8,
		SurfaceFormat::R5G5B5A1, SurfaceFormat::DXT1, SurfaceFormat::DXT3, SurfaceFormat::DXT5,
		SurfaceFormat::RGBA_PVRTC_GL_2BPP, SurfaceFormat::RGBA_PVRTC_GL_4BPP};
	// A16B16G16R16F is expected to report no alpha, even though a conversion into it does write a
	// fourth channel, as the integer to half case below shows.
	const SurfaceFormat::SurfaceFormatType without[] = {SurfaceFormat::R5G6B5, SurfaceFormat::X8R8G8B8,
		SurfaceFormat::P8, SurfaceFormat::RGB_PVRTC_GL_4BPP, SurfaceFormat::ETC1_RGB_4BPP, SurfaceFormat::A16B16G16R16F,
		SurfaceFormat::D24S8};
	for (auto t : withAlpha)
		EXPECT_TRUE(SurfaceFormat(t).hasAlpha()) << SurfaceFormat(t).toString();
	for (auto t : without)
		EXPECT_FALSE(SurfaceFormat(t).hasAlpha()) << SurfaceFormat(t).toString();
}

TEST(SurfaceFormatTest, RowConversionCases)
{
	// Bytes are listed in memory order, lowest byte first, so an A8R8G8B8 pixel reads blue, green,
	// red, alpha. In the 4444 case the bytes 0x21, 0x84 form 0x8421, and each nibble moves up by
	// four bits: blue 1 becomes 0x10 and alpha 8 becomes 0x80. Float channels are cut, not
	// rounded: 0.5 gives 127.5 and is stored as 0x7F.
	struct Case
	{
		const char* what;
		SurfaceFormat::SurfaceFormatType dst, src;
		Bytes in;
		int count;
		Bytes expected;
	} cases[] = {
		{"565 white keeps low bits clear, alpha filled", SurfaceFormat::A8R8G8B8, SurfaceFormat::R5G6B5, {0xFF, 0xFF},
			1, {0xF8, 0xFC, 0xF8, 0xFF}},
		{"RGB to L8 keeps blue", SurfaceFormat::L8, SurfaceFormat::R8G8B8, {0x11, 0x22, 0x33}, 1, {0x11}},
		{"ARGB to ABGR swaps red and blue", SurfaceFormat::A8B8G8R8, SurfaceFormat::A8R8G8B8,
			{0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77, 0x88}, 2, {0x33, 0x22, 0x11, 0x44, 0x77, 0x66, 0x55, 0x88}},
		{"RGB to BGR", SurfaceFormat::B8G8R8, SurfaceFormat::R8G8B8, {0x01, 0x02, 0x03}, 1, {0x03, 0x02, 0x01}},
		{"A8 gives white with its alpha", SurfaceFormat::A8R8G8B8, SurfaceFormat::A8, {0x80}, 1,
			{0xFF, 0xFF, 0xFF, 0x80}},
		{"ARGB to 565", SurfaceFormat::R5G6B5, SurfaceFormat::A8R8G8B8, {0xFF, 0x00, 0xFF, 0x00}, 1, {0x1F, 0xF8}},
		{"bits outside the masks stay set", SurfaceFormat::X8R8G8B8, SurfaceFormat::A8R8G8B8, {0x01, 0x02, 0x03, 0x00},
			1, {0x01, 0x02, 0x03, 0xFF}},
		{"depth destination stores ones", SurfaceFormat::D16, SurfaceFormat::A8R8G8B8, {0x01, 0x02, 0x03, 0x04}, 1,
			{0xFF, 0xFF}},
		{"P8 without palette stores ones", SurfaceFormat::P8, SurfaceFormat::A8R8G8B8, {0x01, 0x02, 0x03, 0x04}, 1,
			{0xFF}},
		{"4444 expands by shifting", SurfaceFormat::A8R8G8B8, SurfaceFormat::A4R4G4B4, {0x21, 0x84}, 1,
			{0x10, 0x20, 0x40, 0x80}},
		{"5551 alpha bit", SurfaceFormat::A8R8G8B8, SurfaceFormat::R5G5B5A1, {0x01, 0x00}, 1, {0x00, 0x00, 0x00, 0x80}},
		{"float clamps per channel", SurfaceFormat::A8R8G8B8, SurfaceFormat::A32B32G32R32F,
			floatBytes({2.0f, -1.0f, 0.5f, 1.0f}), 1, {0x7F, 0x00, 0xFF, 0xFF}},
		{"NaN reads as 0, absent alpha as 1", SurfaceFormat::A8R8G8B8, SurfaceFormat::R32F, floatBytes({std::nanf("")}),
			1, {0x00, 0x00, 0x00, 0xFF}},
		{"half source", SurfaceFormat::A8R8G8B8, SurfaceFormat::G16R16F, {0x00, 0x38, 0x00, 0x3C}, 1,
			{0x00, 0xFF, 0x7F, 0xFF}},
		{"integer to half", SurfaceFormat::A16B16G16R16F, SurfaceFormat::A8R8G8B8, {0x00, 0x00, 0xFF, 0xFF}, 1,
			{0x00, 0x3C, 0x00, 0x00, 0x00, 0x00, 0x00, 0x3C}},
		{"same format copies bytes", SurfaceFormat::R5G6B5, SurfaceFormat::R5G6B5, {0x12, 0x34, 0x56, 0x78}, 2,
			{0x12, 0x34, 0x56, 0x78}},
		{"same block format copies its table bits", SurfaceFormat::RGB_PVRTC_GL_4BPP, SurfaceFormat::RGB_PVRTC_GL_4BPP,
			{0x12, 0x34}, 4, {0x12, 0x34}},
		{"DXT1 to DXT1 row copies nothing", SurfaceFormat::DXT1, SurfaceFormat::DXT1, {0x12, 0x34}, 4, {}},
		{"block source writes nothing", SurfaceFormat::A8R8G8B8, SurfaceFormat::ETC1_RGB_4BPP, {0x12, 0x34}, 4, {}},
		{"block destination writes nothing", SurfaceFormat::DXT5, SurfaceFormat::A8R8G8B8, {0x12, 0x34, 0x56, 0x78}, 1,
			{}},
		{"no pixels", SurfaceFormat::A8R8G8B8, SurfaceFormat::R5G6B5, {0xFF, 0xFF}, 0, {}},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(convertRow(c.dst, c.src, c.in, c.count, c.expected.size()), withSentinel(c.expected)) << c.what;
	}
}

TEST(SurfaceFormatTest, IntegerToFloatScalesByOneOver255AndZeroesMissingChannels)
{
	const Bytes in = {0xFF};
	// Starting at -7 shows that the channels were really written, including the zero in alpha.
	float out[4] = {-7.0f, -7.0f, -7.0f, -7.0f};
	SurfaceFormat(SurfaceFormat::A32B32G32R32F)
		.copyPixels(out, s_none, nullptr, SurfaceFormat::L8, in.data(), s_none, nullptr, 1);
	EXPECT_EQ(out[0], 255 * 0.003921569f);
	EXPECT_EQ(out[2], 255 * 0.003921569f);
	// A missing alpha becomes 0 in a float destination, whereas integer destinations get it as
	// full.
	EXPECT_EQ(out[3], 0.0f);
}

TEST(SurfaceFormatTest, P4ReadsHighNibbleFirstAndWritesLowNibbleFirst)
{
	uint32_t palette[16];
	// Sixteen distinct greys, so each colour has one exact match when it is turned back into an
	// index.
	for (int i = 0; i < 16; ++i)
		palette[i] = 0xFF000000u | (i * 0x101010u);
	const SurfaceFormat argb(SurfaceFormat::A8R8G8B8);

	const unsigned char indices = 0x21;
	uint32_t colours[2] = {0, 0};
	argb.copyPixels(colours, s_none, nullptr, SurfaceFormat::P4, &indices, argb, palette, 2);
	EXPECT_EQ(colours[0], palette[2]);
	EXPECT_EQ(colours[1], palette[1]);

	unsigned char packed = 0;
	SurfaceFormat(SurfaceFormat::P4).copyPixels(&packed, argb, palette, argb, colours, s_none, nullptr, 2);
	// The first pixel has index 2 and goes to the low nibble, the second has index 1 and goes to
	// the high one. Reading 0x21 and writing it back therefore gives 0x12: the two directions are
	// not mirror images, and this order has to be kept.
	EXPECT_EQ(packed, 0x12);
}

TEST(SurfaceFormatTest, PaletteDestinationPicksNearestFirstEntry)
{
	// Entries 1 and 2 are equally near to grey 0x40; the first of them wins. Red is exact.
	uint32_t palette[256] = {};
	palette[0] = 0xFF000000u;
	palette[1] = 0xFF303030u;
	palette[2] = 0xFF505050u;
	palette[3] = 0xFFFF0000u;
	palette[4] = 0xFFFF0000u;
	// The unused entries are white, far from all three test colours, so they cannot win the
	// nearest match.
	for (int i = 5; i < 256; ++i)
		palette[i] = 0x00FFFFFFu;
	const uint32_t colours[3] = {0xFF404040u, 0xFFFF0000u, 0xFF000001u};
	unsigned char out[4] = {0xCC, 0xCC, 0xCC, 0xCC};
	const SurfaceFormat argb(SurfaceFormat::A8R8G8B8);
	SurfaceFormat(SurfaceFormat::P8).copyPixels(out, argb, palette, argb, colours, s_none, nullptr, 3);
	EXPECT_EQ(out[0], 1);
	// Entries 3 and 4 hold the same red; the lower index is chosen.
	EXPECT_EQ(out[1], 3);
	EXPECT_EQ(out[2], 0);
	EXPECT_EQ(out[3], 0xCC);
}

namespace
{

float referenceHalf(uint16_t h)
{
	// A normal half is (1024 + mantissa) * 2^(exponent - 25): 0x3C00 has exponent 15 and mantissa
	// 0, so 1024 * 2^-10 = 1. Exponent 0 drops the implied 1024 and uses 2^-24 as its step.
	// Multiplying by the sign also turns a zero mantissa into -0 for 0x8000, which the sign check
	// of the caller relies on.
	const int sign = (h & 0x8000) ? -1 : 1;
	const int exp = (h >> 10) & 31;
	const int mant = h & 1023;
	if (exp == 31)
		return mant ? std::nanf("") : sign * INFINITY;
	if (exp == 0)
		return sign * std::ldexp(static_cast<float>(mant), -24);
	return sign * std::ldexp(static_cast<float>(mant + 1024), exp - 25);
}

uint16_t toHalf(float f)
{
	uint16_t h = 0;
	SurfaceFormat(SurfaceFormat::R16F).copyPixels(&h, s_none, nullptr, SurfaceFormat::R32F, &f, s_none, nullptr, 1);
	return h;
}

} // namespace

TEST(SurfaceFormatTest, HalfFloatsWidenExactlyAndRoundTripForAllValues)
{
	std::vector<uint16_t> halves(65536);
	for (int i = 0; i < 65536; ++i)
		halves[i] = static_cast<uint16_t>(i);
	std::vector<float> floats(65536);
	SurfaceFormat(SurfaceFormat::R32F)
		.copyPixels(floats.data(), s_none, nullptr, SurfaceFormat::R16F, halves.data(), s_none, nullptr, 65536);
	std::vector<uint16_t> back(65536);
	SurfaceFormat(SurfaceFormat::R16F)
		.copyPixels(back.data(), s_none, nullptr, SurfaceFormat::R32F, floats.data(), s_none, nullptr, 65536);

	int mismatches = 0;
	for (int i = 0; i < 65536; ++i)
	{
		// NaN never equals itself, so it is matched by kind, and the sign bit is compared apart
		// because -0 == +0. The way back is compared bit for bit, so NaN patterns must survive the
		// round trip as well.
		const float ref = referenceHalf(static_cast<uint16_t>(i));
		const bool same = std::isnan(ref) ? std::isnan(floats[i])
										  : (floats[i] == ref && std::signbit(floats[i]) == std::signbit(ref));
		// Negative zero is the one value that comes back as +0.
		const uint16_t expectedBack = i == 0x8000 ? 0 : static_cast<uint16_t>(i);
		if (!same || back[i] != expectedBack)
			++mismatches;
	}
	EXPECT_EQ(mismatches, 0);
}

TEST(SurfaceFormatTest, FloatToHalfRounding)
{
	// A half keeps 10 mantissa bits, so 1 + 2^-11 lies exactly between 0x3C00 and 0x3C01. It goes
	// up, where rounding ties to even would go down. In the same way 65520 lies midway between
	// 65504 and 65536, and its carry runs into the exponent and gives infinity.
	struct Case
	{
		float value;
		uint16_t half;
	} cases[] = {
		{1.0f, 0x3C00},
		{-2.0f, 0xC000},
		{1.0f + std::ldexp(1.0f, -11), 0x3C01}, // highest dropped bit rounds up
		{1.0f + std::ldexp(1.0f, -12), 0x3C00},
		{65504.0f, 0x7BFF},
		{65520.0f, 0x7C00}, // the carry reaches infinity
		{1e10f, 0x7C00},
		{-1e10f, 0xFC00},
		{INFINITY, 0x7C00},
		{std::ldexp(1.0f, -14), 0x0400}, // smallest normal
		{std::ldexp(1.0f, -24), 0x0001}, // smallest denormal
		{std::ldexp(1.0f, -25), 0x0001}, // half of it rounds up
		{-std::ldexp(3.0f, -24), 0x8003},
		{1e-9f, 0x0000},
		{-0.0f, 0x0000},
	};
	for (const Case& c : cases)
		EXPECT_EQ(toHalf(c.value), c.half) << c.value;

	uint32_t nanBits = 0x7F800001u; // payload only in bits the half drops
	float nan;
	std::memcpy(&nan, &nanBits, 4);
	// Simply dropping the low bits would leave 0x7C00, which is infinity; the lowest mantissa bit
	// is set so that the value stays a NaN.
	EXPECT_EQ(toHalf(nan), 0x7C01);
}

namespace
{

/** Decodes a surface of 4x4 blocks into A8R8G8B8. */
std::vector<uint32_t> decode(
	SurfaceFormat::SurfaceFormatType type, const Bytes& blocks, int pitch, int width, int height)
{
	// The destination pitch is the tight width * 4. The ETC1 tests pass a source pitch of 0, as
	// their block rows are found from the width.
	std::vector<uint32_t> out(static_cast<size_t>(width) * height, 0xCCCCCCCCu);
	SurfaceFormat(SurfaceFormat::A8R8G8B8)
		.copyPixels(out.data(), width * 4, s_none, nullptr, type, blocks.data(), pitch, s_none, nullptr, width, height);
	return out;
}

} // namespace

TEST(SurfaceFormatTest, Dxt1ColourModes)
{
	// Row 0 uses indices 0, 1, 2, 3 from left to right.
	const Bytes fourColour = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
	std::vector<uint32_t> p = decode(SurfaceFormat::DXT1, fourColour, 8, 4, 4);
	// Colour 0 is 0xF800 and greater than colour 1, 0x001F, which selects the four-colour mode.
	// Red 31 widens to 0xFF here, while a plain R5G6B5 row gives 0xF8. Index 2 is two thirds red
	// and one third blue, 0xAA and 0x55.
	EXPECT_EQ(p[0], 0xFFFF0000u);
	EXPECT_EQ(p[1], 0xFF0000FFu);
	EXPECT_EQ(p[2], 0xFFAA0055u);
	EXPECT_EQ(p[3], 0xFF5500AAu);
	EXPECT_EQ(p[4], 0xFFFF0000u);

	const Bytes threeColour = {0x1F, 0x00, 0x00, 0xF8, 0xE4, 0, 0, 0};
	p = decode(SurfaceFormat::DXT1, threeColour, 8, 4, 4);
	// With the two colours swapped, colour 0 is the smaller one: index 2 is now the halfway mix,
	// cut to 0x7F, and index 3 is transparent black.
	EXPECT_EQ(p[2], 0xFF7F007Fu);
	EXPECT_EQ(p[3], 0x00000000u);
}

TEST(SurfaceFormatTest, Dxt3AndDxt5Alpha)
{
	// DXT3: alpha nibbles 0, 5, 10, 15 across row 0; colour all c0 = white.
	const Bytes dxt3 = {0x50, 0xFA, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0};
	std::vector<uint32_t> p = decode(SurfaceFormat::DXT3, dxt3, 16, 4, 4);
	EXPECT_EQ(p[0], 0x00FFFFFFu);
	// A 4-bit alpha widens by repeating its nibble: 5 becomes 0x55.
	EXPECT_EQ(p[1], 0x55FFFFFFu);
	EXPECT_EQ(p[2], 0xAAFFFFFFu);
	EXPECT_EQ(p[3], 0xFFFFFFFFu);

	// DXT5: pixels 0..7 take alpha indices 0..7.
	auto dxt5 = [](int a0, int a1) {
		// Packs eight 3-bit indices from the lowest bit up; they fill 24 bits, and the other
		// pixels of the block keep index 0.
		uint64_t bits = 0;
		for (int i = 0; i < 8; ++i)
			bits |= static_cast<uint64_t>(i) << (3 * i);
		Bytes b = {static_cast<unsigned char>(a0), static_cast<unsigned char>(a1)};
		for (int i = 0; i < 6; ++i)
			b.push_back(static_cast<unsigned char>(bits >> (8 * i)));
		const Bytes colour = {0xFF, 0xFF, 0x00, 0x00, 0, 0, 0, 0};
		b.insert(b.end(), colour.begin(), colour.end());
		std::vector<uint32_t> px = decode(SurfaceFormat::DXT5, b, 16, 4, 4);
		std::vector<int> alphas;
		for (int i = 0; i < 8; ++i)
			alphas.push_back(static_cast<int>(px[i] >> 24));
		return alphas;
	};
	// With a0 greater than a1 there are six steps between them, rounded to nearest: index 2 is 6 *
	// 255 / 7 = 218.6, so 219. Otherwise there are four steps, such as 255 / 5 = 51, and indices 6
	// and 7 mean 0 and 255.
	EXPECT_EQ(dxt5(255, 0), (std::vector<int>{255, 0, 219, 182, 146, 109, 73, 36}));
	EXPECT_EQ(dxt5(0, 255), (std::vector<int>{0, 255, 51, 102, 153, 204, 0, 255}));
}

TEST(SurfaceFormatTest, Etc1IndividualAndDifferentialBlocks)
{
	// Individual mode, side by side: base 1 (0x88, 0x44, 0x22) with table 0, base 2
	// (0x11, 0x22, 0x33) with table 7. Pixel (0,0) takes index 3 (-8), pixel (3,1) index 1 (+183).
	const Bytes individual = {0x81, 0x42, 0x23, 0x1C, 0x00, 0x01, 0x20, 0x01};
	std::vector<uint32_t> p = decode(SurfaceFormat::ETC1_RGB_4BPP, individual, 0, 4, 4);
	// Index bits run down the columns, the high bits in bytes 4 and 5 and the low bits in bytes 6
	// and 7. Bit 0 is set in both, giving pixel (0,0) index 3; bit 13 is set only in the low half,
	// giving column 3, row 1 index 1.
	EXPECT_EQ(p[0 * 4 + 0], 0xFF803C1Au);
	EXPECT_EQ(p[0 * 4 + 1], 0xFF8A4624u);
	EXPECT_EQ(p[1 * 4 + 3], 0xFFC8D9EAu);
	EXPECT_EQ(p[2 * 4 + 2], 0xFF405162u);

	// Differential mode, stacked (flip): base (31, 0, 16), deltas (-1, -4, +3); green wraps
	// to 28 in 5 bits. All pixels index 0 (+2), clamped.
	const Bytes differential = {0xFF, 0x04, 0x83, 0x03, 0, 0, 0, 0};
	p = decode(SurfaceFormat::ETC1_RGB_4BPP, differential, 0, 4, 4);
	EXPECT_EQ(p[0], 0xFFFF0286u);
	// The lower half uses the second base. Its red is 31 - 1 = 30, which widens to 0xF7, and
	// adding 2 gives 0xF9.
	EXPECT_EQ(p[3 * 4 + 0], 0xFFF9E99Eu);
}

TEST(SurfaceFormatTest, SurfaceConversionFindsBlocksByPitchAndRowLength)
{
	// Two DXT1 blocks side by side, pitch 24 (one spare block at the end of each block row):
	// left block solid red, right block solid blue.
	Bytes dxt(48, 0);
	const Bytes red = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
	const Bytes blue = {0x1F, 0x00, 0x1F, 0x00, 0, 0, 0, 0};
	std::copy(red.begin(), red.end(), dxt.begin());
	std::copy(blue.begin(), blue.end(), dxt.begin() + 8);
	// Byte 24 is the start of the second block row. A decoder that ignored the pitch would read
	// the zero block at byte 16 and give black.
	std::copy(blue.begin(), blue.end(), dxt.begin() + 24);
	std::vector<uint32_t> p = decode(SurfaceFormat::DXT1, dxt, 24, 8, 8);
	EXPECT_EQ(p[0], 0xFFFF0000u);
	EXPECT_EQ(p[7], 0xFF0000FFu);
	EXPECT_EQ(p[4 * 8 + 0], 0xFF0000FFu);

	// ETC1 6 by 8 pixels: two blocks to a row (the partial block counts), so the third block
	// starts the second block row.
	Bytes etc(32, 0);
	etc[0] = 0xF0; // block 0: base 1 red 0xFF
	etc[8] = 0x0F; // block 1: base 1 red 0, base 2 red 0xFF
	etc[16] = 0x80; // block 2: base 1 red 0x88
	const int w = 6;
	std::vector<uint32_t> q(static_cast<size_t>(w) * 8);
	SurfaceFormat(SurfaceFormat::A8R8G8B8)
		.copyPixels(
			q.data(), w * 4, s_none, nullptr, SurfaceFormat::ETC1_RGB_4BPP, etc.data(), 0, s_none, nullptr, w, 8);
	EXPECT_EQ(q[0] >> 16 & 0xFF, 255u);
	// Column 5 is the second column of block 1, so it lies in the left half with base red 0, plus
	// 2 from table 0. The right half of that block falls outside the 6-pixel width.
	EXPECT_EQ(q[5] >> 16 & 0xFF, 2u);
	EXPECT_EQ(q[4 * w + 0] >> 16 & 0xFF, 0x8Au);
}

TEST(SurfaceFormatTest, SurfaceConversionPairsThatWriteNothing)
{
	const Bytes block = {0x00, 0xF8, 0x1F, 0x00, 0xE4, 0, 0, 0};
	Bytes out(8, 0xCC);
	SurfaceFormat(SurfaceFormat::DXT1)
		.copyPixels(out.data(), 8, s_none, nullptr, SurfaceFormat::DXT1, block.data(), 8, s_none, nullptr, 4, 4);
	EXPECT_EQ(out, Bytes(8, 0xCC));
	// PVRTC blocks are not decoded by this path; gr::decodePvrtc handles them separately.
	std::vector<uint32_t> argb(16, 0xCCCCCCCCu);
	SurfaceFormat(SurfaceFormat::A8R8G8B8)
		.copyPixels(argb.data(), 16, s_none, nullptr, SurfaceFormat::RGBA_PVRTC_GL_4BPP, block.data(), 8, s_none,
			nullptr, 4, 4);
	EXPECT_EQ(argb, std::vector<uint32_t>(16, 0xCCCCCCCCu));
}

TEST(SurfaceFormatTest, SurfaceConversionOfRowsWithPitchesAndPalette)
{
	// P8 source 3x2 with a 4-byte pitch, palette of A8R8G8B8 entries, into R5G6B5.
	uint32_t palette[256] = {};
	palette[1] = 0xFFFF0000u;
	palette[2] = 0xFF00FF00u;
	// The 9 in each source row is padding. If it were converted, it would look up a zero palette
	// entry and overwrite the 0xCCCC cell at the end of the destination row.
	const unsigned char src[8] = {1, 2, 0, 9, 2, 1, 0, 9};
	uint16_t out[8];
	std::fill(out, out + 8, 0xCCCC);
	const SurfaceFormat argb(SurfaceFormat::A8R8G8B8);
	SurfaceFormat(SurfaceFormat::R5G6B5)
		.copyPixels(out, 8, s_none, nullptr, SurfaceFormat::P8, src, 4, argb, palette, 3, 2);
	const uint16_t expected[8] = {0xF800, 0x07E0, 0x0000, 0xCCCC, 0x07E0, 0xF800, 0x0000, 0xCCCC};
	for (int i = 0; i < 8; ++i)
		EXPECT_EQ(out[i], expected[i]) << i;
}

TEST(SurfaceFormatTest, BlockSourceIntoPalettisedNibbles)
{
	// Solid red DXT1 into P4 with a palette whose entry 5 is red: every nibble 5.
	const Bytes red = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
	uint32_t palette[16] = {};
	palette[5] = 0xFFFF0000u;
	// Four rows of four nibbles take 2 bytes each. Both nibbles of a byte are 5, so the result
	// does not depend on nibble order.
	Bytes out(2 * 4, 0);
	SurfaceFormat(SurfaceFormat::P4)
		.copyPixels(
			out.data(), 2, SurfaceFormat::A8R8G8B8, palette, SurfaceFormat::DXT1, red.data(), 8, s_none, nullptr, 4, 4);
	EXPECT_EQ(out, Bytes(8, 0x55));
}

namespace
{

/** The channel rules written out plainly, pixel by pixel, for integer formats. */
uint32_t referenceConvert(int dstType, int srcType, const unsigned char* p)
{
	const gr::SurfaceFormatDesc& sd = gr::FORMATDESC[srcType];
	const gr::SurfaceFormatDesc& dd = gr::FORMATDESC[dstType];
	uint32_t v = 0;
	for (int i = 0; i < sd.bits / 8; ++i)
		v |= static_cast<uint32_t>(p[i]) << (8 * i);
	const uint32_t sm[4] = {sd.redMask, sd.greenMask, sd.blueMask, sd.alphaMask};
	const uint32_t dm[4] = {dd.redMask, dd.greenMask, dd.blueMask, dd.alphaMask};
	// Bits outside all channel masks stay set, so a depth format, with no colour masks, ends as
	// all ones. Each later channel clears its own mask just before it is written, so where masks
	// overlap the last one wins, in line with RGB to L8 keeping blue.
	uint32_t out = ~dm[0];
	for (int k = 0; k < 4; ++k)
	{
		// A channel the source lacks counts as full.
		int c = 255;
		const int bits = __builtin_popcount(sm[k]);
		// The test for zero is needed because __builtin_ctz(0) is undefined. The shift widens
		// without filling the low bits, so a 5-bit 31 becomes 248, and it needs masks of at most 8
		// bits.
		if (bits)
			c = static_cast<int>(((v & sm[k]) >> __builtin_ctz(sm[k])) << (8 - bits));
		if (k > 0)
			out &= ~dm[k];
		if (dm[k])
			out |= (static_cast<uint32_t>(c) >> (8 - __builtin_popcount(dm[k]))) << __builtin_ctz(dm[k]);
	}
	return out;
}

} // namespace

TEST(SurfaceFormatTest, AllIntegerPairsFollowTheChannelRules)
{
	std::vector<int> integer;
	// The bounds rely on the numbering of the enum, so adding or moving formats means checking
	// this range. P4 and P8 are left out because their pixels are palette indices, not channels.
	for (int t = 1; t <= 25; ++t)
		if (t != SurfaceFormat::P4 && t != SurfaceFormat::P8)
			integer.push_back(t);
	std::vector<int> destinations = integer;
	// Depth formats take part as destinations only.
	for (int t = SurfaceFormat::D32; t <= SurfaceFormat::D24S8; ++t)
		destinations.push_back(t);

	const int count = 37;
	// Sized for the widest source, 4 bytes a pixel; narrower formats read just the front part. The
	// fixed seed makes a failure repeatable.
	Bytes src(count * 4);
	uint32_t x = 99;
	for (unsigned char& b : src)
	{
		x = x * 1103515245u + 12345u;
		b = static_cast<unsigned char>(x >> 16);
	}
	int mismatches = 0;
	for (int s : integer)
	{
		for (int d : destinations)
		{
			// Equal formats are copied byte for byte, so bits outside the masks survive and the
			// channel rules do not apply.
			if (s == d)
				continue;
			const int sb = gr::FORMATDESC[s].bits / 8;
			const int db = gr::FORMATDESC[d].bits / 8;
			Bytes out(count * db + 1, 0xCC);
			SurfaceFormat(static_cast<SurfaceFormat::SurfaceFormatType>(d))
				.copyPixels(out.data(), s_none, nullptr, static_cast<SurfaceFormat::SurfaceFormatType>(s), src.data(),
					s_none, nullptr, count);
			for (int i = 0; i < count; ++i)
			{
				const uint32_t expected = referenceConvert(d, s, src.data() + i * sb);
				uint32_t got = 0;
				for (int k = 0; k < db; ++k)
					got |= static_cast<uint32_t>(out[i * db + k]) << (8 * k);
				// Four bytes need their own case, as shifting a 32-bit value by 32 is undefined.
				const uint32_t keep = db == 4 ? 0xFFFFFFFFu : (1u << (8 * db)) - 1;
				if (got != (expected & keep))
				{
					++mismatches;
					ADD_FAILURE() << gr::FORMAT_NAMES[s] << " -> " << gr::FORMAT_NAMES[d] << " pixel " << i;
					// One report per pair is enough, so the mismatch count is a count of failing
					// pairs.
					break;
				}
			}
			EXPECT_EQ(out.back(), 0xCC) << gr::FORMAT_NAMES[s] << " -> " << gr::FORMAT_NAMES[d];
		}
	}
	EXPECT_EQ(mismatches, 0);
}

TEST(SurfaceFormatTest, PalettisedSourcesFollowTheChannelRules)
{
	// 256 entries of two bytes, as R5G6B5. The P4 runs use the same table but can reach only its
	// first 16 entries.
	Bytes palette(256 * 2);
	for (size_t i = 0; i < palette.size(); ++i)
		palette[i] = static_cast<unsigned char>(i * 37 + 11);
	const Bytes indices = {0, 1, 0x7F, 0xFE, 0x31};
	const SurfaceFormat::SurfaceFormatType dsts[] = {SurfaceFormat::A8R8G8B8, SurfaceFormat::R8G8B8, SurfaceFormat::L8,
		SurfaceFormat::A4R4G4B4, SurfaceFormat::A8B8G8R8};
	for (SurfaceFormat::SurfaceFormatType d : dsts)
	{
		const int db = gr::FORMATDESC[d].bits / 8;
		Bytes out8(indices.size() * db);
		SurfaceFormat(d).copyPixels(out8.data(), s_none, nullptr, SurfaceFormat::P8, indices.data(),
			SurfaceFormat::R5G6B5, palette.data(), static_cast<int>(indices.size()));
		// Each index byte holds two P4 pixels, hence twice the count.
		Bytes out4(indices.size() * 2 * db);
		SurfaceFormat(d).copyPixels(out4.data(), s_none, nullptr, SurfaceFormat::P4, indices.data(),
			SurfaceFormat::R5G6B5, palette.data(), static_cast<int>(indices.size() * 2));
		for (size_t i = 0; i < indices.size(); ++i)
		{
			// The high nibble is the first pixel: 0x31 gives entry 3, then entry 1.
			const int nibbles[2] = {indices[i] >> 4, indices[i] & 15};
			for (int k = 0; k < db; ++k)
			{
				EXPECT_EQ(out8[i * db + k],
					static_cast<unsigned char>(
						referenceConvert(d, SurfaceFormat::R5G6B5, &palette[2 * indices[i]]) >> (8 * k)))
					<< gr::FORMAT_NAMES[d];
				for (int n = 0; n < 2; ++n)
					EXPECT_EQ(out4[(2 * i + n) * db + k],
						static_cast<unsigned char>(
							referenceConvert(d, SurfaceFormat::R5G6B5, &palette[2 * nibbles[n]]) >> (8 * k)))
						<< gr::FORMAT_NAMES[d];
			}
		}
	}
}
