#include <tools/Bitmap.h>
#include <tools/Files.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/throwError.h>
#include <png.h>
#include <cstring>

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

std::string encodePng(const Bitmap& bitmap)
{
	png_image image;
	std::memset(&image, 0, sizeof(image));
	image.version = PNG_IMAGE_VERSION;
	image.width = png_uint_32(bitmap.width());
	image.height = png_uint_32(bitmap.height());
	image.format = PNG_FORMAT_RGBA;
	png_alloc_size_t size = 0;
	if (!png_image_write_to_memory(&image, nullptr, &size, 0, bitmap.rgba().data(), 0, nullptr))
		lang::throwError(lang::Exception(lang::Format("Failed to encode PNG: {0}", lang::String(image.message))));
	std::string bytes(size, '\0');
	if (!png_image_write_to_memory(&image, &bytes[0], &size, 0, bitmap.rgba().data(), 0, nullptr))
		lang::throwError(lang::Exception(lang::Format("Failed to encode PNG: {0}", lang::String(image.message))));
	bytes.resize(size);
	return bytes;
}

Bitmap readPng(const std::string& path) { return decodePng(readFile(path), path); }

void writePng(const std::string& path, const Bitmap& bitmap) { writeFile(path, encodePng(bitmap)); }

} // tools
