#ifndef TESTS_MOPT_GR_PNGFIXTURE_H
#define TESTS_MOPT_GR_PNGFIXTURE_H

// Small image files written by the tests themselves: PNG through libpng, PVR by hand.
#include <png.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>
#include <vector>

namespace fixture
{

/** A path in the test scratch folder (MOPT_TEST_TMP, else the working folder). */
inline std::string scratchPath(const std::string& name)
{
	const char* dir = getenv("MOPT_TEST_TMP");
	return std::string(dir != nullptr ? dir : ".") + "/" + name;
}

/** Writes an 8-bit RGB (3 bytes a pixel) or RGBA (4) PNG of the given rows. */
inline void writePng(
	const std::string& path, int width, int height, int channels, const std::vector<unsigned char>& pixels)
{
	FILE* f = fopen(path.c_str(), "wb");
	if (f == nullptr)
		abort();
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	if (setjmp(png_jmpbuf(png)))
		abort();
	png_init_io(png, f);
	png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8,
		channels == 4 ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		PNG_FILTER_TYPE_DEFAULT);
	png_write_info(png, info);
	for (int y = 0; y < height; ++y)
		png_write_row(png, &pixels[size_t(y) * width * channels]);
	png_write_end(png, nullptr);
	png_destroy_write_struct(&png, &info);
	fclose(f);
}

/** Writes raw bytes. */
inline void writeFile(const std::string& path, const std::vector<unsigned char>& bytes)
{
	FILE* f = fopen(path.c_str(), "wb");
	if (f == nullptr)
		abort();
	fwrite(bytes.data(), 1, bytes.size(), f);
	fclose(f);
}

/** A legacy PVR file of R5G6B5 levels (flags 0x13) from width x height down by halves. */
inline std::vector<unsigned char> pvrR5G6B5(int width, int height, int levels)
{
	std::vector<unsigned char> b(52, 0);
	auto put = [&](int offset, uint32_t v) {
		for (int i = 0; i < 4; ++i)
			b[size_t(offset + i)] = (unsigned char)(v >> (8 * i));
	};
	put(0, 52);
	put(4, uint32_t(height));
	put(8, uint32_t(width));
	put(12, uint32_t(levels - 1));
	put(16, 0x13);
	put(24, 16);
	b[44] = 'P', b[45] = 'V', b[46] = 'R', b[47] = '!';
	put(48, 1);
	uint32_t size = 0;
	for (int k = 0; k < levels; ++k)
	{
		const int w = width >> k > 1 ? width >> k : 1, h = height >> k > 1 ? height >> k : 1;
		for (int i = 0; i < w * h * 2; ++i)
			b.push_back((unsigned char)(k * 40 + i));
		size += uint32_t(w * h * 2);
	}
	put(20, size);
	return b;
}

/** Bytes from a small generator, the same for the same seed. */
inline std::vector<unsigned char> noise(size_t bytes, unsigned seed)
{
	std::vector<unsigned char> v(bytes);
	for (unsigned char& c : v)
	{
		seed = seed * 1103515245u + 12345u;
		c = (unsigned char)(seed >> 16);
	}
	return v;
}

} // fixture

#endif
