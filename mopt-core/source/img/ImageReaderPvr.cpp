/*
 * Reads a PVR header with a size field of 52 and then loads every surface into m_surfaces at once.
 * The header is checked first, then the total data size against the stream, and only then is
 * memory taken. Surfaces are stored face by face, each with its whole mip chain from largest to
 * smallest. readSurface and surfaceInPlace later hand them out in that same order. If a read fails
 * midway, the exception reaches reset, which clears what was loaded.
 */
#include <img/ImageReader.h>
#include <io/IOException.h>
#include <io/InputStream.h>
#include <lang/Exception.h>
#include <lang/Format.h>

namespace img
{

namespace
{
const uint32_t PVR_HEADER_BYTES = 52;
const uint32_t PVR_ALPHA = 0x8000;
// Faces of a cube map, or layers: more than this is not a texture this system draws.
const uint32_t PVR_MAX_SURFACES = 256;

gr::SurfaceFormat::SurfaceFormatType pvrFormat(uint32_t flags)
{
	const bool alpha = (flags & PVR_ALPHA) != 0;
	// The low byte selects the format; the alpha flag matters only for the two PVRTC codes.
	switch (flags & 0xFF)
	{
	case 0x10: return gr::SurfaceFormat::R4G4B4A4;
	case 0x11: return gr::SurfaceFormat::R5G5B5A1;
	case 0x12: return gr::SurfaceFormat::A8B8G8R8;
	case 0x13: return gr::SurfaceFormat::R5G6B5;
	case 0x15: return gr::SurfaceFormat::B8G8R8;
	case 0x16: return gr::SurfaceFormat::L8;
	case 0x17: return gr::SurfaceFormat::A8L8;
	case 0x18: return alpha ? gr::SurfaceFormat::RGBA_PVRTC_GL_2BPP : gr::SurfaceFormat::RGB_PVRTC_GL_2BPP;
	case 0x19: return alpha ? gr::SurfaceFormat::RGBA_PVRTC_GL_4BPP : gr::SurfaceFormat::RGB_PVRTC_GL_4BPP;
	case 0x1A: return gr::SurfaceFormat::A8R8G8B8;
	case 0x36: return gr::SurfaceFormat::ETC1_RGB_4BPP;
	default: return gr::SurfaceFormat::UNKNOWN;
	}
}

// Levels a chain from width x height down to 1 x 1 has.
uint32_t fullChainLevels(int width, int height)
{
	uint32_t levels = 1;
	// Halving the larger side gives the length: 8x2 goes 8, 4, 2, 1, so 4 levels.
	for (int s = width > height ? width : height; s > 1; s >>= 1)
		++levels;
	return levels;
}
} // namespace

void ImageReader::readHeader_pvr()
{
	uint8_t h[PVR_HEADER_BYTES];
	readFully(m_in, h, 4);
	const uint32_t headerSize = getUInt32LE(h, 0);
	if (headerSize != PVR_HEADER_BYTES)
	{
		lang::throwError(
			io::IOException(lang::Format("PVR file {0} has an invalid header size ({1,d})", m_name, headerSize)));
	}
	readFully(m_in, h + 4, PVR_HEADER_BYTES - 4);

	const uint32_t height = getUInt32LE(h, 4);
	const uint32_t width = getUInt32LE(h, 8);
	const uint32_t mipMapCount = getUInt32LE(h, 12);
	const uint32_t flags = getUInt32LE(h, 16);
	const uint32_t bitCount = getUInt32LE(h, 24);
	const uint32_t surfaceCount = getUInt32LE(h, 48);

	const gr::SurfaceFormat::SurfaceFormatType type = pvrFormat(flags);
	if (type == gr::SurfaceFormat::UNKNOWN)
	{
		lang::throwError(lang::Exception(
			lang::Format("Unsupported surface format {0} while reading PVR texture: {1}", flags & 0xFF, m_name)));
	}
	// The unsigned sizes are widened to 64 bits for this check, so huge values are refused instead
	// of turning negative in the casts below.
	checkImageSize(width, height);
	const int w = static_cast<int>(width);
	const int hgt = static_cast<int>(height);
	// The count leaves out the base level: an 8x2 image allows at most 3, giving 4 levels.
	if (mipMapCount >= fullChainLevels(w, hgt))
	{
		lang::throwError(
			io::IOException(lang::Format("PVR file {0} has an invalid mip-map count ({1,d})", m_name, mipMapCount)));
	}
	if (surfaceCount < 1 || surfaceCount > PVR_MAX_SURFACES)
	{
		lang::throwError(
			io::IOException(lang::Format("PVR file {0} has an invalid surface count ({1,d})", m_name, surfaceCount)));
	}

	const gr::SurfaceFormat format(type);
	const int levels = static_cast<int>(mipMapCount) + 1;
	const int total = static_cast<int>(surfaceCount) * levels;
	// All the data must be in the file before any of it is allocated.
	int64_t bytes = 0;
	for (int m = 0; m < levels; ++m)
	{
		// Each side halves per level but stops at 1: level 2 of 8x2 is 2x1. The loading loop must
		// use the same rule, or the size checked here would differ from the size read.
		const int lw = w >> m > 1 ? w >> m : 1;
		const int lh = hgt >> m > 1 ? hgt >> m : 1;
		bytes += format.getMemoryUsage(lw, lh);
	}
	checkAvailable(bytes * surfaceCount);

	// These start as the size of the first surface; nextSurface moves them on to each following
	// one.
	m_width = w;
	m_height = hgt;
	m_mipLevels = levels;
	m_colorMapFormat = gr::SurfaceFormat();
	m_bitsPerPixel = static_cast<int>(bitCount);
	m_format = format;

	m_surfaces.clear();
	m_surfaces.resize(total);
	for (int f = 0; f < total / levels; ++f)
	{
		for (int m = 0; m < levels; ++m)
		{
			// Level m of face f sits at f * levels + m, so with 4 levels face 1 starts at index 4.
			Surface& s = m_surfaces[f * levels + m];
			s.width = w >> m > 1 ? w >> m : 1;
			s.height = hgt >> m > 1 ? hgt >> m : 1;
			const int size = format.getMemoryUsage(s.width, s.height);
			resizeSurface(s, size);
			readFully(m_in, s.data.get(), size);
		}
	}
}

} // img
