#ifndef TESTS_IMG_IMAGEFIXTURES_H
#define TESTS_IMG_IMAGEFIXTURES_H

// Writers of small image files with exact bytes for the reader tests, a named in-memory stream,
// and an independent decoder (ImageMagick's convert) to cross-check pixels.

#include <gr/SurfaceFormat.h>
#include <img/ImageReader.h>
#include <io/InputStream.h>
#include <lang/String.h>
#include <lang/Throwable.h>
#include <stdint.h>
#include <string>
#include <vector>

typedef std::vector<uint8_t> Bytes;

// An in-memory file with a name; maxRead > 0 makes every read call deliver at most that many
// bytes (a stream that hands out data in pieces).
class ImgTestStream : public io::InputStream
{
public:
	ImgTestStream(const Bytes& data, const char* name = "test.img", int maxRead = 0) :
		m_data(data), m_pos(0), m_name(name), m_maxRead(maxRead)
	{
	}

	int read(void* data, int size) override;
	bool seek(int offset, SeekMode mode) override;
	int available() const override { return static_cast<int>(m_data.size() - m_pos); }
	lang::String toString() const override { return m_name; }

private:
	Bytes m_data;
	size_t m_pos;
	lang::String m_name;
	int m_maxRead;
};

void putU16(Bytes& b, int v);
void putU32(Bytes& b, uint32_t v);
void append(Bytes& b, const Bytes& more);

// BMP: rows are given top row first, without padding; the writer pads them to 4 bytes and
// stores them bottom row first (top row first when height is negative).
struct ImgBmpFixture
{
	int width = 2;
	int height = 2;
	int bits = 24;
	uint32_t headerSize = 40;
	int planes = 1;
	uint32_t compression = 0;
	int32_t colorsUsed = 0;
	std::vector<uint32_t> palette; // 0x00RRGGBB, written as B, G, R(, 0)
	std::vector<Bytes> rows;
	int extraGap = 0; // bytes between the colour map and the rows
	int64_t dataOffset = -1; // -1: computed
	Bytes bytes() const;
	static int pitch(int width, int bits) { return ((width * bits + 7) / 8 + 3) & ~3; }
};

// TGA: pixel data is given as stored (rows or packets, in file order).
struct ImgTgaFixture
{
	int idLength = 0;
	int colorMapType = 0;
	int imageType = 2;
	int firstEntry = 0;
	int colorMapLength = 0;
	int entryBits = 0;
	int width = 2;
	int height = 2;
	int depth = 24;
	int descriptor = 0;
	Bytes colorMap;
	Bytes data;
	Bytes bytes() const;
};

// NTX: body is the colour map then the rows; compressed bodies go through the test encoder.
struct ImgNtxFixture
{
	int version = 259;
	int width = 1;
	int height = 1;
	int format = gr::SurfaceFormat::A8R8G8B8;
	int colorMapCount = 0;
	int flags = 0;
	int reserved = 0;
	Bytes body;
	bool compressed = false;
	int64_t unitsOverride = -1; // a unit count other than the body's
	Bytes bytes() const;
};

// PVR with the 52-byte header; data holds every level of every surface.
struct ImgPvrFixture
{
	uint32_t headerSize = 52;
	uint32_t width = 1;
	uint32_t height = 1;
	uint32_t mipMapCount = 0;
	uint32_t flags = 0x1A;
	uint32_t bitCount = 32;
	uint32_t identifier = 0x21525650;
	uint32_t surfaceCount = 1;
	Bytes data;
	Bytes bytes() const;
};

// PNG through libpng's write side. rows are packed as PNG stores them at bitDepth.
struct ImgPngFixture
{
	int width = 1;
	int height = 1;
	int colorType = 2;
	int bitDepth = 8;
	bool interlaced = false;
	std::vector<uint32_t> palette; // 0x00RRGGBB
	Bytes trnsAlpha; // palette transparency
	int trnsGrey = -1; // grey transparency level, -1 none
	int trnsRgb[3] = {-1, -1, -1}; // RGB transparency colour
	std::vector<Bytes> rows;
	Bytes bytes() const;
};

// Reads surface 0 of a reader into A8R8G8B8 pixels (0xAARRGGBB), top row first.
std::vector<uint32_t> readArgb(img::ImageReader& reader);

// Reads the next surface in the given format with a tight pitch.
Bytes readAs(img::ImageReader& reader, gr::SurfaceFormat format);

// Decodes a file with ImageMagick into 0xAARRGGBB pixels; false when convert is not there.
bool decodeWithImageMagick(const Bytes& file, const char* suffix, std::vector<uint32_t>* argb);

// The message of an exception, expanded.
std::string messageOf(const lang::Throwable& e);

#endif
