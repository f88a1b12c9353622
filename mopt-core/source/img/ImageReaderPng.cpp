#include <img/ImageReader.h>
#include <io/IOException.h>
#include <io/InputStream.h>
#include <lang/Format.h>
#include <png.h>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>

namespace img
{

namespace
{
// Deflate never packs more than 1032 bytes into one: a file must hold at least this share of
// its stored rows before their memory is taken.
const int64_t MAX_DEFLATE_RATIO = 1032;
// Largest ancillary chunk libpng may allocate for (text, profiles and the like).
const png_alloc_size_t MAX_CHUNK_BYTES = 8u << 20;
// Largest block libpng may take at all: a chunk's data and its terminator, or less (its rows are
// at most 16384 pixels of 8 bytes). libpng only warns of a chunk longer than MAX_CHUNK_BYTES and
// then allocates for it: a file that claims a 2 GB text chunk would take 2 GB before its read
// fails. Refused, libpng skips the chunk, and the file's end stops the read.
const png_alloc_size_t MAX_ALLOCATION_BYTES = MAX_CHUNK_BYTES + (1u << 20);

png_voidp limitedMalloc(png_structp, png_alloc_size_t size)
{
	return size <= MAX_ALLOCATION_BYTES ? std::malloc(size) : nullptr;
}

void limitedFree(png_structp, png_voidp block) { std::free(block); }

/**
 * Everything the libpng calls share. libpng reports errors by longjmp: the functions that call
 * setjmp (readInfo, readRows) and every frame a longjmp crosses hold no C++ object with a
 * destructor; this record is owned by the caller of those functions, outside the jump.
 */
struct PngDecode
{
	io::InputStream* in;
	png_structp png;
	png_infop info;
	// Failures caught inside callbacks, rethrown once the jump has returned.
	std::exception_ptr streamError;
	int shortRead; // bytes a read call asked for and did not get, 0 when none failed
	char message[256];
	// The stored header.
	png_uint_32 storedWidth;
	png_uint_32 storedHeight;
	int storedDepth;
	int storedColorType;
	// The layout of the rows that will be delivered.
	png_uint_32 width;
	png_uint_32 height;
	int depth;
	int colorType;
	png_color palette[256];
	int paletteCount;
	png_byte trans[256];
	int transCount;

	explicit PngDecode(io::InputStream* s) :
		in(s),
		png(nullptr),
		info(nullptr),
		shortRead(0),
		storedWidth(0),
		storedHeight(0),
		storedDepth(0),
		storedColorType(0),
		width(0),
		height(0),
		depth(0),
		colorType(0),
		paletteCount(0),
		transCount(0)
	{
		message[0] = 0;
	}

	~PngDecode()
	{
		if (png)
			png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
	}

	PngDecode(const PngDecode&) = delete;
	PngDecode& operator=(const PngDecode&) = delete;
};

void readfunc(png_structp png, png_bytep data, size_t length)
{
	PngDecode* d = static_cast<PngDecode*>(png_get_io_ptr(png));
	bool failed = false;
	try
	{
		if (length > static_cast<size_t>(INT_MAX) ||
			d->in->read(data, static_cast<int>(length)) != static_cast<int>(length))
		{
			d->shortRead = length > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(length);
			failed = true;
		}
	}
	catch (...)
	{
		d->streamError = std::current_exception();
		failed = true;
	}
	// Outside the try block: nothing of it is alive when libpng jumps away.
	if (failed)
		png_error(png, "read error");
}

void errorhandler(png_structp png, png_const_charp message)
{
	PngDecode* d = static_cast<PngDecode*>(png_get_error_ptr(png));
	if (d && d->message[0] == 0)
	{
		std::strncpy(d->message, message ? message : "unknown error", sizeof(d->message) - 1);
		d->message[sizeof(d->message) - 1] = 0;
	}
	png_longjmp(png, 1);
}

void warninghandler(png_structp, png_const_charp) {}

// Reads the chunks up to the image data, asks for 8-bit samples and takes the delivered layout.
bool readInfo(PngDecode* d)
{
	if (setjmp(png_jmpbuf(d->png)))
		return false;
	png_structp png = d->png;
	png_infop info = d->info;
	png_set_read_fn(png, d, readfunc);
	png_set_sig_bytes(png, 8);
	png_set_user_limits(png, ImageReader::MAX_DIMENSION, ImageReader::MAX_DIMENSION);
	png_set_chunk_malloc_max(png, MAX_CHUNK_BYTES);
	png_read_info(png, info);
	png_get_IHDR(
		png, info, &d->storedWidth, &d->storedHeight, &d->storedDepth, &d->storedColorType, nullptr, nullptr, nullptr);

	const bool hasTrns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
	if (d->storedDepth < 8)
		png_set_expand(png);
	if (d->storedDepth > 8)
	{
		// 16-bit samples become 8-bit ones; their transparency colour becomes an alpha channel.
		png_set_scale_16(png);
		if (hasTrns)
			png_set_tRNS_to_alpha(png);
	}
	png_set_interlace_handling(png);
	png_read_update_info(png, info);
	png_get_IHDR(png, info, &d->width, &d->height, &d->depth, &d->colorType, nullptr, nullptr, nullptr);

	if (d->colorType == PNG_COLOR_TYPE_PALETTE)
	{
		png_colorp palette = nullptr;
		int count = 0;
		if (png_get_PLTE(png, info, &palette, &count) && palette)
		{
			d->paletteCount = count < 0 ? 0 : (count > 256 ? 256 : count);
			std::memcpy(d->palette, palette, d->paletteCount * sizeof(png_color));
		}
	}
	if (png_get_valid(png, info, PNG_INFO_tRNS) && d->depth <= 8)
	{
		png_bytep trans = nullptr;
		int count = 0;
		png_color_16p colour = nullptr;
		if (png_get_tRNS(png, info, &trans, &count, &colour) && trans)
		{
			d->transCount = count < 0 ? 0 : (count > 256 ? 256 : count);
			std::memcpy(d->trans, trans, d->transCount);
		}
	}
	return true;
}

bool readRows(PngDecode* d, png_bytepp rows)
{
	if (setjmp(png_jmpbuf(d->png)))
		return false;
	png_read_image(d->png, rows);
	return true;
}

[[noreturn]] void decodeFailed(const PngDecode& d, const lang::String& name)
{
	if (d.streamError)
		std::rethrow_exception(d.streamError);
	if (d.shortRead > 0)
		lang::throwError(io::IOException(lang::Format("Failed to read {0} bytes from {1}", d.shortRead, name)));
	lang::throwError(io::IOException(lang::Format("png decoding failed while loading \"{0}\": {1}", name, d.message)));
}

int storedChannels(int colorType)
{
	switch (colorType)
	{
	case PNG_COLOR_TYPE_RGB: return 3;
	case PNG_COLOR_TYPE_GRAY_ALPHA: return 2;
	case PNG_COLOR_TYPE_RGB_ALPHA: return 4;
	default: return 1;
	}
}
} // namespace

void ImageReader::readHeader_png()
{
	uint8_t signature[8] = {0, 0, 0, 0, 0, 0, 0, 0};
	m_in->read(signature, 8);
	if (png_sig_cmp(signature, 0, 8) != 0)
	{
		lang::throwError(
			io::IOException(lang::Format("png_check_sig failed while loading \"{0}\". File is not png?", m_name)));
	}

	PngDecode d(m_in);
	d.png = png_create_read_struct_2(
		PNG_LIBPNG_VER_STRING, &d, errorhandler, warninghandler, nullptr, limitedMalloc, limitedFree);
	if (!d.png)
		lang::throwError(io::IOException(lang::Format("png_create_read_struct failed while loading \"{0}\"", m_name)));
	d.info = png_create_info_struct(d.png);
	if (!d.info)
		lang::throwError(io::IOException(lang::Format("png_create_info_struct failed while loading \"{0}\"", m_name)));

	if (!readInfo(&d))
		decodeFailed(d, m_name);

	gr::SurfaceFormat format;
	switch (d.colorType)
	{
	case PNG_COLOR_TYPE_GRAY: format = gr::SurfaceFormat::L8; break;
	case PNG_COLOR_TYPE_RGB: format = gr::SurfaceFormat::B8G8R8; break;
	case PNG_COLOR_TYPE_PALETTE: format = gr::SurfaceFormat::P8; break;
	case PNG_COLOR_TYPE_GRAY_ALPHA: format = gr::SurfaceFormat::A8L8; break;
	case PNG_COLOR_TYPE_RGB_ALPHA: format = gr::SurfaceFormat::A8B8G8R8; break;
	default: break;
	}
	if (d.depth != 8 || format.type() == gr::SurfaceFormat::UNKNOWN)
	{
		lang::throwError(io::IOException(lang::Format(
			"png image \"{0}\" has unsupported bit depth {1} with color type {2}", m_name, d.depth, d.colorType)));
	}
	checkImageSize(d.width, d.height);
	const int64_t storedRow =
		(static_cast<int64_t>(d.storedWidth) * storedChannels(d.storedColorType) * d.storedDepth + 7) / 8 + 1;
	checkAvailable(storedRow * d.storedHeight / MAX_DEFLATE_RATIO);

	m_width = static_cast<int>(d.width);
	m_height = static_cast<int>(d.height);
	m_format = format;
	m_bitsPerPixel = format.bitsPerPixel();
	m_pitch = format.getMemoryUsage(m_width, 1);
	m_mipLevels = 1;
	if (png_get_rowbytes(d.png, d.info) != static_cast<size_t>(m_pitch))
	{
		lang::throwError(io::IOException(lang::Format(
			"png image \"{0}\" has unsupported bit depth {1} with color type {2}", m_name, d.depth, d.colorType)));
	}

	if (d.colorType == PNG_COLOR_TYPE_PALETTE)
	{
		m_colorMapFormat = gr::SurfaceFormat::A8R8G8B8;
		std::memset(m_colorMap, 255, sizeof(m_colorMap));
		for (int i = 0; i < d.paletteCount; ++i)
		{
			m_colorMap[4 * i] = d.palette[i].blue;
			m_colorMap[4 * i + 1] = d.palette[i].green;
			m_colorMap[4 * i + 2] = d.palette[i].red;
		}
		for (int i = 0; i < d.transCount; ++i)
			m_colorMap[4 * i + 3] = d.trans[i];
	}

	m_surfaces.clear();
	m_surfaces.resize(1);
	Surface& s = m_surfaces[0];
	s.width = m_width;
	s.height = m_height;
	resizeSurface(s, static_cast<int64_t>(m_height) * m_pitch);
	std::vector<png_bytep> rows(m_height > 8 ? m_height : 8);
	for (int i = 0; i < m_height; ++i)
		rows[i] = s.data.get() + static_cast<int64_t>(i) * m_pitch;

	if (!readRows(&d, rows.data()))
		decodeFailed(d, m_name);
}

} // img
