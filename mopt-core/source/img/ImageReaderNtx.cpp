#include <img/ImageReader.h>
#include <io/IOException.h>
#include <io/InputStream.h>
#include <lang/Format.h>
#include <cstring>
#include <string>
#include <vector>

namespace img
{

namespace
{
const int NTX_HEADER_BYTES = 14;
const int NTX_FIRST_VERSION = 259;
const int NTX_LAST_VERSION = 260;
const int NTX_COMPRESSED = 2;

// Pixel and colour-map formats must be a whole number of bytes per pixel; P4 and the block
// formats are not (their table bits would give a wrong row size).
bool isByteFormat(int type)
{
	if (type <= gr::SurfaceFormat::UNKNOWN || type >= gr::SurfaceFormat::SURFACEFORMAT_COUNT)
		return false;
	if (type >= gr::SurfaceFormat::DXT1 && type <= gr::SurfaceFormat::ETC1_RGB_4BPP)
		return false;
	const int bits = gr::SurfaceFormat(static_cast<gr::SurfaceFormat::SurfaceFormatType>(type)).bitsPerPixel();
	return bits > 0 && bits % 8 == 0;
}
} // namespace

void ImageReader::readHeader_ntx()
{
	uint8_t h[NTX_HEADER_BYTES];
	readFully(m_in, h, sizeof(h));
	const int version = getUInt16LE(h, 0);
	if (version < NTX_FIRST_VERSION || version > NTX_LAST_VERSION)
	{
		lang::throwError(
			io::IOException(lang::Format("NTX file {0} has incorrect version ({1}, expected to be from {2} to {3}",
				m_name, version, NTX_FIRST_VERSION, NTX_LAST_VERSION)));
	}
	const int width = getUInt16LE(h, 2);
	const int height = getUInt16LE(h, 4);
	const int pixelFormat = getUInt16LE(h, 6);
	const int colorMapCount = getUInt16LE(h, 8);
	const int flags = getUInt16LE(h, 10);

	checkImageSize(width, height);
	// A colour map's entries are indexed by one byte and must fit the 1024-byte map, so any
	// index (even one beyond the stored entries) stays inside it: at most 4 bytes an entry.
	if (!isByteFormat(pixelFormat) ||
		(colorMapCount > 0 &&
			(pixelFormat == gr::SurfaceFormat::P8 ||
				gr::SurfaceFormat(static_cast<gr::SurfaceFormat::SurfaceFormatType>(pixelFormat)).bitsPerPixel() > 32)))
	{
		lang::throwError(
			io::IOException(lang::Format("NTX file {0} has unsupported pixel format ({1})", m_name, pixelFormat)));
	}
	const gr::SurfaceFormat headerFormat(static_cast<gr::SurfaceFormat::SurfaceFormatType>(pixelFormat));
	const int entryBytes = headerFormat.bitsPerPixel() / 8;
	if (colorMapCount > 256)
	{
		lang::throwError(
			io::IOException(lang::Format("NTX file {0} has too many color map entries ({1})", m_name, colorMapCount)));
	}
	const gr::SurfaceFormat format = colorMapCount > 0 ? gr::SurfaceFormat(gr::SurfaceFormat::P8) : headerFormat;
	const int pitch = width * (format.bitsPerPixel() / 8);
	const int64_t bodyBytes = static_cast<int64_t>(colorMapCount) * entryBytes + static_cast<int64_t>(pitch) * height;

	if (flags & NTX_COMPRESSED)
	{
		uint8_t count[4];
		readFully(m_in, count, 4);
		const int64_t units = getUInt32LE(count, 0);
		const int n = m_in->available();
		// Every decoded unit takes at least one code bit, and the units hold exactly the body
		// (one pad byte at most): anything beyond is refused before memory is taken for it.
		if (units > 8 * static_cast<int64_t>(n) || 2 * units > bodyBytes + 1)
		{
			lang::throwError(
				io::IOException(lang::Format("NTX file {0} is corrupted: unit count {1} does not fit the image", m_name,
					std::to_string(units).c_str())));
		}
		std::vector<unsigned char> compressed(n > 32 ? n : 32);
		readFully(m_in, compressed.data(), n);
		std::vector<unsigned short> decoded(static_cast<size_t>(units));
		try
		{
			m_huffman.decompress(compressed.data(), n, decoded.data(), static_cast<int>(units));
		}
		catch (const io::IOException& e)
		{
			lang::throwError(
				io::IOException(lang::Format("NTX file {0} is corrupted: {1}", m_name, e.getMessage().format())));
		}
		// The units are the body's bytes in little-endian pairs.
		m_decompressed.reset(nullptr, static_cast<int>(2 * units));
		char* d = m_decompressed.data();
		for (size_t i = 0; i < decoded.size(); ++i)
		{
			d[2 * i] = static_cast<char>(decoded[i] & 0xFF);
			d[2 * i + 1] = static_cast<char>(decoded[i] >> 8);
		}
		m_in = &m_decompressed;
	}

	m_width = width;
	m_height = height;
	m_format = headerFormat;
	m_colorMapFormat = gr::SurfaceFormat();
	m_mipLevels = 1;
	m_bottomUp = false;
	m_rle = false;
	std::memset(m_colorMap, 0, sizeof(m_colorMap));
	if (colorMapCount > 0)
	{
		m_colorMapFormat = headerFormat;
		m_format = gr::SurfaceFormat::P8;
		readFully(m_in, m_colorMap, colorMapCount * entryBytes);
	}
	m_pitch = pitch;
	checkAvailable(static_cast<int64_t>(pitch) * height);
}

} // img
