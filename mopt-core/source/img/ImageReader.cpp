#include <img/ImageReader.h>
#include <io/IOException.h>
#include <io/InputStream.h>
#include <lang/ByteTempBuffer.h>
#include <lang/Format.h>
#include <algorithm>
#include <cstring>
#include <new>
#include <string>

namespace img
{

namespace
{
// DXT, PVRTC and ETC1: their rows are not pixel rows, so a pitch says nothing about them.
bool isBlockFormat(gr::SurfaceFormat f)
{
	return f.type() >= gr::SurfaceFormat::DXT1 && f.type() <= gr::SurfaceFormat::ETC1_RGB_4BPP;
}
} // namespace

ImageReader::ImageReader(io::InputStream* in, io::FileFormat format) :
	m_in(nullptr),
	m_width(0),
	m_height(0),
	m_bitsPerPixel(0),
	m_pitch(0),
	m_mipLevels(1),
	m_surfaceIndex(0),
	m_fileFormat(io::FILEFORMAT_UNKNOWN),
	m_bottomUp(false),
	m_rle(false)
{
	std::memset(m_colorMap, 0, sizeof(m_colorMap));
	reset(in, format);
}

ImageReader::~ImageReader() {}

void ImageReader::reset(io::InputStream* in, io::FileFormat format)
{
	m_in = in;
	m_name = in ? in->toString() : lang::String("null stream");
	m_width = 0;
	m_height = 0;
	m_bitsPerPixel = 0;
	m_pitch = 0;
	m_surfaceIndex = 0;
	m_mipLevels = 1;
	m_bottomUp = false;
	m_rle = false;
	m_fileFormat = format;
	// A new file starts from a clean slate, so nothing of the previous file is ever handed out.
	m_format = gr::SurfaceFormat();
	m_colorMapFormat = gr::SurfaceFormat();
	std::memset(m_colorMap, 0, sizeof(m_colorMap));
	m_surfaces.clear();
	m_decompressed.reset(nullptr, 0);

	try
	{
		if (!in)
			throwUnsupported();
		switch (format)
		{
		case io::FILEFORMAT_BMP: readHeader_bmp(); break;
		case io::FILEFORMAT_TGA: readHeader_tga(); break;
		case io::FILEFORMAT_PNG: readHeader_png(); break;
		case io::FILEFORMAT_NTX: readHeader_ntx(); break;
		case io::FILEFORMAT_PVR: readHeader_pvr(); break;
		default: throwUnsupported();
		}
	}
	catch (...)
	{
		// A file that failed hands out nothing, even when reset is called on a used reader.
		m_fileFormat = io::FILEFORMAT_UNKNOWN;
		m_width = 0;
		m_height = 0;
		m_surfaces.clear();
		throw;
	}
}

void ImageReader::throwUnsupported() const
{
	lang::throwError(io::IOException(lang::Format("Unsupported image file format while reading {0}", m_name)));
}

void ImageReader::checkImageSize(int64_t width, int64_t height) const
{
	if (width < 1 || height < 1 || width > MAX_DIMENSION || height > MAX_DIMENSION || width * height > MAX_PIXELS)
	{
		// Written out as text: a number argument would print large values in exponent form.
		lang::throwError(io::IOException(lang::Format("Image {0} has an unsupported size {1}x{2}", m_name,
			std::to_string(width).c_str(), std::to_string(height).c_str())));
	}
}

void ImageReader::checkAvailable(int64_t bytes) const
{
	if (bytes > m_in->available())
		lang::throwError(io::IOException(lang::Format("Unexpected end of file in {0}.", m_name)));
}

void ImageReader::resizeSurface(Surface& s, int64_t bytes)
{
	s.data.reset();
	s.size = 0;
	s.data.reset(new (std::nothrow) unsigned char[bytes > 0 ? static_cast<size_t>(bytes) : 1]);
	if (!s.data)
		lang::throw_OutOfMemoryException();
	s.size = static_cast<int>(bytes);
}

void ImageReader::readFully(io::InputStream* in, void* buf, int n)
{
	if (in->read(buf, n) != n)
		lang::throwError(io::IOException(lang::Format("Failed to read {0} bytes from {1}", n, in->toString())));
}

void ImageReader::readColorMap(io::InputStream* in, int entryBytes, int count, uint8_t* dst)
{
	for (int i = 0; i < count; ++i, dst += 4)
	{
		uint8_t entry[4] = {0, 0, 0, 0};
		readFully(in, entry, entryBytes);
		dst[0] = entry[2];
		dst[1] = entry[1];
		dst[2] = entry[0];
		dst[3] = entry[3];
	}
}

int ImageReader::getUInt16LE(const void* p, int offset)
{
	const uint8_t* b = static_cast<const uint8_t*>(p) + offset;
	return b[0] | (b[1] << 8);
}

uint32_t ImageReader::getUInt32LE(const void* p, int offset)
{
	const uint8_t* b = static_cast<const uint8_t*>(p) + offset;
	return static_cast<uint32_t>(b[0]) | (static_cast<uint32_t>(b[1]) << 8) | (static_cast<uint32_t>(b[2]) << 16) |
		(static_cast<uint32_t>(b[3]) << 24);
}

void ImageReader::readSurface(void* dst, int dstPitch, int width, int height, gr::SurfaceFormat dstFormat,
	const void* dstPalette, gr::SurfaceFormat dstPaletteFormat)
{
	// Row formats hold one surface; whole-surface formats as many as were decoded.
	const bool rowFormat =
		m_fileFormat == io::FILEFORMAT_BMP || m_fileFormat == io::FILEFORMAT_TGA || m_fileFormat == io::FILEFORMAT_NTX;
	const int surfaces = rowFormat ? 1 : static_cast<int>(m_surfaces.size());
	if (m_surfaceIndex >= surfaces)
		lang::throwError(io::IOException(lang::Format("No more surfaces to read in {0}", m_name)));
	// The reader writes m_width x m_height pixels: a caller that sized its buffer for anything
	// else would be overrun (or read past a decoded surface), so the sizes must agree.
	// A row of 4-bit pixels ends in a partly used byte, which is written too.
	const int64_t rowBytes = (static_cast<int64_t>(width) * dstFormat.bitsPerPixel() + 7) / 8;
	if (!dst || width != m_width || height != m_height || dstPitch < 0 ||
		(!isBlockFormat(dstFormat) && dstPitch < rowBytes))
	{
		lang::throwError(io::IOException(lang::Format("Invalid destination surface for {0}", m_name)));
	}

	if (rowFormat)
	{
		readScanlines(dst, dstPitch, width, height, dstFormat, dstPalette, dstPaletteFormat);
		m_surfaceIndex = 1;
	}
	else
	{
		readSurfaceFromSurfaceBuffer(dst, dstPitch, width, height, dstFormat, dstPalette, dstPaletteFormat);
	}
}

void ImageReader::readScanlines(void* dst, int dstPitch, int width, int height, gr::SurfaceFormat dstFormat,
	const void* dstPalette, gr::SurfaceFormat dstPaletteFormat)
{
	uint8_t* out = static_cast<uint8_t*>(dst);
	const int b = m_format.bitsPerPixel() / 8;
	const int e = m_colorMapFormat.bitsPerPixel() / 8;

	// Stored NTX data already in the wanted layout: one read of the whole surface.
	if (m_fileFormat == io::FILEFORMAT_NTX && dstFormat == m_format &&
		dstPaletteFormat.type() == gr::SurfaceFormat::UNKNOWN && dstPitch == width * b)
	{
		readFully(m_in, out, width * b * height);
		return;
	}

	// Colour-mapped NTX data wanted in the colour map's format: table look-up, 16 rows per read.
	if (m_fileFormat == io::FILEFORMAT_NTX && dstFormat == m_colorMapFormat &&
		m_format.type() == gr::SurfaceFormat::P8 && e >= 1 && e <= 4 && dstPitch == width * e)
	{
		lang::ByteTempBuffer indices(width * 16);
		for (int y = 0; y < height; y += 16)
		{
			const int rows = std::min(16, height - y);
			const int n = width * rows;
			readFully(m_in, indices.data(), n);
			for (int i = 0; i < n; ++i, out += e)
				std::memcpy(out, m_colorMap + indices.data()[i] * e, e);
		}
		return;
	}

	// Row by row through the pixel conversion. Rows wider than the scratch pool's free space
	// come from the heap (ByteTempBuffer does that by itself).
	lang::ByteTempBuffer row(2 * m_pitch);
	const int sameFormatBytes = static_cast<int>((static_cast<int64_t>(m_width) * m_format.bitsPerPixel() + 7) / 8);
	for (int y = 0; y < m_height; ++y)
	{
		if (m_rle)
			readScanline_tgaRLE(row.data());
		else
			readFully(m_in, row.data(), m_pitch);

		const int r = m_bottomUp ? m_height - 1 - y : y;
		uint8_t* target = out + static_cast<int64_t>(r) * dstPitch;
		if (dstFormat == m_format)
			std::memcpy(target, row.data(), sameFormatBytes);
		else
			dstFormat.copyPixels(
				target, dstPaletteFormat, dstPalette, m_format, row.data(), m_colorMapFormat, m_colorMap, m_width);
	}
}

void ImageReader::readSurfaceFromSurfaceBuffer(void* dst, int dstPitch, int width, int height,
	gr::SurfaceFormat dstFormat, const void* dstPalette, gr::SurfaceFormat dstPaletteFormat)
{
	const Surface& s = m_surfaces[m_surfaceIndex];
	const gr::SurfaceFormat::SurfaceFormatType t = m_format.type();
	const bool pvrtc = t >= gr::SurfaceFormat::RGB_PVRTC_GL_2BPP && t <= gr::SurfaceFormat::RGBA_PVRTC_GL_4BPP;

	if (pvrtc || (t == gr::SurfaceFormat::ETC1_RGB_4BPP && dstFormat == m_format))
	{
		// Compressed data goes to the device as it is. A caller asking for another format sized
		// its buffer for that format, so no more than that is written.
		const int n = std::min(s.size, dstFormat.getMemoryUsage(width, height));
		if (n > 0)
			std::memcpy(dst, s.data.get(), n);
	}
	else
	{
		dstFormat.copyPixels(dst, dstPitch, dstPaletteFormat, dstPalette, m_format, s.data.get(),
			s.width * m_format.bitsPerPixel() / 8, m_colorMapFormat, m_colorMap, width, height);
	}

	nextSurface();
}

void ImageReader::nextSurface()
{
	++m_surfaceIndex;
	if (m_surfaceIndex < static_cast<int>(m_surfaces.size()))
	{
		m_width = m_surfaces[m_surfaceIndex].width;
		m_height = m_surfaces[m_surfaceIndex].height;
	}
}

const void* ImageReader::surfaceInPlace(gr::SurfaceFormat dstFormat, int dstPitch)
{
	const bool decoded = m_fileFormat == io::FILEFORMAT_PNG || m_fileFormat == io::FILEFORMAT_PVR;
	if (!decoded || m_surfaceIndex >= static_cast<int>(m_surfaces.size()) || dstFormat != m_format ||
		isBlockFormat(m_format) || m_format.bitsPerPixel() % 8 != 0)
		return nullptr;
	// The surface path's conversion of a format into itself copies the rows unchanged.
	const Surface& s = m_surfaces[m_surfaceIndex];
	const int64_t pitch = static_cast<int64_t>(s.width) * (m_format.bitsPerPixel() / 8);
	if (pitch != dstPitch || pitch * s.height > s.size)
		return nullptr;
	const void* pixels = s.data.get();
	nextSurface();
	return pixels;
}

} // img
