#ifndef IMG_IMAGEREADER_H
#define IMG_IMAGEREADER_H

#include <gr/SurfaceFormat.h>
#include <io/ByteArrayInputStream.h>
#include <io/FileFormat.h>
#include <lang/Huffman16.h>
#include <lang/Object.h>
#include <lang/String.h>
#include <stdint.h>
#include <memory>
#include <vector>

namespace io
{
class InputStream;
}

namespace img
{

/**
 * Reads one BMP, TGA, PNG, NTX or PVR image from a stream and writes each of its surfaces into
 * a caller's buffer in the pixel format the caller chooses.
 *
 * The constructor reads the header (PNG and PVR: all pixel data as well). The caller then asks
 * for the size, format and mip level count and calls readSurface once per surface. BMP, TGA and
 * NTX rows are read from the stream during readSurface, so the stream must stay open until then.
 *
 * Files come from outside: every size is checked before memory is touched (dimensions, pixel
 * budget, counts, the bytes the stream still holds), and a truncated or corrupt file raises
 * io::IOException naming the stream (PVR's unknown pixel types raise lang::Exception).
 */
class ImageReader : public lang::Object
{
public:
	/** Largest width or height accepted from any file. */
	enum
	{
		MAX_DIMENSION = 16384
	};
	/** Largest number of pixels in one surface (8192 x 8192). */
	enum
	{
		MAX_PIXELS = 1 << 26
	};

	/**
	 * One decoded surface of a whole-surface format (PNG, PVR). The bytes are not cleared when
	 * taken: the decoder or the file fills every one of them before the surface is handed out,
	 * and a surface that failed is dropped with its reader.
	 */
	struct Surface
	{
		std::unique_ptr<unsigned char[]> data;
		int size;
		int width;
		int height;

		Surface() : size(0), width(0), height(0) {}
	};

	/** Starts reading a file of the given kind from in, which is not owned. */
	ImageReader(io::InputStream* in, io::FileFormat format);
	~ImageReader();

	/** Starts reading a new file: reads its header (and for PNG and PVR its surfaces). */
	void reset(io::InputStream* in, io::FileFormat format);

	/** Size of the surface that the next readSurface returns. */
	int surfaceWidth() const { return m_width; }
	int surfaceHeight() const { return m_height; }

	/** Pixel format of the image as stored (P8 for colour-mapped images). */
	gr::SurfaceFormat format() const { return m_format; }

	int mipLevels() const { return m_mipLevels; }

	/**
	 * Writes the next surface into dst, rows dstPitch bytes apart, converted to dstFormat.
	 * width and height must be surfaceWidth() and surfaceHeight(). dstPalette and
	 * dstPaletteFormat describe the destination's colour map for a palettised dstFormat.
	 */
	void readSurface(void* dst, int dstPitch, int width, int height, gr::SurfaceFormat dstFormat,
		const void* dstPalette, gr::SurfaceFormat dstPaletteFormat);

	/**
	 * The next surface's pixels as the reader holds them, when they already are what readSurface
	 * would write for dstFormat with rows dstPitch bytes apart (decoded PNG and PVR surfaces in
	 * that format); the reader then moves on to the next surface as readSurface does. Null when
	 * the pixels must be converted or read: then call readSurface. The pixels live until the
	 * reader is reset or released.
	 */
	const void* surfaceInPlace(gr::SurfaceFormat dstFormat, int dstPitch);

	/** Reads exactly n bytes with one read call, or throws io::IOException. */
	static void readFully(io::InputStream* in, void* buf, int n);

	/**
	 * Reads count colour-map entries of entryBytes (1 to 4) bytes stored B, G, R(, A) and writes
	 * them to dst as 4-byte R, G, B, A entries (missing bytes 0).
	 */
	static void readColorMap(io::InputStream* in, int entryBytes, int count, uint8_t* dst);

	static int getUInt16LE(const void* p, int offset);
	static uint32_t getUInt32LE(const void* p, int offset);

private:
	enum
	{
		COLORMAP_BYTES = 1024
	};

	io::InputStream* m_in;
	int m_width;
	int m_height;
	int m_bitsPerPixel;
	int m_pitch;
	int m_mipLevels;
	int m_surfaceIndex;
	uint8_t m_colorMap[COLORMAP_BYTES];
	gr::SurfaceFormat m_format;
	gr::SurfaceFormat m_colorMapFormat;
	io::FileFormat m_fileFormat;
	bool m_bottomUp;
	bool m_rle;
	std::vector<Surface> m_surfaces;
	io::ByteArrayInputStream m_decompressed;
	lang::Huffman16 m_huffman;
	/** Name of the file's own stream, kept when a compressed NTX file redirects m_in. */
	lang::String m_name;

	ImageReader(const ImageReader&) = delete;
	ImageReader& operator=(const ImageReader&) = delete;

	void readHeader_bmp();
	void readHeader_tga();
	void readHeader_png();
	void readHeader_ntx();
	void readHeader_pvr();

	void readScanlines(void* dst, int dstPitch, int width, int height, gr::SurfaceFormat dstFormat,
		const void* dstPalette, gr::SurfaceFormat dstPaletteFormat);
	void readSurfaceFromSurfaceBuffer(void* dst, int dstPitch, int width, int height, gr::SurfaceFormat dstFormat,
		const void* dstPalette, gr::SurfaceFormat dstPaletteFormat);
	void readScanline_tgaRLE(uint8_t* row);
	void nextSurface();

	/** Refuses a width or height outside 1..MAX_DIMENSION or more than MAX_PIXELS pixels. */
	void checkImageSize(int64_t width, int64_t height) const;
	/** Refuses a file whose stream holds fewer than bytes more bytes. */
	void checkAvailable(int64_t bytes) const;
	/** Gives a surface room for bytes; an allocation failure is lang's out-of-memory exception. */
	static void resizeSurface(Surface& s, int64_t bytes);
	[[noreturn]] void throwUnsupported() const;
};

} // img

#endif
