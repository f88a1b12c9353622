/*
 * Reads a BMP file header, info header and colour map, then leaves the stream at the first stored
 * pixel row. No pixels are decoded here: the format, pitch and row direction set at the end tell
 * readScanlines how to fetch and place each row later. The stream is consumed strictly in order,
 * so every byte read is accounted for in the gap to the data offset. The reader's size, format and
 * pitch are assigned only after all checks passed.
 */
#include <img/ImageReader.h>
#include <io/IOException.h>
#include <io/InputStream.h>
#include <lang/Format.h>
#include <cstring>

namespace img
{

namespace
{
[[noreturn]] void corrupted(const char* what, const lang::String& name)
{
	lang::throwError(io::IOException(lang::Format(lang::String("BMP {0} header corrupted, ") + what, name)));
}

[[noreturn]] void corrupted(const char* what, const lang::String& name, int64_t value)
{
	lang::throwError(io::IOException(
		lang::Format(lang::String("BMP {0} header corrupted, ") + what, name, static_cast<long long>(value))));
}
} // namespace

void ImageReader::readHeader_bmp()
{
	uint8_t header[14];
	readFully(m_in, header, sizeof(header));
	if (getUInt16LE(header, 0) != 0x4D42)
		corrupted("id invalid", m_name);
	const int64_t dataOffset = getUInt32LE(header, 10);

	uint8_t info[64];
	readFully(m_in, info, 4);
	const uint32_t size = getUInt32LE(info, 0);
	// The unsigned subtraction wraps for sizes below 12, so one comparison accepts just 12 to 64.
	// This keeps the next read inside info.
	if (size - 12u > 52u)
		corrupted("header wrong size", m_name);
	readFully(m_in, info + 4, static_cast<int>(size) - 4);

	int width = 0;
	int height = 0;
	int bits = 0;
	bool topDown = false;
	int64_t gap = 0;
	int entries = 0;
	int entryBytes = 0;

	if (size == 40 || size == 64)
	{
		// Width and height are signed: a negative height marks rows stored from the top.
		const int32_t w = static_cast<int32_t>(getUInt32LE(info, 4));
		const int32_t h = static_cast<int32_t>(getUInt32LE(info, 8));
		const int planes = getUInt16LE(info, 12);
		bits = getUInt16LE(info, 14);
		const uint32_t compression = getUInt32LE(info, 16);
		const int32_t used = static_cast<int32_t>(getUInt32LE(info, 32));

		if (bits == 16 || bits == 24 || bits == 32)
			entryBytes = 0;
		else if (bits == 4 || bits == 8)
			entryBytes = 4;
		else
			corrupted("invalid bits per pixel ({1})", m_name, bits);
		if (planes != 1)
			corrupted("invalid planes ({1})", m_name, planes);
		if (compression != 0)
			corrupted("invalid compression ({1})", m_name, compression);

		width = w;
		height = h;
		// INT32_MIN has no positive counterpart in 32 bits; it stays negative and checkImageSize
		// refuses it.
		if (h < 0 && h != INT32_MIN)
		{
			height = -h;
			topDown = true;
		}
		gap = dataOffset - 14 - size;
		// A count of zero or less means a full map: 16 entries for 4 bits, 256 for 8.
		if (entryBytes > 0)
			entries = used <= 0 ? (1 << bits) : used;
	}
	else if (size == 12)
	{
		width = getUInt16LE(info, 4);
		height = getUInt16LE(info, 6);
		bits = getUInt16LE(info, 10);
		gap = dataOffset - 26;
		if (bits == 8)
		{
			// These entries have no fourth byte; readColorMap leaves it zero.
			entryBytes = 3;
			entries = 256;
		}
		else if (bits != 24)
			corrupted("invalid bits per pixel ({1})", m_name, bits);
	}
	else
	{
		corrupted("invalid compression ({1})", m_name, 0);
	}

	if (entries > 256)
		corrupted("invalid no of used colors ({1})", m_name, entries);
	checkImageSize(width, height);

	if (entryBytes > 0)
	{
		std::memset(m_colorMap, 0, sizeof(m_colorMap));
		readColorMap(m_in, entryBytes, entries, m_colorMap);
		// With a 40-byte header, 256 four-byte entries and data offset 1078, the gap is 1078 - 14
		// - 40 - 1024 = 0.
		gap -= static_cast<int64_t>(entries) * entryBytes;
	}

	// Rows are padded to a multiple of 4 bytes: 5 pixels of 24 bits take 15 bytes, stored as 16.
	const int pitch = ((width * bits + 7) / 8 + 3) & ~3;

	// A data offset inside the headers or the colour map would read the rows from there.
	if (gap < 0)
		corrupted("invalid data offset ({1,d})", m_name, dataOffset);
	checkAvailable(gap + static_cast<int64_t>(pitch) * height);
	if (gap > 0 && m_in->skip(static_cast<int>(gap)) != gap)
		lang::throwError(io::IOException(lang::Format("Unexpected end of file in {0}.", m_name)));

	m_width = width;
	m_height = height;
	m_bitsPerPixel = bits;
	m_pitch = pitch;
	m_bottomUp = !topDown;
	m_rle = false;
	switch (bits)
	{
	case 4:
		m_format = gr::SurfaceFormat::P4;
		// readColorMap swaps the first and third byte of each entry, so the map's format differs
		// from the stored order.
		m_colorMapFormat = gr::SurfaceFormat::X8B8G8R8;
		break;
	case 8:
		m_format = gr::SurfaceFormat::P8;
		m_colorMapFormat = gr::SurfaceFormat::X8B8G8R8;
		break;
	case 16: m_format = gr::SurfaceFormat::R5G5B5; break;
	case 24: m_format = gr::SurfaceFormat::R8G8B8; break;
	default: m_format = gr::SurfaceFormat::X8R8G8B8; break;
	}
}

} // img
