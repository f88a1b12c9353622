#include <img/ImageReader.h>
#include <io/IOException.h>
#include <io/InputStream.h>
#include <lang/Format.h>
#include <cstring>

namespace img
{

namespace
{
[[noreturn]] void refuse(const char* pattern, const lang::String& name)
{
	lang::throwError(io::IOException(lang::Format(pattern, name)));
}

// 15- and 16-bit colour-map entries hold 5 bits each of red, green and blue (bit 15 unused):
// they are widened to 8 bits so that the map has the same R, G, B layout as the others.
void readColorMap16(io::InputStream* in, int count, uint8_t* dst)
{
	for (int i = 0; i < count; ++i, dst += 4)
	{
		uint8_t entry[2];
		ImageReader::readFully(in, entry, 2);
		const int v = ImageReader::getUInt16LE(entry, 0);
		const int c[3] = {(v >> 10) & 31, (v >> 5) & 31, v & 31};
		for (int k = 0; k < 3; ++k)
			dst[k] = static_cast<uint8_t>((c[k] << 3) | (c[k] >> 2));
		dst[3] = 0;
	}
}
} // namespace

void ImageReader::readHeader_tga()
{
	uint8_t h[18];
	readFully(m_in, h, sizeof(h));
	const int idLength = h[0];
	const int colorMapType = h[1];
	const int imageType = h[2];
	const int firstEntry = getUInt16LE(h, 3);
	const int colorMapLength = getUInt16LE(h, 5);
	const int entryBits = h[7];
	const int width = getUInt16LE(h, 12);
	const int height = getUInt16LE(h, 14);
	const int depth = h[16];
	const int descriptor = h[17];

	if (colorMapType > 1 || (depth & 7) != 0 || (descriptor & 0xC0) != 0)
		refuse("Invalid bits per pixel in {0}", m_name);
	const bool rle = imageType > 8;
	if (rle && depth < 8)
		refuse("RLE Targa ({0}) not supported with 4-bit images", m_name);
	// Only the depths that have a surface format are decoded (the run-length decoder's pixel
	// holds at most 4 bytes).
	if (depth != 8 && depth != 16 && depth != 24 && depth != 32)
		refuse("Invalid bits per pixel in {0}", m_name);

	if (idLength > 0 && m_in->skip(idLength) != idLength)
		refuse("Unexpected end of file in {0}.", m_name);

	std::memset(m_colorMap, 0, sizeof(m_colorMap));
	if (colorMapLength == 0)
	{
		if (colorMapType != 0)
			refuse("Invalid color map type in {0}", m_name);
		// An 8-bit image without a colour map is a grey image: its indices are grey levels.
		if (depth == 8)
			for (int i = 0; i < 256; ++i)
				m_colorMap[4 * i] = m_colorMap[4 * i + 1] = m_colorMap[4 * i + 2] = static_cast<uint8_t>(i);
	}
	else if (colorMapLength > 256)
	{
		refuse("Invalid color map length in {0}", m_name);
	}
	else
	{
		if (firstEntry != 0)
			refuse("Invalid color map length in {0}", m_name);
		const int entryBytes = entryBits / 8;
		if (entryBytes < 1 || entryBytes > 4)
			refuse("Invalid color map entry size in {0}", m_name);
		if (entryBits == 15 || entryBits == 16)
			readColorMap16(m_in, colorMapLength, m_colorMap);
		else
			readColorMap(m_in, entryBytes, colorMapLength, m_colorMap);
	}

	checkImageSize(width, height);
	const int pixelBytes = depth / 8;
	const int pitch = pixelBytes * width;
	// The smallest run-length row is one run packet per 128 pixels.
	if (rle)
		checkAvailable(static_cast<int64_t>(height) * ((width + 127) / 128) * (1 + pixelBytes));
	else
		checkAvailable(static_cast<int64_t>(height) * pitch);

	m_width = width;
	m_height = height;
	m_bitsPerPixel = depth;
	m_pitch = pitch;
	m_bottomUp = (descriptor & 0x20) == 0;
	m_rle = rle;
	switch (depth)
	{
	case 8:
		m_format = gr::SurfaceFormat::P8;
		m_colorMapFormat = gr::SurfaceFormat::X8B8G8R8;
		break;
	case 16:
		m_format = gr::SurfaceFormat::R5G5B5;
		m_colorMapFormat = gr::SurfaceFormat::UNKNOWN;
		break;
	case 24:
		m_format = gr::SurfaceFormat::R8G8B8;
		m_colorMapFormat = gr::SurfaceFormat::UNKNOWN;
		break;
	default:
		m_format = gr::SurfaceFormat::A8R8G8B8;
		m_colorMapFormat = gr::SurfaceFormat::UNKNOWN;
		break;
	}
}

void ImageReader::readScanline_tgaRLE(uint8_t* row)
{
	const int p = m_bitsPerPixel / 8;
	const int width = m_width;
	int x = 0;
	while (x < width)
	{
		uint8_t packet;
		readFully(m_in, &packet, 1);
		const int n = (packet & 0x7F) + 1;
		uint8_t pixel[4];
		if (packet & 0x80)
		{
			readFully(m_in, pixel, p);
			const int end = x + n < width ? x + n : width;
			for (; x < end; ++x)
				std::memcpy(row + x * p, pixel, p);
		}
		else
		{
			// A raw packet's pixels beyond the row are read and dropped.
			for (int i = 0; i < n; ++i)
			{
				readFully(m_in, pixel, p);
				if (x + i < width)
					std::memcpy(row + (x + i) * p, pixel, p);
			}
			x += n;
		}
	}
}

} // img
