/*
 * Feeds small PVR files, built in memory from a header and level data, to ImageReader and checks
 * what it reports and hands out. Compressed data must pass through byte for byte when a compressed
 * format is asked for, while uncompressed and ETC1 data are also read as 32-bit colour. The PVRTC
 * level data is a computed pattern, so a level taken from the wrong place shows up as different
 * bytes. Broken headers are expected to fail in the reader's constructor with an exact message.
 */
#include "ImageFixtures.h"
#include <img/ImageReader.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <gtest/gtest.h>
#include <functional>

using gr::SurfaceFormat;
using img::ImageReader;

namespace
{
// Level data whose bytes tell the surface, the level and the position apart.
Bytes levelData(int surface, int level, int size)
{
	Bytes out(size);
	// The sum is kept modulo 256: byte 3 of level 2 in surface 1 is 64 + 32 + 21 = 117.
	for (int i = 0; i < size; ++i)
		out[i] = static_cast<uint8_t>(surface * 64 + level * 16 + i * 7);
	return out;
}

// mipMapCount counts the levels below the base, so 8 means nine levels. The data holds a surface's
// complete chain before the next surface begins, and a side that is halved to 0 counts as 1.
ImgPvrFixture pvrtc4(int width, int height, int mipMapCount, int surfaces = 1)
{
	ImgPvrFixture f;
	f.width = width;
	f.height = height;
	f.mipMapCount = mipMapCount;
	f.flags = 0x19;
	f.bitCount = 4;
	f.surfaceCount = surfaces;
	const SurfaceFormat format(SurfaceFormat::RGB_PVRTC_GL_4BPP);
	for (int s = 0; s < surfaces; ++s)
		for (int m = 0; m <= mipMapCount; ++m)
			append(f.data, levelData(s, m, format.getMemoryUsage(std::max(1, width >> m), std::max(1, height >> m))));
	return f;
}
} // namespace

TEST(PvrReader, HandsOutEveryMipLevelOfPvrtcUnchanged)
{
	const Bytes file = pvrtc4(256, 128, 8).bytes();
	ImgTestStream in(file, "tex.pvr");
	ImageReader reader(&in, io::FILEFORMAT_PVR);
	EXPECT_EQ(0, in.available()); // every level was read at construction
	EXPECT_EQ(SurfaceFormat::RGB_PVRTC_GL_4BPP, reader.format().type());
	ASSERT_EQ(9, reader.mipLevels());
	// At 4 bits a pixel the base takes 256 * 128 / 2 = 16384 bytes. From level 5, 8 x 4 pixels,
	// the size stays at 32 bytes, the smallest PVRTC data.
	const int sizes[9] = {16384, 4096, 1024, 256, 64, 32, 32, 32, 32};
	for (int m = 0; m < 9; ++m)
	{
		SCOPED_TRACE(m);
		const int w = std::max(1, 256 >> m), h = std::max(1, 128 >> m);
		EXPECT_EQ(w, reader.surfaceWidth());
		EXPECT_EQ(h, reader.surfaceHeight());
		// Asked for another format, compressed data is still copied as it is.
		const SurfaceFormat asked = m % 2 ? SurfaceFormat::RGB_PVRTC_GL_4BPP : SurfaceFormat::RGBA_PVRTC_GL_4BPP;
		Bytes out(asked.getMemoryUsage(w, h));
		ASSERT_EQ(sizes[m], static_cast<int>(out.size()));
		reader.readSurface(out.data(), 0, w, h, asked, nullptr, SurfaceFormat());
		EXPECT_EQ(levelData(0, m, sizes[m]), out);
	}
	// After the last level the size of the last level stays.
	EXPECT_EQ(1, reader.surfaceWidth());
	EXPECT_EQ(1, reader.surfaceHeight());
	// The ninth read was the last; a tenth must throw although the size still reads as 1 x 1.
	Bytes out(32);
	EXPECT_THROW(reader.readSurface(out.data(), 0, 1, 1, SurfaceFormat::RGB_PVRTC_GL_4BPP, nullptr, SurfaceFormat()),
		io::IOException);
}

TEST(PvrReader, AlphaFlagChoosesTheRgbaVariants)
{
	ImgPvrFixture f = pvrtc4(8, 8, 0);
	// 0x8000 is the alpha flag; the low byte 0x19 still names the 4-bit type.
	f.flags = 0x8019;
	Bytes file = f.bytes();
	ImgTestStream in(file, "tex.pvr");
	EXPECT_EQ(SurfaceFormat::RGBA_PVRTC_GL_4BPP, ImageReader(&in, io::FILEFORMAT_PVR).format().type());

	// bitCount stays at 4 here: the 2-bit format follows from the type 0x18 in the flags. The data
	// is resized to fit that format.
	f.flags = 0x8018;
	f.data.assign(SurfaceFormat(SurfaceFormat::RGB_PVRTC_GL_2BPP).getMemoryUsage(8, 8), 0);
	file = f.bytes();
	ImgTestStream in2(file, "tex.pvr");
	EXPECT_EQ(SurfaceFormat::RGBA_PVRTC_GL_2BPP, ImageReader(&in2, io::FILEFORMAT_PVR).format().type());
}

TEST(PvrReader, CubeMapHoldsAllFacesAndHandsOutTheFirst)
{
	// Any identifier is accepted.
	ImgPvrFixture f = pvrtc4(16, 16, 0, 6);
	f.identifier = 0xDEADBEEF;
	const Bytes file = f.bytes();
	ImgTestStream in(file, "cube.pvr");
	ImageReader reader(&in, io::FILEFORMAT_PVR);
	// The six faces of 128 bytes were read, though the reader offers one level and gives out face
	// 0 alone.
	EXPECT_EQ(0, in.available());
	EXPECT_EQ(1, reader.mipLevels());
	Bytes out(128);
	reader.readSurface(out.data(), 0, 16, 16, SurfaceFormat::RGB_PVRTC_GL_4BPP, nullptr, SurfaceFormat());
	EXPECT_EQ(levelData(0, 0, 128), out);
}

TEST(PvrReader, UncompressedTypesConvert)
{
	struct Case
	{
		int type;
		SurfaceFormat::SurfaceFormatType format;
		Bytes pixel;
		uint32_t argb;
	};
	// Two-byte pixels are little-endian words, and a channel is widened by shifting, not by
	// repeating bits. For 0x10 the word is 0xF08F: red F, green 0, blue 8, alpha F give
	// 0xF0F00080. For 0x13 it is 0x07E0, a green of 63, which becomes 0xFC.
	const Case cases[] = {
		{0x10, SurfaceFormat::R4G4B4A4, Bytes{0x8F, 0xF0}, 0xF0F00080},
		{0x11, SurfaceFormat::R5G5B5A1, Bytes{0x01, 0xF8}, 0x80F80000},
		{0x12, SurfaceFormat::A8B8G8R8, Bytes{1, 2, 3, 4}, 0x04010203},
		{0x13, SurfaceFormat::R5G6B5, Bytes{0xE0, 0x07}, 0xFF00FC00},
		{0x15, SurfaceFormat::B8G8R8, Bytes{1, 2, 3}, 0xFF010203},
		{0x16, SurfaceFormat::L8, Bytes{0x42}, 0xFF424242},
		{0x17, SurfaceFormat::A8L8, Bytes{0x42, 0x10}, 0x10424242},
		{0x1A, SurfaceFormat::A8R8G8B8, Bytes{1, 2, 3, 4}, 0x04030201},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.type);
		ImgPvrFixture f;
		f.width = 2;
		f.height = 1;
		f.flags = c.type;
		f.data = c.pixel;
		append(f.data, c.pixel);
		const Bytes file = f.bytes();
		ImgTestStream in(file, "tex.pvr");
		ImageReader reader(&in, io::FILEFORMAT_PVR);
		EXPECT_EQ(c.format, reader.format().type());
		EXPECT_EQ((std::vector<uint32_t>{c.argb, c.argb}), readArgb(reader));
	}
}

TEST(PvrReader, Etc1IsCopiedOrDecoded)
{
	ImgPvrFixture f;
	f.width = 8;
	f.height = 4;
	f.flags = 0x36;
	f.data = Bytes{0x80, 0x40, 0x20, 0x02, 0x12, 0x34, 0x56, 0x78, 0x10, 0x20, 0x30, 0x01, 0xFF, 0x00, 0xAA, 0x55};
	const Bytes file = f.bytes();
	{
		ImgTestStream in(file, "etc.pvr");
		ImageReader reader(&in, io::FILEFORMAT_PVR);
		EXPECT_EQ(f.data, readAs(reader, SurfaceFormat::ETC1_RGB_4BPP));
	}
	// Decoded by the surface conversion, exactly as a direct conversion of the same blocks.
	std::vector<uint32_t> expected(32);
	// 32 is the target row in bytes, 8 pixels of 4 bytes, and 16 the source row of two 8-byte
	// blocks. The test therefore checks agreement with copyPixels, not fixed colours.
	SurfaceFormat(SurfaceFormat::A8R8G8B8)
		.copyPixels(expected.data(), 32, SurfaceFormat(), nullptr, SurfaceFormat::ETC1_RGB_4BPP, f.data.data(), 16,
			SurfaceFormat(), nullptr, 8, 4);
	ImgTestStream in(file, "etc.pvr");
	ImageReader reader(&in, io::FILEFORMAT_PVR);
	EXPECT_EQ(expected, readArgb(reader));
}

TEST(PvrReader, RefusesBrokenFiles)
{
	struct Case
	{
		const char* name;
		std::function<void(ImgPvrFixture&)> change;
		const char* message;
	};
	const Case cases[] = {
		{"header 44", [](ImgPvrFixture& f) { f.headerSize = 44; }, "PVR file bad.pvr has an invalid header size (44)"},
		{"header 60", [](ImgPvrFixture& f) { f.headerSize = 60; }, "PVR file bad.pvr has an invalid header size (60)"},
		{"width 0", [](ImgPvrFixture& f) { f.width = 0; }, "Image bad.pvr has an unsupported size 0x1"},
		{"width 2^32-1", [](ImgPvrFixture& f) { f.width = 0xFFFFFFFF; },
			"Image bad.pvr has an unsupported size 4294967295x1"},
		{"more levels than halvings",
			[](ImgPvrFixture& f) {
				// 4 x 2 halves twice before it reaches 1 x 1, so two lower levels are possible and
				// a third is refused.
				f.width = 4;
				f.height = 2;
				f.mipMapCount = 3;
			},
			"PVR file bad.pvr has an invalid mip-map count (3)"},
		{"no surface", [](ImgPvrFixture& f) { f.surfaceCount = 0; },
			"PVR file bad.pvr has an invalid surface count (0)"},
		{"too many surfaces", [](ImgPvrFixture& f) { f.surfaceCount = 100000; },
			"PVR file bad.pvr has an invalid surface count (100000)"},
		{"data short", [](ImgPvrFixture& f) { f.width = 2; }, "Unexpected end of file in bad.pvr."},
		{"faces short", [](ImgPvrFixture& f) { f.surfaceCount = 6; }, "Unexpected end of file in bad.pvr."},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ImgPvrFixture f;
		f.data = Bytes{1, 2, 3, 4};
		c.change(f);
		const Bytes file = f.bytes();
		ImgTestStream in(file, "bad.pvr");
		try
		{
			ImageReader reader(&in, io::FILEFORMAT_PVR);
			ADD_FAILURE() << "no exception";
		}
		catch (const io::IOException& e)
		{
			EXPECT_EQ(c.message, messageOf(e));
		}
	}

	// Header cut short.
	Bytes cut = ImgPvrFixture().bytes();
	// 30 bytes are enough for the leading size field but not for the 48 bytes the message names.
	cut.resize(30);
	ImgTestStream in(cut, "bad.pvr");
	try
	{
		ImageReader reader(&in, io::FILEFORMAT_PVR);
		ADD_FAILURE() << "no exception";
	}
	catch (const io::IOException& e)
	{
		EXPECT_EQ("Failed to read 48 bytes from bad.pvr", messageOf(e));
	}
}

TEST(PvrReader, UnknownPixelTypesAreRefusedAsPlainExceptions)
{
	for (int type : {0x14, 0x1B, 0x00, 0xFF})
	{
		ImgPvrFixture f;
		// The alpha flag is set as well, and the expected message gives the low byte alone: 0x14
		// is reported as 20.
		f.flags = 0x8000 | type;
		const Bytes file = f.bytes();
		ImgTestStream in(file, "odd.pvr");
		try
		{
			ImageReader reader(&in, io::FILEFORMAT_PVR);
			ADD_FAILURE() << "no exception";
		}
		catch (const io::IOException&)
		{
			// Handlers are tried in order, so io::IOException must be caught before
			// lang::Exception could accept it as the expected refusal.
			ADD_FAILURE() << "an io::IOException";
		}
		catch (const lang::Exception& e)
		{
			EXPECT_EQ("Unsupported surface format " + std::to_string(type) + " while reading PVR texture: odd.pvr",
				messageOf(e));
		}
	}
}
