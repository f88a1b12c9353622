/*
 * Checks what ImageReader does whatever the file format: refusing file kinds, reading exact byte
 * counts, expanding colour maps, checking the destination, and starting over with reset. The tests
 * build a tiny file, wrap it in an ImgTestStream whose name must turn up in the error text, and
 * compare pixels or the whole message. A BMP or TGA reader here hands out one surface, so tests
 * that need a fresh read make a new reader or call reset.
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
Bytes smallBmp()
{
	ImgBmpFixture f;
	f.width = 2;
	f.height = 2;
	// Pixels are stored as B, G, R, so 0, 0, 255 is red. Each row is 6 bytes here and 8 in the
	// file.
	f.rows = {Bytes{0, 0, 255, 0, 255, 0}, Bytes{255, 0, 0, 255, 255, 255}};
	return f.bytes();
}

// Returns the message so that a test can compare it in one step. A call that does not throw gives
// a text no test expects, and exceptions other than IOException pass through to the test
// framework.
std::string failureOf(const std::function<void()>& f)
{
	try
	{
		f();
	}
	catch (const io::IOException& e)
	{
		return messageOf(e);
	}
	return "no exception";
}
} // namespace

TEST(ImageReader, RefusesFileKindsItDoesNotRead)
{
	const Bytes file = smallBmp();
	for (int kind : {0, 3, 4, 5, 7, 8, 9, 10, 13, 14, 15, 99})
	{
		ImgTestStream in(file, "pic.xyz");
		EXPECT_EQ("Unsupported image file format while reading pic.xyz", failureOf([&] {
			ImageReader(&in, static_cast<io::FileFormat>(kind));
		})) << kind;
	}
}

TEST(ImageReader, ReadFullyTakesOneReadCall)
{
	const Bytes data = {1, 2, 3, 4, 5};
	uint8_t buf[4] = {0, 0, 0, 0};
	ImgTestStream whole(data, "s");
	ImageReader::readFully(&whole, buf, 4);
	EXPECT_EQ(4, buf[3]);
	// A stream that delivers 2 bytes a call fails although more data follows.
	ImgTestStream pieces(data, "s", 2);
	EXPECT_EQ("Failed to read 4 bytes from s", failureOf([&] { ImageReader::readFully(&pieces, buf, 4); }));
	ImgTestStream shortStream(Bytes{1, 2}, "s");
	EXPECT_EQ("Failed to read 4 bytes from s", failureOf([&] { ImageReader::readFully(&shortStream, buf, 4); }));
}

TEST(ImageReader, ColourMapEntriesBecomeRgbaWithMissingBytesZero)
{
	struct Case
	{
		int entryBytes;
		Bytes stored;
		Bytes expected;
	};
	// Stored entries are B, G, R, A and come out as R, G, B, A: 1, 2, 3 turns into 3, 2, 1, 0. A
	// one-byte entry fills blue only. The 0xEE prefill below proves that the zeros are really
	// written.
	const Case cases[] = {
		{1, Bytes{9, 8}, Bytes{0, 0, 9, 0, 0, 0, 8, 0}},
		{3, Bytes{1, 2, 3, 4, 5, 6}, Bytes{3, 2, 1, 0, 6, 5, 4, 0}},
		{4, Bytes{1, 2, 3, 4, 5, 6, 7, 8}, Bytes{3, 2, 1, 4, 7, 6, 5, 8}},
	};
	for (const Case& c : cases)
	{
		ImgTestStream in(c.stored, "map");
		Bytes out(8, 0xEE);
		ImageReader::readColorMap(&in, c.entryBytes, 2, out.data());
		EXPECT_EQ(c.expected, out) << c.entryBytes;
	}
	// Both offsets check low byte first: 34 12 at offset 1 is 0x1234, and 12 78 56 F0 at offset 2
	// is 0xF0567812.
	const uint8_t bytes[6] = {0x00, 0x34, 0x12, 0x78, 0x56, 0xF0};
	EXPECT_EQ(0x1234, ImageReader::getUInt16LE(bytes, 1));
	EXPECT_EQ(0xF0567812u, ImageReader::getUInt32LE(bytes, 2));
}

TEST(ImageReader, DestinationMustMatchTheSurface)
{
	const Bytes file = smallBmp();
	Bytes out(64);
	const SurfaceFormat argb(SurfaceFormat::A8R8G8B8);
	struct Case
	{
		const char* name;
		void* dst;
		int pitch;
		int width;
		int height;
	};
	// Each case breaks one condition. Two 4-byte pixels need a pitch of 8, so 7 is one byte short,
	// while 12 is right for the wrong width of 3.
	const Case cases[] = {
		{"wider", out.data(), 12, 3, 2},
		{"shorter", out.data(), 8, 2, 1},
		{"pitch too small", out.data(), 7, 2, 2},
		{"no buffer", nullptr, 8, 2, 2},
	};
	for (const Case& c : cases)
	{
		ImgTestStream in(file, "pic.bmp");
		ImageReader reader(&in, io::FILEFORMAT_BMP);
		EXPECT_EQ("Invalid destination surface for pic.bmp", failureOf([&] {
			reader.readSurface(c.dst, c.pitch, c.width, c.height, argb, nullptr, SurfaceFormat());
		})) << c.name;
	}
	// A row format holds one surface.
	ImgTestStream in(file, "pic.bmp");
	ImageReader reader(&in, io::FILEFORMAT_BMP);
	reader.readSurface(out.data(), 8, 2, 2, argb, nullptr, SurfaceFormat());
	EXPECT_EQ("No more surfaces to read in pic.bmp",
		failureOf([&] { reader.readSurface(out.data(), 8, 2, 2, argb, nullptr, SurfaceFormat()); }));
}

TEST(ImageReader, WritesIntoAPalettisedDestinationThroughItsPalette)
{
	const Bytes file = smallBmp(); // top row red, green; bottom row blue, white
	// A P8 palette has 256 entries; those past the fourth are far from every pixel. The file's
	// pixels have no alpha, which compares as 0.
	std::vector<uint32_t> palette(256, 0xFF808080);
	palette[0] = 0x00FFFFFF;
	palette[1] = 0x00FF0000;
	palette[2] = 0x0000FF00;
	palette[3] = 0x000000FF;
	ImgTestStream in(file, "pic.bmp");
	ImageReader reader(&in, io::FILEFORMAT_BMP);
	Bytes out(4);
	// The pitch is 2 because P8 takes one byte per pixel. Red, green, blue and white find entries
	// 1, 2, 3 and 0.
	reader.readSurface(out.data(), 2, 2, 2, SurfaceFormat::P8, palette.data(), SurfaceFormat::A8R8G8B8);
	EXPECT_EQ((Bytes{1, 2, 3, 0}), out);
}

TEST(ImageReader, ResetStartsAnotherFileAndAFailedOneHandsOutNothing)
{
	const Bytes bmp = smallBmp();
	ImgTgaFixture tga;
	tga.width = 1;
	tga.height = 1;
	tga.data = Bytes{1, 2, 3};
	const Bytes tgaFile = tga.bytes();
	// The streams are declared before the reader, so they outlive it. The third holds 3 bytes, too
	// few for the 18-byte TGA header.
	ImgTestStream a(bmp, "a.bmp"), b(tgaFile, "b.tga"), c(Bytes{1, 2, 3}, "c.tga");

	ImageReader reader(&a, io::FILEFORMAT_BMP);
	reader.reset(&b, io::FILEFORMAT_TGA);
	EXPECT_EQ(SurfaceFormat::R8G8B8, reader.format().type());
	EXPECT_EQ((std::vector<uint32_t>{0xFF030201}), readArgb(reader));

	EXPECT_THROW(reader.reset(&c, io::FILEFORMAT_TGA), io::IOException);
	EXPECT_EQ(0, reader.surfaceWidth());
	Bytes out(16);
	// A size of 0 x 0 agrees with the width the failed reset left, so the refusal is about missing
	// surfaces and not about the destination.
	EXPECT_EQ("No more surfaces to read in c.tga",
		failureOf([&] { reader.readSurface(out.data(), 0, 0, 0, SurfaceFormat::A8R8G8B8, nullptr, SurfaceFormat()); }));
}
