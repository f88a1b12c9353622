// PNG decoding of a 2048 x 2048 RGBA image: the image reader (header, whole-image decode, hand-out
// into the caller's buffer) against a plain libpng read loop into a buffer of its own.
#include <img/ImageReader.h>
#include <io/ByteArrayInputStream.h>
#include <benchmark/benchmark.h>
#include <png.h>
#include <cstring>
#include <vector>

namespace
{
// Both benchmarks decode the same PNG, which testImage() encodes into memory on first use, before
// the timed loop. One reads it through a rewound stream and img::ImageReader, the other through
// libpng with MemoryReader as its data source. Output buffers are allocated once outside the loop,
// and both report decoded bytes, not compressed ones, as throughput.
const int SIZE = 2048;

// libpng write callback. The io pointer is the vector given to png_set_write_fn, and each chunk is
// appended to it.
void writeToVector(png_structp png, png_bytep data, size_t length)
{
	std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
	out->insert(out->end(), data, data + length);
}

// Passed explicitly because libpng would otherwise install its default flush, which treats the io
// pointer as a stdio FILE.
void noFlush(png_structp) {}

// Smooth gradients with a band of noise: compresses like a typical game texture.
const std::vector<uint8_t>& testImage()
{
	static std::vector<uint8_t> file;
	// A filled vector marks the image as already encoded, so later callers get the same bytes
	// back.
	if (!file.empty())
		return file;
	std::vector<uint8_t> pixels(static_cast<size_t>(SIZE) * SIZE * 4);
	uint32_t seed = 12345;
	for (int y = 0; y < SIZE; ++y)
		for (int x = 0; x < SIZE; ++x)
		{
			uint8_t* p = &pixels[(static_cast<size_t>(y) * SIZE + x) * 4];
			seed = seed * 1664525u + 1013904223u;
			// Noise covers the first 32 of every 256 rows and goes into red only: row 260 has it,
			// row 300 does not. The seed advances on every pixel either way, and the sum with red
			// wraps at 256.
			const uint8_t noise = (y % 256 < 32) ? static_cast<uint8_t>(seed >> 24) : 0;
			p[0] = static_cast<uint8_t>(x / 8 + noise);
			p[1] = static_cast<uint8_t>(y / 8);
			p[2] = static_cast<uint8_t>((x + y) / 16);
			// The left half is opaque; in the right half alpha rises from 0 at the top to 255 at
			// the bottom.
			p[3] = static_cast<uint8_t>(x < SIZE / 2 ? 255 : y / 8);
		}
	std::vector<png_bytep> rows(SIZE);
	for (int y = 0; y < SIZE; ++y)
		rows[y] = &pixels[static_cast<size_t>(y) * SIZE * 4];
	png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
	png_infop info = png_create_info_struct(png);
	// libpng reports errors by jumping back here, so a failed encode ends the program instead of
	// leaving a partial file to measure.
	if (setjmp(png_jmpbuf(png)))
		abort();
	png_set_write_fn(png, &file, writeToVector, noFlush);
	png_set_IHDR(png, info, SIZE, SIZE, 8, PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
		PNG_FILTER_TYPE_DEFAULT);
	png_set_rows(png, info, rows.data());
	// Writes header and pixels in one call from what png_set_IHDR and png_set_rows stored, so both
	// must come first, and rows and pixels must stay alive until it returns.
	png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
	png_destroy_write_struct(&png, &info);
	return file;
}

void BM_ImageReaderPng(benchmark::State& state)
{
	const std::vector<uint8_t>& file = testImage();
	io::ByteArrayInputStream in(file.data(), static_cast<int>(file.size()));
	const gr::SurfaceFormat format(gr::SurfaceFormat::A8B8G8R8);
	std::vector<uint8_t> surface(format.getMemoryUsage(SIZE, SIZE));
	for (auto _ : state)
	{
		// The previous reader has consumed the stream, so it must be rewound before a new reader
		// is constructed on it.
		in.seek(0, io::InputStream::SEEKMODE_BEGIN);
		img::ImageReader reader(&in, io::FILEFORMAT_PNG);
		reader.readSurface(
			surface.data(), format.getMemoryUsage(SIZE, 1), SIZE, SIZE, format, nullptr, gr::SurfaceFormat());
		benchmark::DoNotOptimize(surface.data());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(surface.size()));
}
BENCHMARK(BM_ImageReaderPng)->Unit(benchmark::kMillisecond);

// Read cursor over bytes owned elsewhere; pos stays between 0 and size.
struct MemoryReader
{
	const uint8_t* data;
	size_t size;
	size_t pos;
};

void readFromMemory(png_structp png, png_bytep out, size_t length)
{
	MemoryReader* r = static_cast<MemoryReader*>(png_get_io_ptr(png));
	// Since pos never exceeds size, the subtraction cannot wrap. png_error does not return, so the
	// copy below runs only when enough bytes remain.
	if (length > r->size - r->pos)
		png_error(png, "read past the end");
	std::memcpy(out, r->data + r->pos, length);
	r->pos += length;
}

void BM_PlainLibpng(benchmark::State& state)
{
	const std::vector<uint8_t>& file = testImage();
	std::vector<uint8_t> surface(static_cast<size_t>(SIZE) * SIZE * 4);
	std::vector<png_bytep> rows(SIZE);
	for (int y = 0; y < SIZE; ++y)
		rows[y] = &surface[static_cast<size_t>(y) * SIZE * 4];
	for (auto _ : state)
	{
		MemoryReader r = {file.data(), file.size(), 0};
		png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
		png_infop info = png_create_info_struct(png);
		// The jump buffer belongs to the png struct, so it is set again for each new struct and
		// before any call that reads.
		if (setjmp(png_jmpbuf(png)))
			abort();
		png_set_read_fn(png, &r, readFromMemory);
		png_read_info(png, info);
		// No transforms are requested, so rows keep the stored 8-bit RGBA layout and fit the SIZE
		// * 4 spacing of the row pointers.
		png_read_update_info(png, info);
		png_read_image(png, rows.data());
		png_destroy_read_struct(&png, &info, nullptr);
		benchmark::DoNotOptimize(surface.data());
	}
	state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(surface.size()));
}
BENCHMARK(BM_PlainLibpng)->Unit(benchmark::kMillisecond);
} // namespace
