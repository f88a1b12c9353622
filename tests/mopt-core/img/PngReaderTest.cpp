/*
 * Builds small PNG files in memory, decodes them through ImageReader and compares pixels or
 * exception texts with values written out by hand. A shared table of cases drives two tests: one
 * checks formats, sizes, bytes and converted colours, the other compares the colours with
 * ImageMagick's. A second group of helpers edits finished files at byte offsets and returns the
 * failure's message, which tells library errors, refused sizes and short files apart. After such
 * an edit the chunk's CRC must be recomputed, or the CRC error hides the failure under test.
 */
#include "ImageFixtures.h"
#include <img/ImageReader.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

using gr::SurfaceFormat;
using img::ImageReader;

namespace
{
// The height is the number of rows, so a caller that passes none must set height itself and append
// the rows before calling bytes().
ImgPngFixture png(int colorType, int bitDepth, int width, std::vector<Bytes> rows)
{
	ImgPngFixture f;
	f.colorType = colorType;
	f.bitDepth = bitDepth;
	f.width = width;
	f.height = static_cast<int>(rows.size());
	f.rows = rows;
	return f;
}

// PNG stores 16-bit samples with the high byte first: 0x1234 becomes 0x12, 0x34.
Bytes be16(std::initializer_list<int> values)
{
	Bytes out;
	for (int v : values)
	{
		out.push_back(static_cast<uint8_t>(v >> 8));
		out.push_back(static_cast<uint8_t>(v));
	}
	return out;
}

struct PngCase
{
	const char* name;
	ImgPngFixture fixture;
	SurfaceFormat::SurfaceFormatType format;
	Bytes raw; // the surface in its own format, rows exactly m_pitch apart
	std::vector<uint32_t> argb; // converted to A8R8G8B8
	bool imageMagickAgrees; // false where this reader deliberately differs
};

std::vector<PngCase> pngCases()
{
	std::vector<PngCase> cases;
	const int G = PNG_COLOR_TYPE_GRAY, RGB = PNG_COLOR_TYPE_RGB, P = PNG_COLOR_TYPE_PALETTE;
	const int GA = PNG_COLOR_TYPE_GRAY_ALPHA, RGBA = PNG_COLOR_TYPE_RGB_ALPHA;

	// Grey below 8 bits spreads over 0..255.
	cases.push_back({"grey 1 bit", png(G, 1, 3, {Bytes{0xA0}}), SurfaceFormat::L8, Bytes{255, 0, 255},
		{0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF}, true});
	// 0x1B is 00 01 10 11 in binary. The samples 0 to 3 are multiplied by 255 / 3 = 85.
	cases.push_back({"grey 2 bits", png(G, 2, 4, {Bytes{0x1B}}), SurfaceFormat::L8, Bytes{0, 85, 170, 255},
		{0xFF000000, 0xFF555555, 0xFFAAAAAA, 0xFFFFFFFF}, true});
	cases.push_back({"grey 4 bits", png(G, 4, 2, {Bytes{0x5F}}), SurfaceFormat::L8, Bytes{85, 255},
		{0xFF555555, 0xFFFFFFFF}, true});
	cases.push_back({"grey 8 bits", png(G, 8, 2, {Bytes{7, 200}, Bytes{0, 255}}), SurfaceFormat::L8,
		Bytes{7, 200, 0, 255}, {0xFF070707, 0xFFC8C8C8, 0xFF000000, 0xFFFFFFFF}, true});
	// 16-bit samples are reduced to 8 bits.
	cases.push_back({"grey 16 bits", png(G, 16, 2, {be16({0xFFFF, 0x8080})}), SurfaceFormat::L8, Bytes{255, 128},
		{0xFFFFFFFF, 0xFF808080}, true});
	{
		// 0x40 holds the samples 0 and 1. The tRNS key 0 makes the first transparent, so the
		// surface gains an alpha byte after the grey byte.
		ImgPngFixture f = png(G, 1, 2, {Bytes{0x40}});
		f.trnsGrey = 0;
		cases.push_back(
			{"grey 1 bit with tRNS", f, SurfaceFormat::A8L8, Bytes{0, 0, 255, 255}, {0x00000000, 0xFFFFFFFF}, true});
	}
	{
		// At 8 bits the key is not applied: grey 0 matches it, yet the surface stays L8 and
		// opaque. A decoder that honours tRNS gives alpha 0 here, hence false in the last field.
		ImgPngFixture f = png(G, 8, 2, {Bytes{0, 9}});
		f.trnsGrey = 0;
		cases.push_back(
			{"grey 8 bits with tRNS stays opaque", f, SurfaceFormat::L8, Bytes{0, 9}, {0xFF000000, 0xFF090909}, false});
	}
	{
		ImgPngFixture f = png(G, 16, 1, {be16({0x1234})});
		f.trnsGrey = 0x1234;
		cases.push_back({"grey 16 bits with tRNS", f, SurfaceFormat::A8L8, Bytes{0x12, 0}, {0x00121212}, true});
	}
	cases.push_back(
		{"grey alpha 8", png(GA, 8, 1, {Bytes{10, 20}}), SurfaceFormat::A8L8, Bytes{10, 20}, {0x140A0A0A}, true});
	cases.push_back({"grey alpha 16", png(GA, 16, 1, {be16({0xFFFF, 0x0000})}), SurfaceFormat::A8L8, Bytes{255, 0},
		{0x00FFFFFF}, true});
	// B8G8R8 has red in the lowest byte, so its memory order equals PNG's red, green, blue and the
	// raw bytes match the file's samples.
	cases.push_back({"rgb 8", png(RGB, 8, 2, {Bytes{1, 2, 3, 250, 251, 252}}), SurfaceFormat::B8G8R8,
		Bytes{1, 2, 3, 250, 251, 252}, {0xFF010203, 0xFFFAFBFC}, true});
	cases.push_back({"rgb 16", png(RGB, 16, 1, {be16({0xFFFF, 0x0101, 0x0000})}), SurfaceFormat::B8G8R8,
		Bytes{255, 1, 0}, {0xFFFF0100}, true});
	{
		ImgPngFixture f = png(RGB, 8, 1, {Bytes{1, 2, 3}});
		f.trnsRgb[0] = 1;
		f.trnsRgb[1] = 2;
		f.trnsRgb[2] = 3;
		cases.push_back(
			{"rgb 8 with tRNS stays opaque", f, SurfaceFormat::B8G8R8, Bytes{1, 2, 3}, {0xFF010203}, false});
	}
	{
		// The first pixel equals the key in its three channels and gets alpha 0; the white one
		// gets 255.
		ImgPngFixture f = png(RGB, 16, 2, {be16({0x0100, 0x0200, 0x0300, 0xFFFF, 0xFFFF, 0xFFFF})});
		f.trnsRgb[0] = 0x0100;
		f.trnsRgb[1] = 0x0200;
		f.trnsRgb[2] = 0x0300;
		cases.push_back({"rgb 16 with tRNS", f, SurfaceFormat::A8B8G8R8, Bytes{1, 2, 3, 0, 255, 255, 255, 255},
			{0x00010203, 0xFFFFFFFF}, true});
	}
	cases.push_back({"rgba 8", png(RGBA, 8, 1, {Bytes{1, 2, 3, 4}}), SurfaceFormat::A8B8G8R8, Bytes{1, 2, 3, 4},
		{0x04010203}, true});
	cases.push_back({"rgba 16", png(RGBA, 16, 1, {be16({0xFFFF, 0, 0xFFFF, 0x8080})}), SurfaceFormat::A8B8G8R8,
		Bytes{255, 0, 255, 128}, {0x80FF00FF}, true});
	{
		// Palette below 8 bits becomes RGB, or RGBA with tRNS; no colour map remains.
		ImgPngFixture f = png(P, 2, 3, {Bytes{0x24}}); // indices 0, 2, 1
		f.palette = {0xFF0000, 0x00FF00, 0x0000FF};
		cases.push_back({"palette 2 bits", f, SurfaceFormat::B8G8R8, Bytes{255, 0, 0, 0, 0, 255, 0, 255, 0},
			{0xFFFF0000, 0xFF0000FF, 0xFF00FF00}, true});
		// The case already pushed holds its own copy of the fixture, so f can be extended here.
		// The single alpha belongs to index 0; indices 1 and 2 stay opaque.
		f.trnsAlpha = Bytes{0x10};
		cases.push_back({"palette 2 bits with tRNS", f, SurfaceFormat::A8B8G8R8,
			Bytes{255, 0, 0, 0x10, 0, 0, 255, 255, 0, 255, 0, 255}, {0x10FF0000, 0xFF0000FF, 0xFF00FF00}, true});
	}
	{
		// 8-bit palette stays palettised: 4 entries, 2 alphas; entries past the palette are white.
		ImgPngFixture f = png(P, 8, 4, {Bytes{0, 1, 2, 3}});
		f.palette = {0x102030, 0x405060, 0x708090, 0xA0B0C0};
		f.trnsAlpha = Bytes{0, 0x80};
		cases.push_back({"palette 8 bits with tRNS", f, SurfaceFormat::P8, Bytes{0, 1, 2, 3},
			{0x00102030, 0x80405060, 0xFF708090, 0xFFA0B0C0}, true});
	}
	return cases;
}
} // namespace

TEST(PngReader, DeliversEachColourTypeAndDepthInItsFormat)
{
	for (const PngCase& c : pngCases())
	{
		SCOPED_TRACE(c.name);
		// The three readers below each get a fresh stream over these bytes, because a reader gives
		// up its surface once.
		const Bytes file = c.fixture.bytes();
		{
			ImgTestStream in(file, "pic.png");
			ImageReader reader(&in, io::FILEFORMAT_PNG);
			EXPECT_EQ(c.format, reader.format().type());
			EXPECT_EQ(c.fixture.width, reader.surfaceWidth());
			EXPECT_EQ(c.fixture.height, reader.surfaceHeight());
			EXPECT_EQ(1, reader.mipLevels());
			EXPECT_EQ(c.raw, readAs(reader, c.format));
			// The single surface is handed out once; its size stays.
			EXPECT_EQ(c.fixture.width, reader.surfaceWidth());
			EXPECT_THROW(readAs(reader, c.format), io::IOException);
		}
		{
			// The decoded surface itself, in its own format and tight rows: the same bytes, handed
			// out once; asked in another format or pitch it is not there to take.
			ImgTestStream in(file, "pic.png");
			ImageReader reader(&in, io::FILEFORMAT_PNG);
			const int pitch = SurfaceFormat(c.format).getMemoryUsage(c.fixture.width, 1);
			// The two refused requests come before the matching one to show that they leave the
			// surface in place. No case in the table has A8R8G8B8 as its own format, so it is a
			// mismatch throughout.
			EXPECT_EQ(nullptr, reader.surfaceInPlace(SurfaceFormat::A8R8G8B8, 4 * c.fixture.width));
			EXPECT_EQ(nullptr, reader.surfaceInPlace(c.format, pitch + 4));
			const uint8_t* pixels = static_cast<const uint8_t*>(reader.surfaceInPlace(c.format, pitch));
			ASSERT_NE(nullptr, pixels);
			EXPECT_EQ(c.raw, Bytes(pixels, pixels + c.raw.size()));
			EXPECT_EQ(nullptr, reader.surfaceInPlace(c.format, pitch));
			// Taking the surface in place counts as handing it out, so a copying read finds
			// nothing left.
			EXPECT_THROW(readAs(reader, c.format), io::IOException);
		}
		ImgTestStream in(file, "pic.png");
		ImageReader reader(&in, io::FILEFORMAT_PNG);
		EXPECT_EQ(c.argb, readArgb(reader));
	}
}

TEST(PngReader, ImageMagickDecodesTheSamePixels)
{
	for (const PngCase& c : pngCases())
	{
		if (!c.imageMagickAgrees)
			continue;
		SCOPED_TRACE(c.name);
		const Bytes file = c.fixture.bytes();
		std::vector<uint32_t> expected;
		if (!decodeWithImageMagick(file, "png", &expected))
			GTEST_SKIP() << "ImageMagick's convert is not available";
		ImgTestStream in(file, "pic.png");
		ImageReader reader(&in, io::FILEFORMAT_PNG);
		std::vector<uint32_t> ours = readArgb(reader);
		ASSERT_EQ(expected.size(), ours.size());
		for (size_t i = 0; i < ours.size(); ++i)
		{
			// ImageMagick keeps the colour of fully transparent pixels only sometimes.
			if ((expected[i] >> 24) == 0)
				EXPECT_EQ(0u, ours[i] >> 24) << "pixel " << i;
			else
				EXPECT_EQ(expected[i], ours[i]) << "pixel " << i;
		}
	}
}

TEST(PngReader, InterlacedImageReadsLikeItsPlainTwin)
{
	// Neither 13 nor 11 is a multiple of 8, the block size of PNG's interlacing, so the passes end
	// in partial blocks.
	ImgPngFixture f = png(PNG_COLOR_TYPE_RGB_ALPHA, 8, 13, {});
	f.height = 11;
	for (int y = 0; y < f.height; ++y)
	{
		Bytes row;
		for (int x = 0; x < f.width * 4; ++x)
			row.push_back(static_cast<uint8_t>(x * 31 + y * 17));
		f.rows.push_back(row);
	}
	ImgPngFixture g = f;
	g.interlaced = true;
	const Bytes plain = f.bytes(), interlaced = g.bytes();
	// Guards the comparison: if the interlaced flag had no effect on the file, the two reads below
	// would prove nothing.
	ASSERT_NE(plain, interlaced);
	ImgTestStream a(plain, "a.png"), b(interlaced, "b.png");
	ImageReader ra(&a, io::FILEFORMAT_PNG), rb(&b, io::FILEFORMAT_PNG);
	Bytes pixels;
	for (const Bytes& row : f.rows)
		pixels.insert(pixels.end(), row.begin(), row.end());
	EXPECT_EQ(pixels, readAs(ra, SurfaceFormat::A8B8G8R8));
	EXPECT_EQ(pixels, readAs(rb, SurfaceFormat::A8B8G8R8));
}

namespace
{
// Replaces a chunk's CRC after its bytes were changed; at is the chunk's length field.
void fixCrc(Bytes& file, size_t at)
{
	// The length is big-endian and counts the data alone. The CRC covers the 4 type bytes and the
	// data, and follows them: for the header chunk at 8 with length 13 it covers 17 bytes from 12
	// and is stored at 29. The chunk must lie completely inside file.
	const uint32_t length = (file[at] << 24) | (file[at + 1] << 16) | (file[at + 2] << 8) | file[at + 3];
	const uint32_t crc = static_cast<uint32_t>(crc32(0, file.data() + at + 4, 4 + length));
	for (int i = 0; i < 4; ++i)
		file[at + 8 + length + i] = static_cast<uint8_t>(crc >> (24 - 8 * i));
}

void setSize(Bytes& file, uint32_t width, uint32_t height)
{
	// The header data starts at 16, after the 8-byte signature and the chunk's length and type.
	// Both sizes are big-endian.
	for (int i = 0; i < 4; ++i)
	{
		file[16 + i] = static_cast<uint8_t>(width >> (24 - 8 * i));
		file[20 + i] = static_cast<uint8_t>(height >> (24 - 8 * i));
	}
	fixCrc(file, 8);
}

std::string failureOf(const Bytes& file, int maxRead = 0)
{
	// Opening and reading share one try block, so the message may come from either step. A nonzero
	// maxRead limits how many bytes the stream hands out a call.
	ImgTestStream in(file, "bad.png", maxRead);
	try
	{
		ImageReader reader(&in, io::FILEFORMAT_PNG);
		readAs(reader, reader.format());
	}
	catch (const io::IOException& e)
	{
		return messageOf(e);
	}
	return "no exception";
}

Bytes smallRgb()
{
	ImgPngFixture f = png(PNG_COLOR_TYPE_RGB, 8, 6, {});
	f.height = 5;
	for (int y = 0; y < f.height; ++y)
	{
		Bytes row;
		for (int x = 0; x < 18; ++x)
			row.push_back(static_cast<uint8_t>(x * y * 13 + x));
		f.rows.push_back(row);
	}
	return f.bytes();
}
} // namespace

TEST(PngReader, RefusesWhatIsNotPng)
{
	EXPECT_EQ("png_check_sig failed while loading \"bad.png\". File is not png?",
		failureOf(Bytes{'G', 'I', 'F', '8', '9', 'a', 0, 0, 0}));
	EXPECT_EQ(
		"png_check_sig failed while loading \"bad.png\". File is not png?", failureOf(Bytes{0x89, 'P', 'N', 'G'}));
}

TEST(PngReader, TruncatedFilesFailAtEveryCutNamingTheFile)
{
	const Bytes file = smallRgb();
	// The last 12 bytes are the end chunk, which the reader does not need.
	for (size_t n = 8; n + 12 < file.size(); ++n)
	{
		// The cuts run from the bare signature to one byte short of the end chunk. A cut that
		// decoded would return "no exception", which lacks the file name.
		const std::string message = failureOf(Bytes(file.begin(), file.begin() + n));
		EXPECT_NE(std::string::npos, message.find("bad.png")) << n << ": " << message;
	}
}

TEST(PngReader, LibraryErrorsBecomeExceptions)
{
	const Bytes file = smallRgb();
	const std::string prefix = "png decoding failed while loading \"bad.png\": ";
	{
		Bytes b = file;
		// This is the low byte of the height: 5 becomes 4, still a valid size, so the CRC is the
		// sole fault.
		b[16 + 7] ^= 1; // header byte changed, CRC left as it was
		EXPECT_EQ(prefix + "IHDR: CRC error", failureOf(b));
	}
	{
		// Deflate data broken with a matching CRC: the decoder itself fails.
		Bytes b = file;
		// The IHDR chunk takes 4 + 4 + 13 + 4 = 25 bytes: length, type, data and CRC.
		const size_t idat = 8 + 25; // signature, IHDR chunk
		ASSERT_EQ('I', b[idat + 4]);
		b[idat + 8] = 0xFF;
		b[idat + 9] = 0xFF;
		fixCrc(b, idat);
		EXPECT_EQ(0u, failureOf(b).find(prefix)) << failureOf(b);
	}
	{
		Bytes b = file;
		setSize(b, 20000, 1);
		EXPECT_EQ(prefix + "Invalid IHDR data", failureOf(b)); // past the 16384 limit
	}
	{
		Bytes b = file;
		// Both sides are within the limit of 16384, so the refusal is for their combination and
		// has its own message without the decoding prefix.
		setSize(b, 16384, 16384);
		EXPECT_EQ("Image bad.png has an unsupported size 16384x16384", failureOf(b));
	}
	{
		// 4000 x 4000 pixels cannot come from a few dozen bytes of deflate data.
		Bytes b = file;
		setSize(b, 4000, 4000);
		EXPECT_EQ("Unexpected end of file in bad.png.", failureOf(b));
	}
}

TEST(PngReader, StreamFailuresReachTheCaller)
{
	const Bytes file = smallRgb();
	// A stream that hands out 8 bytes a call: the signature and the chunk header pass, the
	// 13-byte header data fails.
	EXPECT_EQ("Failed to read 13 bytes from bad.png", failureOf(file, 8));
	EXPECT_EQ("png_check_sig failed while loading \"bad.png\". File is not png?", failureOf(file, 5));

	class FailingStream : public ImgTestStream
	{
	public:
		explicit FailingStream(const Bytes& b) : ImgTestStream(b, "gone.png") {}
		int read(void* data, int size) override
		{
			// Three reads succeed and the fourth throws. The exception has to come out of the PNG
			// decoding with its own text, not reworded as a decoding error.
			if (++m_calls > 3)
				lang::throwError(io::IOException(lang::Format("Disk of {0} is gone", toString())));
			return ImgTestStream::read(data, size);
		}
		int m_calls = 0;
	};
	FailingStream in(file);
	try
	{
		// No surface is read, so the fourth call must happen while the reader is being
		// constructed.
		ImageReader reader(&in, io::FILEFORMAT_PNG);
		ADD_FAILURE() << "no exception";
	}
	catch (const io::IOException& e)
	{
		EXPECT_EQ("Disk of gone.png is gone", messageOf(e));
	}
}
