/*
 * Writes 32-bit pixels, top row first, to a PNG file with 8 bits a channel and alpha. writePng
 * checks the size and opens the file, write runs libpng on it and returns only success or failure,
 * and writePng closes the file before it throws.
 */
#include <framework/linux/PngFile.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <png.h>
#include <cerrno>
#include <cstdio>
#include <cstring>

namespace framework
{
namespace desktop
{

namespace
{

[[noreturn]] void fail(const std::string& path, const char* why)
{
	lang::throwError(io::IOException(lang::Format("Failed to write {0}: {1}", path.c_str(), why)));
}

// libpng reports errors by longjmp; our errors are thrown after it has unwound to setjmp.
bool write(std::FILE* file, int width, int height, const std::vector<uint32_t>& pixels)
{
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	if (png == nullptr)
		return false;
	png_infop info = png_create_info_struct(png);
	std::vector<png_byte> row(size_t(width) * 4);
	// setjmp returns a second time, with a value other than 0, when a libpng call below fails;
	// both failures then share this cleanup.
	if (info == nullptr || setjmp(png_jmpbuf(png)))
	{
		png_destroy_write_struct(&png, &info);
		return false;
	}
	png_init_io(png, file);
	png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
		PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
		{
			// Alpha is in the top byte, while PNG wants it last: 0x80FF4020 is written as FF 40 20
			// 80.
			const uint32_t p = pixels[size_t(y) * width + x];
			png_byte* d = &row[size_t(x) * 4];
			d[0] = png_byte(p >> 16);
			d[1] = png_byte(p >> 8);
			d[2] = png_byte(p);
			d[3] = png_byte(p >> 24);
		}
		png_write_row(png, row.data());
	}
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	return true;
}

} // namespace

void writePng(const std::string& path, int width, int height, const std::vector<uint32_t>& pixels)
{
	if (width <= 0 || height <= 0 || pixels.size() != size_t(width) * size_t(height))
		fail(path, "no picture");
	std::FILE* file = std::fopen(path.c_str(), "wb");
	if (file == nullptr)
		fail(path, std::strerror(errno));
	// Cleared so that an old error is not blamed for this write.
	errno = 0;
	const bool ok = write(file, width, height, pixels);
	const int writeError = errno;
	// fclose writes out what is still buffered, so a full disk may show only here. The error of
	// the write comes first, then that of fclose, then EIO when neither set one.
	if (std::fclose(file) != 0 || !ok)
		fail(path, std::strerror(writeError != 0 ? writeError : errno != 0 ? errno : EIO));
}

} // desktop
} // framework
