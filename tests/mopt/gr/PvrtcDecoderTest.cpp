#include <gr/PvrtcDecoder.h>
#include <gr/GraphicsException.h>
#include <gtest/gtest.h>
#include <vector>

using gr::SurfaceFormat;
typedef std::vector<unsigned char> Bytes;

namespace
{

// Block colours as stored: A in bits 15..1 of the colour word, B in bits 31..16.
const uint32_t A_RED = 0x8000 | (31 << 10);
const uint32_t A_WHITE = 0x8000 | (31 << 10) | (31 << 5) | (15 << 1);
const uint32_t A_BLACK = 0x8000;
const uint32_t B_GREEN = 0x8000 | (31 << 5);
const uint32_t B_WHITE = 0xFFFF;

void putBlock(Bytes& data, int index, uint32_t modulation, uint32_t colourA, uint32_t colourB, bool modeBit)
{
	const uint32_t colour = (colourB << 16) | (colourA & 0xFFFE) | (modeBit ? 1 : 0);
	for (int i = 0; i < 4; ++i)
	{
		data[8 * index + i] = static_cast<unsigned char>(modulation >> (8 * i));
		data[8 * index + 4 + i] = static_cast<unsigned char>(colour >> (8 * i));
	}
}

Bytes uniform(int blocks, uint32_t modulation, uint32_t colourA, uint32_t colourB, bool modeBit)
{
	Bytes data(8 * blocks);
	for (int i = 0; i < blocks; ++i)
		putBlock(data, i, modulation, colourA, colourB, modeBit);
	return data;
}

std::vector<uint32_t> decode(SurfaceFormat::SurfaceFormatType type, const Bytes& data, int w, int h)
{
	std::vector<uint32_t> out(static_cast<size_t>(w) * h, 0xCCCCCCCCu);
	gr::decodePvrtc(type, data.data(), static_cast<int>(data.size()), w, h, out.data());
	return out;
}

} // namespace

TEST(PvrtcDecoderTest, FourBitModulationWeights)
{
	struct Case
	{
		const char* what;
		SurfaceFormat::SurfaceFormatType type;
		uint32_t modulation;
		bool punchThroughMode;
		uint32_t expected;
	} cases[] = {
		{"0: colour A", SurfaceFormat::RGBA_PVRTC_GL_4BPP, 0x00000000, false, 0xFFFF0000},
		{"1: 3/8 of B", SurfaceFormat::RGBA_PVRTC_GL_4BPP, 0x55555555, false, 0xFF9F5F00},
		{"2: 5/8 of B", SurfaceFormat::RGBA_PVRTC_GL_4BPP, 0xAAAAAAAA, false, 0xFF5F9F00},
		{"3: colour B", SurfaceFormat::RGBA_PVRTC_GL_4BPP, 0xFFFFFFFF, false, 0xFF00FF00},
		{"punch-through 1: half way", SurfaceFormat::RGBA_PVRTC_GL_4BPP, 0x55555555, true, 0xFF7F7F00},
		{"punch-through 2: half way, transparent", SurfaceFormat::RGBA_PVRTC_GL_4BPP, 0xAAAAAAAA, true, 0x007F7F00},
		{"RGB format ignores alpha", SurfaceFormat::RGB_PVRTC_GL_4BPP, 0xAAAAAAAA, true, 0xFF7F7F00},
	};
	for (const Case& c : cases)
	{
		const std::vector<uint32_t> px =
			decode(c.type, uniform(4, c.modulation, A_RED, B_GREEN, c.punchThroughMode), 8, 8);
		EXPECT_EQ(px[0], c.expected) << c.what;
		EXPECT_EQ(px[63], c.expected) << c.what;
	}
}

TEST(PvrtcDecoderTest, TranslucentColoursExpandTheirAlpha)
{
	// A: alpha 7, red 15, green 15, blue 7 (all widened to full), B: alpha 3, green 4, blue 8.
	const uint32_t a = 0x7FFE;
	const uint32_t b = 0x3048;
	EXPECT_EQ(decode(SurfaceFormat::RGBA_PVRTC_GL_4BPP, uniform(4, 0, a, b, false), 8, 8)[9], 0xEEFFFFFFu);
	EXPECT_EQ(decode(SurfaceFormat::RGBA_PVRTC_GL_4BPP, uniform(4, 0xFFFFFFFF, a, b, false), 8, 8)[9], 0x6600428Cu);
	EXPECT_EQ(decode(SurfaceFormat::RGB_PVRTC_GL_4BPP, uniform(4, 0, a, b, false), 8, 8)[9], 0xFFFFFFFFu);
}

TEST(PvrtcDecoderTest, ColoursBlendBetweenBlockCentresWithWrapAround)
{
	// 2x2 blocks; only block 0 (top left) is white.
	Bytes data = uniform(4, 0, A_BLACK, B_WHITE, false);
	putBlock(data, 0, 0, A_WHITE, B_WHITE, false);
	const std::vector<uint32_t> px = decode(SurfaceFormat::RGBA_PVRTC_GL_4BPP, data, 8, 8);
	EXPECT_EQ(px[2 * 8 + 2], 0xFFFFFFFFu); // its centre
	EXPECT_EQ(px[2 * 8 + 4], 0xFF7F7F7Fu); // half way to the next centre
	EXPECT_EQ(px[0], 0xFF3F3F3Fu); // a quarter: the other three wrap around
	EXPECT_EQ(px[6 * 8 + 6], 0xFF000000u); // centre of the diagonal block
}

TEST(PvrtcDecoderTest, BlocksAreStoredInMortonOrder)
{
	// 16x8 at 4 bpp is 4x2 blocks: block (x, y) sits at (y & 1) | (x & 1) << 1 | (x >> 1) << 2.
	Bytes data = uniform(8, 0, A_BLACK, B_WHITE, false);
	putBlock(data, 5, 0, A_WHITE, B_WHITE, false); // block (2, 1)
	putBlock(data, 6, 0, A_RED, B_WHITE, false); // block (3, 0)
	const std::vector<uint32_t> px = decode(SurfaceFormat::RGBA_PVRTC_GL_4BPP, data, 16, 8);
	EXPECT_EQ(px[6 * 16 + 10], 0xFFFFFFFFu);
	EXPECT_EQ(px[2 * 16 + 14], 0xFFFF0000u);
	EXPECT_EQ(px[6 * 16 + 2], 0xFF000000u);
}

TEST(PvrtcDecoderTest, TwoBitDirectModeUsesOneBitAPixel)
{
	// 16x8 at 2 bpp is 2x2 blocks of 8x4; the first pixel row of each block is on.
	const std::vector<uint32_t> px =
		decode(SurfaceFormat::RGBA_PVRTC_GL_2BPP, uniform(4, 0x000000FF, A_BLACK, B_WHITE, false), 16, 8);
	EXPECT_EQ(px[3], 0xFFFFFFFFu);
	EXPECT_EQ(px[16 + 3], 0xFF000000u);
	EXPECT_EQ(px[4 * 16 + 12], 0xFFFFFFFFu);
}

TEST(PvrtcDecoderTest, TwoBitInterpolatedModes)
{
	// Stored values: rows 0 and 2 all 3 (full B), rows 1 and 3 all 0. The first value's low bit
	// is the mode flag; with it set, bit 20 (low bit of the centre value) picks H-only or V-only.
	struct Case
	{
		const char* what;
		uint32_t modulation;
		uint32_t unstored; // pixel (1, 0): neighbours left/right 8, up/down 0
	} cases[] = {
		{"horizontal and vertical", 0x00FF00FE, 0xFF7F7F7F},
		{"horizontal only", 0x00EF00FF, 0xFFFFFFFF},
		{"vertical only", 0x00FF00FF, 0xFF000000},
	};
	for (const Case& c : cases)
	{
		const std::vector<uint32_t> px =
			decode(SurfaceFormat::RGB_PVRTC_GL_2BPP, uniform(4, c.modulation, A_BLACK, B_WHITE, true), 16, 8);
		EXPECT_EQ(px[0], 0xFFFFFFFFu) << c.what; // stored value 3 despite the flag bit
		EXPECT_EQ(px[16 + 1], 0xFF000000u) << c.what; // stored value 0
		EXPECT_EQ(px[1], c.unstored) << c.what;
		EXPECT_EQ(px[2 * 16 + 4], 0xFFFFFFFFu) << c.what; // centre value 3 after its flag bit
	}
}

TEST(PvrtcDecoderTest, SmallImagesDecodeFromTheMinimumBlockCount)
{
	const std::vector<uint32_t> px =
		decode(SurfaceFormat::RGBA_PVRTC_GL_4BPP, uniform(4, 0, A_RED, B_GREEN, false), 2, 1);
	EXPECT_EQ(px, (std::vector<uint32_t>{0xFFFF0000u, 0xFFFF0000u}));
}

TEST(PvrtcDecoderTest, RefusesBadInput)
{
	const Bytes data = uniform(4, 0, A_RED, B_GREEN, false);
	uint32_t out[64];
	EXPECT_THROW(gr::decodePvrtc(SurfaceFormat::ETC1_RGB_4BPP, data.data(), 32, 8, 8, out), gr::GraphicsException);
	EXPECT_THROW(gr::decodePvrtc(SurfaceFormat::RGBA_PVRTC_GL_4BPP, data.data(), 32, 6, 8, out), gr::GraphicsException);
	EXPECT_THROW(gr::decodePvrtc(SurfaceFormat::RGBA_PVRTC_GL_4BPP, data.data(), 32, 8, 0, out), gr::GraphicsException);
	EXPECT_THROW(gr::decodePvrtc(SurfaceFormat::RGBA_PVRTC_GL_4BPP, data.data(), 31, 8, 8, out), gr::GraphicsException);
	EXPECT_THROW(
		gr::decodePvrtc(SurfaceFormat::RGBA_PVRTC_GL_2BPP, data.data(), 32, 32, 8, out), gr::GraphicsException);
	EXPECT_THROW(gr::decodePvrtc(SurfaceFormat::RGBA_PVRTC_GL_4BPP, nullptr, 32, 8, 8, out), gr::GraphicsException);
}
