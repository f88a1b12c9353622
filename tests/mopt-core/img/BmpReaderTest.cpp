/*
 * Checks ImageReader on BMP files that are built in memory from fixtures. One table of readable
 * layouts serves two tests: the first compares size, format and pixels with values worked out by
 * hand, the second compares the pixels with ImageMagick's. Further tests cover raw row copies and
 * their pitch, rows too large for the scratch pool, and the exact message for each broken file.
 * The layouts and the broken files mostly start from the same small 24-bit picture, so a change to
 * that picture reaches both tables.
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
// Packs 0xRRGGBB colours as a 24-bit row stores them, blue first: 0xFF0000 becomes 00 00 FF. Row
// padding is not included here, although the expected file sizes count it.
Bytes bgr(std::initializer_list<uint32_t> rgb)
{
	Bytes out;
	for (uint32_t c : rgb)
	{
		out.push_back(static_cast<uint8_t>(c));
		out.push_back(static_cast<uint8_t>(c >> 8));
		out.push_back(static_cast<uint8_t>(c >> 16));
	}
	return out;
}

// Expected pixels are 0xAARRGGBB with full alpha, whatever the file stores beside the colour.
std::vector<uint32_t> opaque(std::initializer_list<uint32_t> rgb)
{
	std::vector<uint32_t> out;
	for (uint32_t c : rgb)
		out.push_back(0xFF000000u | c);
	return out;
}

ImgBmpFixture rgb24()
{
	ImgBmpFixture f;
	f.width = 3;
	f.height = 2;
	f.bits = 24;
	// The rows are listed in picture order, top row first, which is also the order of the expected
	// pixels.
	f.rows = {bgr({0xFF0000, 0x00FF00, 0x0000FF}), bgr({0xFFFFFF, 0x000000, 0x808080})};
	return f;
}

// A picture of one row with a full colour map, where entry i is 0x400000 + i * 0x010203, so entry
// 1 is 0x410203. Entry 255 comes to 0x014100FD and carries into the top byte; the expected value
// is still right because the alpha OR-ed over it is 0xFF.
ImgBmpFixture palettised(int bits, int width, const Bytes& row)
{
	ImgBmpFixture f;
	f.width = width;
	f.height = 1;
	f.bits = bits;
	for (int i = 0; i < (1 << bits); ++i)
		f.palette.push_back(static_cast<uint32_t>(i * 0x010203 + 0x400000));
	f.rows = {row};
	return f;
}

struct BmpCase
{
	const char* name;
	ImgBmpFixture fixture;
	size_t fileSize; // counted by hand from the layout
	SurfaceFormat::SurfaceFormatType format;
	// Pixels row by row from the top, whichever way the file stores its rows.
	std::vector<uint32_t> argb;
};

// Each size is the 14-byte file header, the info header, any colour map or gap, and the rows
// padded to multiples of 4 bytes. For the first case that is 14 + 40 + 2 * 12 = 78.
std::vector<BmpCase> bmpCases()
{
	std::vector<BmpCase> cases;
	// 24 bits, 3 wide: rows of 9 pixel bytes and 3 padding bytes.
	cases.push_back({"rgb24", rgb24(), 14 + 40 + 2 * 12, SurfaceFormat::R8G8B8,
		opaque({0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x000000, 0x808080})});
	{
		ImgBmpFixture f = rgb24();
		f.headerSize = 64;
		// This and the next variants take their pixels from cases[0], so the plain rgb24 case must
		// stay first in the list.
		cases.push_back({"rgb24 with 64-byte header", f, 14 + 64 + 2 * 12, SurfaceFormat::R8G8B8, cases[0].argb});
	}
	{
		ImgBmpFixture f = rgb24();
		f.height = -2; // rows stored top row first
		cases.push_back({"rgb24 top-down", f, 14 + 40 + 2 * 12, SurfaceFormat::R8G8B8, cases[0].argb});
	}
	{
		ImgBmpFixture f = rgb24();
		// The gap lies ahead of the pixels, so a reader that took them to start right after the
		// header would return shifted colours.
		f.extraGap = 5;
		cases.push_back({"rgb24 after a gap", f, 14 + 40 + 5 + 2 * 12, SurfaceFormat::R8G8B8, cases[0].argb});
	}
	{
		ImgBmpFixture f = rgb24();
		f.headerSize = 12;
		f.height = 2;
		cases.push_back({"rgb24 with 12-byte header", f, 14 + 12 + 2 * 12, SurfaceFormat::R8G8B8, cases[0].argb});
	}
	{
		// The fourth byte of a 32-bit pixel is never alpha.
		ImgBmpFixture f;
		f.bits = 32;
		f.width = 2;
		f.height = 1;
		// Bytes run blue, green, red, unused: 10 20 30 00 is 0x302010. The unused bytes differ,
		// 0x00 and 0x7F, yet both pixels are expected opaque.
		f.rows = {Bytes{0x10, 0x20, 0x30, 0x00, 0x40, 0x50, 0x60, 0x7F}};
		cases.push_back({"x8r8g8b8", f, 14 + 40 + 8, SurfaceFormat::X8R8G8B8, opaque({0x302010, 0x605040})});
	}
	{
		ImgBmpFixture f;
		f.bits = 16;
		f.width = 3;
		f.height = 1;
		Bytes row;
		// Pure red, green and blue at the 5-bit maximum: 31 shifted left by 3 is 248, hence 0xF8
		// in the expected colours. The 6 pixel bytes are padded to 8.
		putU16(row, 0x7C00);
		putU16(row, 0x03E0);
		putU16(row, 0x001F);
		f.rows = {row};
		cases.push_back({"r5g5b5", f, 14 + 40 + 8, SurfaceFormat::R5G5B5, opaque({0xF80000, 0x00F800, 0x0000F8})});
	}
	{
		// 8 bits with 3 colours used: a colour map of 3 entries of 4 bytes.
		ImgBmpFixture f;
		f.bits = 8;
		f.width = 3;
		f.height = 1;
		f.colorsUsed = 3;
		f.palette = {0x112233, 0x445566, 0x778899};
		// Indices out of order show that the map is really used: 2, 0, 1 must give the third,
		// first and second colour.
		f.rows = {Bytes{2, 0, 1}};
		cases.push_back(
			{"p8 with 3 colours", f, 14 + 40 + 12 + 4, SurfaceFormat::P8, opaque({0x778899, 0x112233, 0x445566})});
	}
	{
		// Colours used 0: 256 entries.
		ImgBmpFixture f = palettised(8, 2, Bytes{255, 1});
		cases.push_back({"p8 with 256 colours", f, 14 + 40 + 1024 + 4, SurfaceFormat::P8,
			opaque({0x400000 + 255 * 0x010203, 0x410203})});
	}
	{
		ImgBmpFixture f = palettised(8, 2, Bytes{3, 4});
		f.headerSize = 12; // OS/2: always 256 entries of 3 bytes
		cases.push_back({"p8 with 12-byte header", f, 14 + 12 + 768 + 4, SurfaceFormat::P8,
			opaque({0x400000 + 3 * 0x010203, 0x400000 + 4 * 0x010203})});
	}
	{
		// 4 bits, 9 wide: 5 bytes of pixels, 3 of padding; high nibble first.
		ImgBmpFixture f = palettised(4, 9, Bytes{0x01, 0x23, 0x45, 0x67, 0x80});
		std::vector<uint32_t> expected;
		// The nibbles count 0 to 8, so pixel i shows entry i; the low nibble of the last byte,
		// 0x80, belongs to no pixel.
		for (int i = 0; i < 9; ++i)
			expected.push_back(0xFF000000u | (0x400000 + i * 0x010203));
		cases.push_back({"p4 9 wide", f, 14 + 40 + 64 + 8, SurfaceFormat::P4, expected});
	}
	{
		// With a single pixel only the high nibble counts: 0xF0 is entry 15, in a row of one byte
		// padded to 4.
		ImgBmpFixture f = palettised(4, 1, Bytes{0xF0});
		cases.push_back({"p4 1 wide", f, 14 + 40 + 64 + 4, SurfaceFormat::P4, opaque({0x400000 + 15 * 0x010203})});
	}
	return cases;
}
} // namespace

TEST(BmpReader, ReadsEveryLayoutBottomRowFirst)
{
	for (const BmpCase& c : bmpCases())
	{
		SCOPED_TRACE(c.name);
		const Bytes file = c.fixture.bytes();
		// Checked before reading, so that a wrongly built fixture is not mistaken for a reader
		// error.
		ASSERT_EQ(c.fileSize, file.size());
		ImgTestStream in(file, "pic.bmp");
		ImageReader reader(&in, io::FILEFORMAT_BMP);
		EXPECT_EQ(c.format, reader.format().type());
		EXPECT_EQ(c.fixture.width, reader.surfaceWidth());
		// A negative height only marks the row order; the reader must report 2 for -2.
		EXPECT_EQ(c.fixture.height < 0 ? -c.fixture.height : c.fixture.height, reader.surfaceHeight());
		EXPECT_EQ(1, reader.mipLevels());
		EXPECT_EQ(c.argb, readArgb(reader));
		EXPECT_EQ(0, in.available()); // every stored row, padding included, was read
	}
}

TEST(BmpReader, ImageMagickDecodesTheSamePixels)
{
	// GTEST_SKIP returns from the whole test, so the first case that cannot be decoded ends the
	// loop for the remaining ones too.
	for (const BmpCase& c : bmpCases())
	{
		if (c.fixture.headerSize == 64)
			continue; // the 64-byte header is not one ImageMagick reads
		SCOPED_TRACE(c.name);
		const Bytes file = c.fixture.bytes();
		std::vector<uint32_t> expected;
		if (!decodeWithImageMagick(file, "bmp", &expected))
			GTEST_SKIP() << "ImageMagick's convert is not available";
		ImgTestStream in(file, "pic.bmp");
		ImageReader reader(&in, io::FILEFORMAT_BMP);
		std::vector<uint32_t> ours = readArgb(reader);
		// Our conversion does not replicate low bits (5-bit 31 is 248); compare the top 5 bits.
		ASSERT_EQ(expected.size(), ours.size());
		// The mask also drops the top byte, so alpha is not compared here.
		for (size_t i = 0; i < ours.size(); ++i)
			EXPECT_EQ(expected[i] & 0xF8F8F8, ours[i] & 0xF8F8F8) << "pixel " << i;
	}
}

TEST(BmpReader, SameFormatRowsAreCopiedWithoutTheColourMap)
{
	ImgBmpFixture f = palettised(8, 3, Bytes{7, 8, 9});
	const Bytes file = f.bytes();
	ImgTestStream in(file, "pic.bmp");
	ImageReader reader(&in, io::FILEFORMAT_BMP);
	// The indices come back as stored, not turned into colours.
	EXPECT_EQ((Bytes{7, 8, 9}), readAs(reader, SurfaceFormat::P8));

	// 4-bit rows of 9 pixels take 5 bytes: a pitch of 4 would be overrun and is refused.
	const Bytes file4 = palettised(4, 9, Bytes{0x01, 0x23, 0x45, 0x67, 0x80}).bytes();
	ImgTestStream in4(file4, "pic.bmp");
	ImageReader reader4(&in4, io::FILEFORMAT_BMP);
	Bytes out(5, 0xEE);
	// The same reader is used again right after this, so the refusal must leave it able to deliver
	// the row.
	EXPECT_THROW(
		reader4.readSurface(out.data(), 4, 9, 1, SurfaceFormat::P4, nullptr, SurfaceFormat()), io::IOException);
	reader4.readSurface(out.data(), 5, 9, 1, SurfaceFormat::P4, nullptr, SurfaceFormat());
	EXPECT_EQ((Bytes{0x01, 0x23, 0x45, 0x67, 0x80}), out);
}

TEST(BmpReader, WideRowsComeFromTheHeap)
{
	// 8200 pixels of 4 bytes: two rows do not fit the 64 KiB scratch pool.
	ImgBmpFixture f;
	f.bits = 32;
	f.width = 8200;
	f.height = 2;
	// A row is 32800 bytes, so two take 65600, just over the pool's 65536; a width of 8192 would
	// still fit exactly. The top row varies only in blue and the bottom row only in red, so
	// swapped or overlapping rows would show.
	Bytes top(4 * f.width), bottom(4 * f.width);
	for (int i = 0; i < f.width; ++i)
	{
		top[4 * i] = static_cast<uint8_t>(i);
		bottom[4 * i + 2] = static_cast<uint8_t>(i);
	}
	f.rows = {top, bottom};
	const Bytes file = f.bytes();
	ImgTestStream in(file, "wide.bmp");
	ImageReader reader(&in, io::FILEFORMAT_BMP);
	std::vector<uint32_t> argb = readArgb(reader);
	// The last pixel of each row is checked: 8199 % 256 is 7, giving 0xFF000007 at the top and
	// 0xFF070000 at the bottom.
	EXPECT_EQ(0xFF000000u | 8199 % 256, argb[8199]);
	EXPECT_EQ(0xFF000000u | (8199 % 256) << 16, argb[8200 + 8199]);
}

TEST(BmpReader, RefusesBrokenHeadersWithTheFileName)
{
	struct Case
	{
		const char* name;
		// Alters the fixture before it is turned into bytes, while patch alters the finished
		// bytes, for damage such as a cut file. Either may be null.
		std::function<void(ImgBmpFixture&)> change;
		std::function<void(Bytes&)> patch;
		const char* message;
	};
	// In the last case 30 bytes remain: after the 14-byte file header and the 4-byte size field,
	// 36 of the header's 40 bytes are still wanted but only 12 are left.
	const Case cases[] = {
		{"signature", nullptr, [](Bytes& b) { b[0] = 'X'; }, "BMP bad.bmp header corrupted, id invalid"},
		{"108-byte header", [](ImgBmpFixture& f) { f.headerSize = 108; }, nullptr,
			"BMP bad.bmp header corrupted, header wrong size"},
		{"124-byte header", [](ImgBmpFixture& f) { f.headerSize = 124; }, nullptr,
			"BMP bad.bmp header corrupted, header wrong size"},
		{"11-byte header", [](ImgBmpFixture& f) { f.headerSize = 11; }, nullptr,
			"BMP bad.bmp header corrupted, header wrong size"},
		{"52-byte header", [](ImgBmpFixture& f) { f.headerSize = 52; }, nullptr,
			"BMP bad.bmp header corrupted, invalid compression (0)"},
		{"1 bit", [](ImgBmpFixture& f) { f.bits = 1; }, nullptr,
			"BMP bad.bmp header corrupted, invalid bits per pixel (1)"},
		{"4 bits, 12-byte header",
			[](ImgBmpFixture& f) {
				// Four bits are refused only in combination with this header; the same depth is
				// read with a 40-byte one.
				f.headerSize = 12;
				f.bits = 4;
			},
			nullptr, "BMP bad.bmp header corrupted, invalid bits per pixel (4)"},
		{"2 planes", [](ImgBmpFixture& f) { f.planes = 2; }, nullptr,
			"BMP bad.bmp header corrupted, invalid planes (2)"},
		{"run-length 8", [](ImgBmpFixture& f) { f.compression = 1; }, nullptr,
			"BMP bad.bmp header corrupted, invalid compression (1)"},
		{"run-length 4", [](ImgBmpFixture& f) { f.compression = 2; }, nullptr,
			"BMP bad.bmp header corrupted, invalid compression (2)"},
		{"bit fields", [](ImgBmpFixture& f) { f.compression = 3; }, nullptr,
			"BMP bad.bmp header corrupted, invalid compression (3)"},
		{"300 colours",
			[](ImgBmpFixture& f) {
				f.bits = 8;
				// An 8-bit index reaches 256 entries at most, so 300 cannot be a valid count.
				f.colorsUsed = 300;
			},
			nullptr, "BMP bad.bmp header corrupted, invalid no of used colors (300)"},
		{"data offset inside the header", [](ImgBmpFixture& f) { f.dataOffset = 20; }, nullptr,
			"BMP bad.bmp header corrupted, invalid data offset (20)"},
		{"width 0", [](ImgBmpFixture& f) { f.width = 0; }, nullptr, "Image bad.bmp has an unsupported size 0x2"},
		{"width 70000", [](ImgBmpFixture& f) { f.width = 70000; }, nullptr,
			"Image bad.bmp has an unsupported size 70000x2"},
		{"16384 square",
			[](ImgBmpFixture& f) {
				f.width = 16384;
				f.height = 16384;
			},
			nullptr, "Image bad.bmp has an unsupported size 16384x16384"},
		{"rows missing", [](ImgBmpFixture& f) { f.height = 1000; }, nullptr, "Unexpected end of file in bad.bmp."},
		{"last row short", nullptr, [](Bytes& b) { b.pop_back(); }, "Unexpected end of file in bad.bmp."},
		{"gap past the end", [](ImgBmpFixture& f) { f.dataOffset = 5000; }, nullptr,
			"Unexpected end of file in bad.bmp."},
		{"header cut", nullptr, [](Bytes& b) { b.resize(30); }, "Failed to read 36 bytes from bad.bmp"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ImgBmpFixture f = rgb24();
		// A null entry is an empty std::function, and calling it would throw
		// std::bad_function_call.
		if (c.change)
			c.change(f);
		Bytes file = f.bytes();
		if (c.patch)
			c.patch(file);
		ImgTestStream in(file, "bad.bmp");
		try
		{
			// Construction alone must raise every one of these errors, missing pixel rows
			// included, since no surface is read here.
			ImageReader reader(&in, io::FILEFORMAT_BMP);
			ADD_FAILURE() << "no exception";
		}
		catch (const io::IOException& e)
		{
			EXPECT_EQ(c.message, messageOf(e));
		}
	}
}
