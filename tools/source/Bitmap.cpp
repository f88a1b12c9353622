#include <tools/Bitmap.h>
#include <tools/Files.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/throwError.h>
#include <png.h>
#include <cstring>
#include <vector>

namespace tools
{

namespace
{

// Bitmaps made by the tools stay far below this; a larger file is refused before decoding.
const int MAX_SIDE = 16384;

[[noreturn]] void failPng(const std::string& name, const char* why)
{
	lang::throwError(
		lang::Exception(lang::Format("Failed to read PNG {0}: {1}", lang::String(name.c_str()), lang::String(why))));
}

} // namespace

Bitmap::Bitmap(int width, int height) : m_width(width), m_height(height), m_rgba(size_t(width) * size_t(height) * 4, 0)
{
}

uint32_t Bitmap::argb(int x, int y) const
{
	const unsigned char* p = pixel(x, y);
	return (uint32_t(p[3]) << 24) | (uint32_t(p[0]) << 16) | (uint32_t(p[1]) << 8) | uint32_t(p[2]);
}

void Bitmap::premultiply()
{
	for (size_t i = 0; i < m_rgba.size(); i += 4)
	{
		const unsigned a = m_rgba[i + 3];
		for (size_t k = 0; k < 3; ++k)
			m_rgba[i + k] = (unsigned char)((m_rgba[i + k] * a + 127) / 255);
	}
}

void Bitmap::copyFrom(const Bitmap& src, int x, int y)
{
	for (int row = 0; row < src.height(); ++row)
		std::memcpy(pixel(x, y + row), src.pixel(0, row), size_t(src.width()) * 4);
}

Bitmap decodePng(const std::string& bytes, const std::string& name)
{
	png_image image;
	std::memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size()))
		failPng(name, image.message);
	if (image.width == 0 || image.height == 0 || image.width > MAX_SIDE || image.height > MAX_SIDE)
	{
		png_image_free(&image);
		failPng(name, "the picture's size is out of range");
	}
	image.format = PNG_FORMAT_RGBA;
	Bitmap bitmap(int(image.width), int(image.height));
	if (!png_image_finish_read(&image, nullptr, bitmap.rgba().data(), 0, nullptr))
		failPng(name, image.message);
	return bitmap;
}

namespace
{

/** What libpng's write calls share; it holds no object that a longjmp would have to destroy. */
struct PngEncode
{
	std::string* bytes;
	char message[256];
};

void appendBytes(png_structp png, png_bytep data, size_t length)
{
	static_cast<PngEncode*>(png_get_io_ptr(png))->bytes->append(reinterpret_cast<const char*>(data), length);
}

void flushNothing(png_structp) {}

void keepError(png_structp png, png_const_charp message)
{
	PngEncode* e = static_cast<PngEncode*>(png_get_error_ptr(png));
	std::strncpy(e->message, message ? message : "unknown error", sizeof(e->message) - 1);
	e->message[sizeof(e->message) - 1] = 0;
	png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The whole write, inside libpng's error jump: false (with the message kept) when it failed.
bool writeRows(png_structp png, png_infop info, const Bitmap& bitmap, png_bytepp rows)
{
	if (setjmp(png_jmpbuf(png)))
		return false;
	png_set_write_fn(png, png_get_error_ptr(png), appendBytes, flushNothing);
	png_set_IHDR(png, info, png_uint_32(bitmap.width()), png_uint_32(bitmap.height()), 8, PNG_COLOR_TYPE_RGB_ALPHA,
		PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_set_sRGB(png, info, PNG_sRGB_INTENT_PERCEPTUAL);
	// Unfiltered rows decode fastest (undoing libpng's adaptive filters was a third of a sheet's
	// decoding at every launch of the game), and the tools' flat-coloured pictures come out smaller
	// so at zlib's best compression than filtered at its default level.
	png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
	png_set_compression_level(png, 9);
	png_set_rows(png, info, rows);
	png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
	return true;
}

} // namespace

std::string encodePng(const Bitmap& bitmap)
{
	std::string bytes;
	PngEncode encode{&bytes, {0}};
	std::vector<png_bytep> rows(size_t(bitmap.height()));
	for (int y = 0; y < bitmap.height(); ++y)
		rows[size_t(y)] = const_cast<png_bytep>(bitmap.pixel(0, y));
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &encode, keepError, ignoreWarning);
	png_infop info = png ? png_create_info_struct(png) : nullptr;
	const bool written = info != nullptr && writeRows(png, info, bitmap, rows.data());
	png_destroy_write_struct(&png, &info);
	if (!written)
		lang::throwError(lang::Exception(lang::Format(
			"Failed to encode PNG: {0}", lang::String(encode.message[0] ? encode.message : "out of memory"))));
	return bytes;
}

Bitmap readPng(const std::string& path) { return decodePng(readFile(path), path); }

void writePng(const std::string& path, const Bitmap& bitmap) { writeFile(path, encodePng(bitmap)); }

} // tools
