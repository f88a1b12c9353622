/*
 * Builds small TGA files in memory, reads them through ImageReader and compares the colours, top
 * row first, with hand-written lists. One table serves two tests, a direct check and a comparison
 * with ImageMagick; the plain cases store the same four pixels, so the expected order shows what
 * the descriptor did. The remaining tests cover packets that run past a row's end and files that
 * are broken. Header faults and data that is plainly too short must fail in the constructor, while
 * a packet cut near the end fails later, during the read.
 */
#include "ImageFixtures.h"
#include <img/ImageReader.h>
#include <io/IOException.h>
#include <gtest/gtest.h>
#include <functional>

using gr::SurfaceFormat;
using img::ImageReader;

namespace
{
// Four pixels, red, green, blue, white, as stored at each depth.
Bytes pixels(int depth)
{
	const uint32_t argb[4] = {0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF};
	Bytes out;
	for (uint32_t c : argb)
	{
		if (depth == 16)
		{
			// Keeps the top five bits of a channel, red highest: pure red gives 31 << 10 = 0x7C00.
			// The alpha is lost and bit 15 stays 0.
			const int v = ((c >> 19 & 31) << 10) | ((c >> 11 & 31) << 5) | (c >> 3 & 31);
			putU16(out, v);
			continue;
		}
		out.push_back(static_cast<uint8_t>(c));
		out.push_back(static_cast<uint8_t>(c >> 8));
		out.push_back(static_cast<uint8_t>(c >> 16));
		if (depth == 32)
			out.push_back(static_cast<uint8_t>(c >> 24));
	}
	return out;
}

ImgTgaFixture direct(int depth, int descriptor)
{
	ImgTgaFixture f;
	f.depth = depth;
	f.descriptor = descriptor;
	f.data = pixels(depth);
	return f;
}

// The map holds red, green and blue as entries 0 to 2, and the pixels are indices into it. The
// descriptor keeps its default, so the stored rows are read bottom-up.
ImgTgaFixture mapped(int entryBits)
{
	ImgTgaFixture f;
	f.imageType = 1;
	f.colorMapType = 1;
	f.depth = 8;
	f.entryBits = entryBits;
	f.colorMapLength = 3;
	const uint32_t rgb[3] = {0xFF0000, 0x00FF00, 0x0000FF};
	for (uint32_t c : rgb)
	{
		if (entryBits == 16)
		{
			putU16(f.colorMap, ((c >> 19 & 31) << 10) | ((c >> 11 & 31) << 5) | (c >> 3 & 31));
			continue;
		}
		f.colorMap.push_back(static_cast<uint8_t>(c));
		f.colorMap.push_back(static_cast<uint8_t>(c >> 8));
		f.colorMap.push_back(static_cast<uint8_t>(c >> 16));
		// The fourth byte must not reach the result: the expected colours are those of the 24-bit
		// map, with alpha 0xFF.
		if (entryBits == 32)
			f.colorMap.push_back(0x55);
	}
	f.data = Bytes{2, 1, 0, 1};
	return f;
}

struct TgaCase
{
	const char* name;
	ImgTgaFixture fixture;
	SurfaceFormat::SurfaceFormatType format;
	std::vector<uint32_t> argb; // top row first
};

std::vector<TgaCase> tgaCases()
{
	// Stored rows: (red, green) then (blue, white). Bottom-up files show them swapped.
	const std::vector<uint32_t> bottomUp = {0xFF0000FF, 0xFFFFFFFF, 0xFFFF0000, 0xFF00FF00};
	const std::vector<uint32_t> topDown = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFFFF};
	const std::vector<uint32_t> withAlpha = {0x80FF0000, 0xFF00FF00, 0x400000FF, 0xFFFFFFFF};
	std::vector<TgaCase> cases;
	cases.push_back({"24 bits bottom-up", direct(24, 0), SurfaceFormat::R8G8B8, bottomUp});
	cases.push_back({"24 bits top-down", direct(24, 0x20), SurfaceFormat::R8G8B8, topDown});
	// Bit 0x20 puts the top row first, and the low bits count 8 alpha bits.
	cases.push_back({"32 bits descriptor 0x28", direct(32, 0x28), SurfaceFormat::A8R8G8B8, withAlpha});
	{
		TgaCase c = {
			"16 bits", direct(16, 0x20), SurfaceFormat::R5G5B5, {0xFFF80000, 0xFF00F800, 0xFF0000F8, 0xFFF8F8F8}};
		cases.push_back(c);
	}
	{
		ImgTgaFixture f = direct(24, 0x20);
		// The seven bytes lie between header and pixels; taken for pixels they would shift the
		// colours.
		f.idLength = 7;
		cases.push_back({"identification field skipped", f, SurfaceFormat::R8G8B8, topDown});
	}
	// Colour-mapped, bottom-up: stored rows (2, 1) and (0, 1) show as (0, 1) then (2, 1).
	const std::vector<uint32_t> mappedArgb = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFF00FF00};
	cases.push_back({"map of 24-bit entries", mapped(24), SurfaceFormat::P8, mappedArgb});
	cases.push_back({"map of 32-bit entries", mapped(32), SurfaceFormat::P8, mappedArgb});
	// Five-bit map entries spread over the full range, so 31 becomes 0xFF. In the direct 16-bit
	// case above it becomes 0xF8.
	cases.push_back({"map of 16-bit entries", mapped(16), SurfaceFormat::P8, mappedArgb});
	{
		// An 8-bit grey image has no colour map: its indices are grey levels.
		ImgTgaFixture f;
		f.imageType = 3;
		f.depth = 8;
		f.descriptor = 0x20;
		f.data = Bytes{0, 0x40, 0x80, 0xFF};
		cases.push_back({"grey", f, SurfaceFormat::P8, {0xFF000000, 0xFF404040, 0xFF808080, 0xFFFFFFFF}});
	}
	{
		// Run-length: a run of 2 red pixels, then a raw packet of 2 (blue, white).
		ImgTgaFixture f;
		f.imageType = 10;
		f.descriptor = 0x20;
		// A header's top bit marks a run and the low seven bits hold the count less one: 0x81
		// repeats one pixel twice, 0x01 is followed by two pixels.
		f.data = Bytes{0x81, 0x00, 0x00, 0xFF, 0x01, 0xFF, 0x00, 0x00, 0xFF, 0xFF, 0xFF};
		cases.push_back(
			{"run-length 24 bits", f, SurfaceFormat::R8G8B8, {0xFFFF0000, 0xFFFF0000, 0xFF0000FF, 0xFFFFFFFF}});
	}
	{
		ImgTgaFixture f = mapped(24);
		f.imageType = 9;
		f.descriptor = 0x20;
		f.data = Bytes{0x81, 2, 0x81, 1};
		cases.push_back(
			{"run-length colour-mapped", f, SurfaceFormat::P8, {0xFF0000FF, 0xFF0000FF, 0xFF00FF00, 0xFF00FF00}});
	}
	return cases;
}
} // namespace

TEST(TgaReader, ReadsDirectColourMappedAndRunLengthImages)
{
	for (const TgaCase& c : tgaCases())
	{
		SCOPED_TRACE(c.name);
		const Bytes file = c.fixture.bytes();
		ImgTestStream in(file, "pic.tga");
		ImageReader reader(&in, io::FILEFORMAT_TGA);
		EXPECT_EQ(c.format, reader.format().type());
		EXPECT_EQ(2, reader.surfaceWidth());
		EXPECT_EQ(2, reader.surfaceHeight());
		EXPECT_EQ(c.argb, readArgb(reader));
		EXPECT_EQ(0, in.available());
	}
}

TEST(TgaReader, ImageMagickDecodesTheSamePixels)
{
	for (const TgaCase& c : tgaCases())
	{
		if (c.fixture.imageType == 3 || c.fixture.entryBits == 16)
			continue; // kinds ImageMagick reads differently (grey as such, 16-bit maps)
		SCOPED_TRACE(c.name);
		const Bytes file = c.fixture.bytes();
		std::vector<uint32_t> expected;
		if (!decodeWithImageMagick(file, "tga", &expected))
			GTEST_SKIP() << "ImageMagick's convert is not available";
		ImgTestStream in(file, "pic.tga");
		ImageReader reader(&in, io::FILEFORMAT_TGA);
		std::vector<uint32_t> ours = readArgb(reader);
		ASSERT_EQ(expected.size(), ours.size());
		// Compares the top five bits of a channel, since 31 may be widened to 0xF8 or 0xFF and
		// both give 0xF8 here. Alpha counts when the format has one.
		const uint32_t mask = reader.format().hasAlpha() ? 0xF8F8F8F8 : 0x00F8F8F8;
		for (size_t i = 0; i < ours.size(); ++i)
			EXPECT_EQ(expected[i] & mask, ours[i] & mask) << "pixel " << i;
	}
}

TEST(TgaReader, PacketsNeverCrossARow)
{
	// Rows of 3 pixels: a run of 5 fills the row and drops the rest; a raw packet of 5 consumes
	// five pixels and keeps three. Each row then starts with a new packet header.
	ImgTgaFixture f;
	f.imageType = 10;
	f.width = 3;
	f.height = 3;
	f.descriptor = 0x20;
	// A raw packet's surplus pixels must be read and thrown away, or their bytes would be taken
	// for the next header. Of the 15 bytes after 0x04 the last six are the surplus.
	f.data = Bytes{0x84, 0x01, 0x02, 0x03, // run of 5
		0x04, 1, 1, 1, 2, 2, 2, 3, 3, 3, 9, 9, 9, 9, 9, 9, // raw packet of 5
		0x83, 0x07, 0x07, 0x07}; // run of 4
	const Bytes file = f.bytes();
	ImgTestStream in(file, "rle.tga");
	ImageReader reader(&in, io::FILEFORMAT_TGA);
	std::vector<uint32_t> argb = readArgb(reader);
	const std::vector<uint32_t> expected = {
		0xFF030201, 0xFF030201, 0xFF030201, 0xFF010101, 0xFF020202, 0xFF030303, 0xFF070707, 0xFF070707, 0xFF070707};
	EXPECT_EQ(expected, argb);
	EXPECT_EQ(0, in.available());
}

TEST(TgaReader, RefusesBrokenHeadersWithTheFileName)
{
	struct Case
	{
		const char* name;
		std::function<void(ImgTgaFixture&)> change;
		const char* message;
	};
	const Case cases[] = {
		{"descriptor 0x40", [](ImgTgaFixture& f) { f.descriptor = 0x40; }, "Invalid bits per pixel in bad.tga"},
		{"descriptor 0x80", [](ImgTgaFixture& f) { f.descriptor = 0x80; }, "Invalid bits per pixel in bad.tga"},
		{"15 bits", [](ImgTgaFixture& f) { f.depth = 15; }, "Invalid bits per pixel in bad.tga"},
		{"4 bits", [](ImgTgaFixture& f) { f.depth = 4; }, "Invalid bits per pixel in bad.tga"},
		{"0 bits", [](ImgTgaFixture& f) { f.depth = 0; }, "Invalid bits per pixel in bad.tga"},
		{"40 bits", [](ImgTgaFixture& f) { f.depth = 40; }, "Invalid bits per pixel in bad.tga"},
		{"colour map type 2",
			[](ImgTgaFixture& f) {
				f.colorMapType = 2;
				f.idLength = 200;
			},
			"Invalid bits per pixel in bad.tga"},
		{"run-length 0 bits",
			[](ImgTgaFixture& f) {
				// Depth 0 gets another message when the image is run-length coded than when it is
				// not.
				f.imageType = 10;
				f.depth = 0;
			},
			"RLE Targa (bad.tga) not supported with 4-bit images"},
		{"map type 1 without entries", [](ImgTgaFixture& f) { f.colorMapType = 1; },
			"Invalid color map type in bad.tga"},
		{"257 entries",
			[](ImgTgaFixture& f) {
				f.colorMapType = 1;
				// An 8-bit index reaches 256 entries, one fewer than here.
				f.colorMapLength = 257;
				f.entryBits = 24;
			},
			"Invalid color map length in bad.tga"},
		{"first entry 1",
			[](ImgTgaFixture& f) {
				f.colorMapType = 1;
				f.colorMapLength = 2;
				f.firstEntry = 1;
				f.entryBits = 24;
			},
			"Invalid color map length in bad.tga"},
		{"40-bit entries",
			[](ImgTgaFixture& f) {
				f.colorMapType = 1;
				f.colorMapLength = 2;
				f.entryBits = 40;
			},
			"Invalid color map entry size in bad.tga"},
		{"4-bit entries",
			[](ImgTgaFixture& f) {
				f.colorMapType = 1;
				f.colorMapLength = 2;
				f.entryBits = 4;
			},
			"Invalid color map entry size in bad.tga"},
		{"map cut",
			[](ImgTgaFixture& f) {
				f.colorMapType = 1;
				// No map data is added, so the entry reads use up the 12 pixel bytes and then fail
				// on a single 3-byte entry.
				f.colorMapLength = 200;
				f.entryBits = 24;
			},
			"Failed to read 3 bytes from bad.tga"},
		{"width 0", [](ImgTgaFixture& f) { f.width = 0; }, "Image bad.tga has an unsupported size 0x2"},
		{"rows missing", [](ImgTgaFixture& f) { f.height = 3; }, "Unexpected end of file in bad.tga."},
		{"packets missing",
			[](ImgTgaFixture& f) {
				f.imageType = 10;
				// Even full runs of 128 pixels would need 8 packets of 4 bytes a row, 32000 bytes
				// in total, and 12 are there.
				f.width = 1000;
				f.height = 1000;
			},
			"Unexpected end of file in bad.tga."},
		{"identification field cut",
			[](ImgTgaFixture& f) {
				f.idLength = 20;
				f.data.clear();
			},
			"Unexpected end of file in bad.tga."},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// The base is a valid 2 x 2 image with 12 bytes of pixels, so the change alone causes the
		// refusal.
		ImgTgaFixture f = direct(24, 0);
		c.change(f);
		Bytes file = f.bytes();
		// This fault needs the finished file: the 18-byte header is kept and 10 of the 20
		// identification bytes.
		if (std::string(c.name) == "identification field cut")
			file.resize(18 + 10);
		ImgTestStream in(file, "bad.tga");
		try
		{
			ImageReader reader(&in, io::FILEFORMAT_TGA);
			ADD_FAILURE() << "no exception";
		}
		catch (const io::IOException& e)
		{
			EXPECT_EQ(c.message, messageOf(e));
		}
	}
}

TEST(TgaReader, TruncatedPacketsFailDuringTheRead)
{
	ImgTgaFixture f;
	f.imageType = 10;
	f.width = 2;
	f.height = 2;
	// The run fills the first row. The raw packet promises 6 bytes and has 4, so its second pixel
	// fails. Two rows could be coded in 8 bytes, so the length of 9 alone does not give the cut
	// away.
	f.data = Bytes{0x81, 1, 2, 3, 0x01, 4, 5, 6, 7}; // second row's raw packet lacks a pixel byte set
	const Bytes file = f.bytes();
	ImgTestStream in(file, "cut.tga");
	// Stands outside the try block because opening must succeed; the failure belongs to the read.
	ImageReader reader(&in, io::FILEFORMAT_TGA);
	try
	{
		readArgb(reader);
		ADD_FAILURE() << "no exception";
	}
	catch (const io::IOException& e)
	{
		EXPECT_EQ("Failed to read 3 bytes from cut.tga", messageOf(e));
	}
}
