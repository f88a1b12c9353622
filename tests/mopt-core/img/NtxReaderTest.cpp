/*
 * Checks how ImageReader handles NTX files: plain rows, colour-mapped images, Huffman-compressed
 * bodies and broken headers or data. The tests start from a small fixture, change some fields,
 * turn it into bytes and compare the decoded pixels with values worked out by the test itself. The
 * broken files must fail while the reader is being constructed, before any surface is requested. A
 * new stream and reader serve each read, because reading uses up both the stream and the surface.
 */
#include "ImageFixtures.h"
#include <img/ImageReader.h>
#include <io/IOException.h>
#include <lang/Ptr.h>
#include <gtest/gtest.h>
#include <functional>

using gr::SurfaceFormat;
using img::ImageReader;

namespace
{
// A 3 x 2 R5G6B5 image: two rows of 6 bytes, top row first.
ImgNtxFixture rgb565()
{
	ImgNtxFixture f;
	f.width = 3;
	f.height = 2;
	f.format = SurfaceFormat::R5G6B5;
	for (int v : {0xF800, 0x07E0, 0x001F, 0xFFFF, 0x0000, 0x8410})
		putU16(f.body, v);
	return f;
}
// The 5- and 6-bit channels move to the top of their byte and the low bits stay zero, so full
// white 0xFFFF gives F8 FC F8 and not FF FF FF. 0x8410 holds 16, 32 and 16, which become 0x80
// each. Alpha is filled with FF.
const std::vector<uint32_t> RGB565_ARGB = {0xFFF80000, 0xFF00FC00, 0xFF0000F8, 0xFFF8FCF8, 0xFF000000, 0xFF808080};

// A colour-mapped image: 16 entries of A8B8G8R8 (bytes R, G, B, A), then index rows.
ImgNtxFixture mapped(int width, int height)
{
	ImgNtxFixture f;
	f.width = width;
	f.height = height;
	f.format = SurfaceFormat::A8B8G8R8;
	f.colorMapCount = 16;
	for (int i = 0; i < 16; ++i)
	{
		f.body.push_back(static_cast<uint8_t>(i * 16)); // R
		f.body.push_back(static_cast<uint8_t>(255 - i)); // G
		f.body.push_back(static_cast<uint8_t>(i)); // B
		f.body.push_back(static_cast<uint8_t>(128 + i)); // A
	}
	// 7 and 16 share no factor, so the indices run 0, 7, 14, 5 and so on, and any 16 pixels in a
	// row use every entry once.
	for (int i = 0; i < width * height; ++i)
		f.body.push_back(static_cast<uint8_t>((i * 7) % 16));
	return f;
}

// The colour mapped() stores for an index, reordered to 0xAARRGGBB. Index 7 has R 112, G 248, B 7
// and A 135, which gives 0x8770F807.
uint32_t mappedArgb(int index)
{
	return (static_cast<uint32_t>(128 + index) << 24) | (index * 16 << 16) | ((255 - index) << 8) | index;
}

// The caller owns the new reader and puts it in a lang::Ptr. The stream must be declared before
// that pointer so that it is destroyed after the reader.
ImageReader* open(ImgTestStream& in) { return new ImageReader(&in, io::FILEFORMAT_NTX); }
} // namespace

TEST(NtxReader, ReadsPlainRowsRawAndConverted)
{
	const Bytes file = rgb565().bytes();
	// Seven 16-bit header fields make 14 bytes, and six 2-byte pixels make 12.
	ASSERT_EQ(14u + 12u, file.size());
	{
		ImgTestStream in(file, "pic.ntx");
		lang::Ptr<ImageReader> reader = open(in);
		EXPECT_EQ(SurfaceFormat::R5G6B5, reader->format().type());
		EXPECT_EQ(3, reader->surfaceWidth());
		EXPECT_EQ(2, reader->surfaceHeight());
		EXPECT_EQ(rgb565().body, readAs(*reader, SurfaceFormat::R5G6B5)); // one raw read
	}
	{
		ImgTestStream in(file, "pic.ntx");
		lang::Ptr<ImageReader> reader = open(in);
		EXPECT_EQ(RGB565_ARGB, readArgb(*reader));
	}
}

TEST(NtxReader, BothVersionsFlagBitZeroAndReservedReadAlike)
{
	// Eight combinations must all decode to the same pixels, so neither a set flag bit 0 nor a
	// non-zero reserved field may be refused or change the result.
	for (int version : {259, 260})
		for (int flags : {0, 1})
			for (int reserved : {0, 0xBEEF})
			{
				ImgNtxFixture f = rgb565();
				f.version = version;
				f.flags = flags;
				f.reserved = reserved;
				const Bytes file = f.bytes();
				ImgTestStream in(file, "pic.ntx");
				lang::Ptr<ImageReader> reader = open(in);
				EXPECT_EQ(RGB565_ARGB, readArgb(*reader)) << version << " " << flags << " " << reserved;
			}
}

TEST(NtxReader, ColourMappedImagesExpandByLookUpOrConvert)
{
	// 5 x 37: the look-up path reads 16 rows at a time, so three chunks, the last one short.
	const ImgNtxFixture f = mapped(5, 37);
	for (bool compressed : {false, true})
	{
		SCOPED_TRACE(compressed ? "compressed" : "plain");
		ImgNtxFixture g = f;
		g.compressed = compressed;
		const Bytes file = g.bytes();
		std::vector<uint32_t> expected;
		Bytes expectedAbgr;
		for (int i = 0; i < 5 * 37; ++i)
		{
			const int index = (i * 7) % 16;
			expected.push_back(mappedArgb(index));
			// The destination has the same format as the map, so the four stored bytes of an entry
			// are expected unchanged.
			for (int k = 0; k < 4; ++k)
				expectedAbgr.push_back(f.body[4 * index + k]);
		}
		{
			ImgTestStream in(file, "map.ntx");
			lang::Ptr<ImageReader> reader = open(in);
			// In a mapped file the header's format describes the map entries, while the reader
			// reports the format of the rows, which are indices.
			EXPECT_EQ(SurfaceFormat::P8, reader->format().type());
			EXPECT_EQ(expectedAbgr, readAs(*reader, SurfaceFormat::A8B8G8R8)); // look-up
		}
		{
			ImgTestStream in(file, "map.ntx");
			lang::Ptr<ImageReader> reader = open(in);
			EXPECT_EQ(expected, readArgb(*reader)); // row conversion through the map
		}
		{
			ImgTestStream in(file, "map.ntx");
			lang::Ptr<ImageReader> reader = open(in);
			Bytes indices = readAs(*reader, SurfaceFormat::P8); // raw indices
			// The map takes 16 entries of 4 bytes, so the 185 indices start at byte 64 of the
			// body.
			EXPECT_EQ(Bytes(f.body.begin() + 64, f.body.end()), indices);
		}
	}
}

TEST(NtxReader, CompressedBodyDecodesToTheSamePixels)
{
	// An odd body length: the last unit carries one pad byte.
	ImgNtxFixture f;
	f.width = 3;
	f.height = 1;
	f.format = SurfaceFormat::R8G8B8;
	// Nine bytes pack into five units, 0x0201 to 0x0807 and then 0x0009, whose zero high byte must
	// not reach the pixels.
	f.body = Bytes{1, 2, 3, 4, 5, 6, 7, 8, 9};
	f.compressed = true;
	const Bytes file = f.bytes();
	ImgTestStream in(file, "packed.ntx");
	lang::Ptr<ImageReader> reader = open(in);
	EXPECT_EQ(0, in.available()); // the whole compressed body was taken at once
	EXPECT_EQ((std::vector<uint32_t>{0xFF030201, 0xFF060504, 0xFF090807}), readArgb(*reader));

	ImgNtxFixture g = rgb565();
	g.compressed = true;
	const Bytes file2 = g.bytes();
	ImgTestStream in2(file2, "packed.ntx");
	lang::Ptr<ImageReader> reader2 = open(in2);
	EXPECT_EQ(RGB565_ARGB, readArgb(*reader2));
}

TEST(NtxReader, RefusesBrokenFilesWithTheFileName)
{
	struct Case
	{
		const char* name;
		std::function<void(ImgNtxFixture&)> change;
		const char* message;
	};
	// The changes apply to the 3 x 2 image of rgb565(), whose body is 12 bytes or 6 units. Fields
	// a case leaves alone stay valid, so the expected message belongs to the change.
	const Case cases[] = {
		{"version 258", [](ImgNtxFixture& f) { f.version = 258; },
			"NTX file bad.ntx has incorrect version (258, expected to be from 259 to 260"},
		{"version 261", [](ImgNtxFixture& f) { f.version = 261; },
			"NTX file bad.ntx has incorrect version (261, expected to be from 259 to 260"},
		{"P4", [](ImgNtxFixture& f) { f.format = SurfaceFormat::P4; },
			"NTX file bad.ntx has unsupported pixel format (10)"},
		{"DXT1", [](ImgNtxFixture& f) { f.format = SurfaceFormat::DXT1; },
			"NTX file bad.ntx has unsupported pixel format (26)"},
		{"ETC1", [](ImgNtxFixture& f) { f.format = SurfaceFormat::ETC1_RGB_4BPP; },
			"NTX file bad.ntx has unsupported pixel format (33)"},
		{"unknown", [](ImgNtxFixture& f) { f.format = 0; }, "NTX file bad.ntx has unsupported pixel format (0)"},
		{"beyond the table", [](ImgNtxFixture& f) { f.format = 99; },
			"NTX file bad.ntx has unsupported pixel format (99)"},
		{"map of 8-byte entries",
			[](ImgNtxFixture& f) {
				f.format = SurfaceFormat::A16B16G16R16F;
				f.colorMapCount = 2;
			},
			"NTX file bad.ntx has unsupported pixel format (36)"},
		{"map of indices",
			[](ImgNtxFixture& f) {
				f.format = SurfaceFormat::P8;
				f.colorMapCount = 2;
			},
			"NTX file bad.ntx has unsupported pixel format (11)"},
		{"257 map entries", [](ImgNtxFixture& f) { f.colorMapCount = 257; },
			"NTX file bad.ntx has too many color map entries (257)"},
		{"width 0", [](ImgNtxFixture& f) { f.width = 0; }, "Image bad.ntx has an unsupported size 0x2"},
		{"rows missing", [](ImgNtxFixture& f) { f.height = 3; }, "Unexpected end of file in bad.ntx."},
		{"map cut",
			[](ImgNtxFixture& f) {
				// 200 entries of 4 bytes ask for 800 bytes where only 12 follow the header.
				f.format = SurfaceFormat::A8R8G8B8;
				f.colorMapCount = 200;
			},
			"Failed to read 800 bytes from bad.ntx"},
		{"compressed rows missing",
			[](ImgNtxFixture& f) {
				f.compressed = true;
				// Three rows need 18 bytes, but the 6 units decode to 12. The stream itself is
				// intact, so the message is the one for missing rows.
				f.height = 3;
			},
			"Unexpected end of file in bad.ntx."},
		{"more units than the body",
			[](ImgNtxFixture& f) {
				f.compressed = true;
				// The image holds 6 units, so a count of 7 is one too many.
				f.unitsOverride = 7;
			},
			"NTX file bad.ntx is corrupted: unit count 7 does not fit the image"},
		{"more units than the bits",
			[](ImgNtxFixture& f) {
				f.compressed = true;
				// A 1000 x 1000 image at 2 bytes a pixel holds exactly 1000000 units, so the count
				// agrees with the size. It is refused because the encoded stream has only 16 bits:
				// two codes of 2 bits and four of 3.
				f.width = 1000;
				f.height = 1000;
				f.unitsOverride = 1000000;
			},
			"NTX file bad.ntx is corrupted: unit count 1000000 does not fit the image"},
		{"fewer units than the code",
			[](ImgNtxFixture& f) {
				f.compressed = true;
				// The stream still encodes 6 units, so decoding would run past the 5 that were
				// declared.
				f.unitsOverride = 5;
			},
			"NTX file bad.ntx is corrupted: Corrupted Huffman16 stream: more symbols than the output holds"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		ImgNtxFixture f = rgb565();
		c.change(f);
		const Bytes file = f.bytes();
		ImgTestStream in(file, "bad.ntx");
		try
		{
			// Construction alone must throw. An exception of another type is not caught here and
			// fails the test.
			ImageReader reader(&in, io::FILEFORMAT_NTX);
			ADD_FAILURE() << "no exception";
		}
		catch (const io::IOException& e)
		{
			EXPECT_EQ(c.message, messageOf(e));
		}
	}
}

TEST(NtxReader, CorruptCompressedDataFailsNamingTheFile)
{
	ImgNtxFixture f = rgb565();
	f.compressed = true;
	Bytes file = f.bytes();
	// Byte 18 follows the 14-byte header and the 4-byte unit count. It is the encoder's first
	// byte, the number of different code lengths, which is 2 for this image.
	file[18] = 40; // the code description claims 40 length entries
	ImgTestStream in(file, "bad.ntx");
	try
	{
		ImageReader reader(&in, io::FILEFORMAT_NTX);
		ADD_FAILURE() << "no exception";
	}
	catch (const io::IOException& e)
	{
		// Position 0 means the message starts with this text; the detail after it is left open.
		EXPECT_EQ(0u, messageOf(e).find("NTX file bad.ntx is corrupted: ")) << messageOf(e);
	}

	// Nothing after the unit count at all.
	file.resize(18);
	ImgTestStream empty(file, "bad.ntx");
	EXPECT_THROW(ImageReader(&empty, io::FILEFORMAT_NTX), io::IOException);
}
