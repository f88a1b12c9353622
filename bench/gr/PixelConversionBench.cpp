// gr::SurfaceFormat conversion throughput (pixels per second) for the pairs the image readers
// and textures use, against memcpy and hand-written swizzle loops over the same buffers.
#include <gr/SurfaceFormat.h>
#include <benchmark/benchmark.h>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

// Each conversion case is one copyPixels call per iteration over a whole 512 x 512 image. The
// uncompressed cases go through convert(), which derives buffer sizes and row pitches from bytes
// per pixel; ETC1 has a loop of its own because its source is made of blocks. The memcpy and
// swizzle loops are the reference. All of them fill their input from pattern() before timing
// starts and count PIXELS items per iteration, so their rates compare directly.
const int W = 512;
const int H = 512;
const int PIXELS = W * H;
// Default-constructed format, passed together with a null palette pointer where no palette is
// involved.
const gr::SurfaceFormat s_none;

// Linear congruential generator with a fixed seed, so equal sizes give equal bytes on every run.
// The byte is taken from bits 16 to 23 because the lowest bits of such a generator repeat after
// short periods.
std::vector<unsigned char> pattern(size_t bytes)
{
	std::vector<unsigned char> v(bytes);
	uint32_t x = 12345;
	for (unsigned char& b : v)
	{
		x = x * 1103515245u + 12345u;
		b = static_cast<unsigned char>(x >> 16);
	}
	return v;
}

// dstBytes and srcBytes must be the bytes per pixel of dst and src: they size the buffers and give
// the pitches. R5G6B5 with 2 gives rows of 1024 bytes and a buffer of 524288. A palette stays
// owned by the caller and must outlive the call.
void convert(benchmark::State& state, gr::SurfaceFormat::SurfaceFormatType dst, int dstBytes,
	gr::SurfaceFormat::SurfaceFormatType src, int srcBytes, const void* palette = nullptr,
	gr::SurfaceFormat paletteFormat = gr::SurfaceFormat())
{
	const std::vector<unsigned char> in = pattern(static_cast<size_t>(PIXELS) * srcBytes);
	std::vector<unsigned char> out(static_cast<size_t>(PIXELS) * dstBytes);
	const gr::SurfaceFormat d(dst);
	for (auto _ : state)
	{
		d.copyPixels(
			out.data(), W * dstBytes, s_none, nullptr, src, in.data(), W * srcBytes, paletteFormat, palette, W, H);
		benchmark::DoNotOptimize(out.data());
	}
	state.SetItemsProcessed(state.iterations() * PIXELS);
}

void Memcpy_32bit(benchmark::State& state)
{
	const std::vector<unsigned char> in = pattern(static_cast<size_t>(PIXELS) * 4);
	std::vector<unsigned char> out(in.size());
	for (auto _ : state)
	{
		std::memcpy(out.data(), in.data(), in.size());
		benchmark::DoNotOptimize(out.data());
	}
	state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(Memcpy_32bit);

void HandSwizzle_ARGBtoABGR(benchmark::State& state)
{
	const std::vector<unsigned char> in = pattern(static_cast<size_t>(PIXELS) * 4);
	std::vector<unsigned char> out(in.size());
	for (auto _ : state)
	{
		const uint32_t* s = reinterpret_cast<const uint32_t*>(in.data());
		uint32_t* d = reinterpret_cast<uint32_t*>(out.data());
		for (int i = 0; i < PIXELS; ++i)
		{
			const uint32_t v = s[i];
			// Alpha and green stay in place while the bytes at bits 0 and 16 change places:
			// 0x11223344 becomes 0x11443322.
			d[i] = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
		}
		benchmark::DoNotOptimize(out.data());
	}
	state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(HandSwizzle_ARGBtoABGR);

void HandSwizzle_RGBtoBGR(benchmark::State& state)
{
	const std::vector<unsigned char> in = pattern(static_cast<size_t>(PIXELS) * 3);
	std::vector<unsigned char> out(in.size());
	for (auto _ : state)
	{
		const unsigned char* s = in.data();
		unsigned char* d = out.data();
		for (int i = 0; i < PIXELS; ++i, s += 3, d += 3)
		{
			// Source and destination are separate buffers, so s[0] is still intact when the third
			// byte is written.
			d[0] = s[2];
			d[1] = s[1];
			d[2] = s[0];
		}
		benchmark::DoNotOptimize(out.data());
	}
	state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(HandSwizzle_RGBtoBGR);

void Convert_ARGBtoABGR(benchmark::State& state)
{
	convert(state, gr::SurfaceFormat::A8B8G8R8, 4, gr::SurfaceFormat::A8R8G8B8, 4);
}
BENCHMARK(Convert_ARGBtoABGR);

void Convert_RGBtoBGR(benchmark::State& state)
{
	convert(state, gr::SurfaceFormat::B8G8R8, 3, gr::SurfaceFormat::R8G8B8, 3);
}
BENCHMARK(Convert_RGBtoBGR);

void Convert_P8toABGR(benchmark::State& state)
{
	// The P8 source holds arbitrary byte values, so the palette needs all 256 entries, at four
	// bytes each for A8R8G8B8.
	const std::vector<unsigned char> palette = pattern(256 * 4);
	convert(
		state, gr::SurfaceFormat::A8B8G8R8, 4, gr::SurfaceFormat::P8, 1, palette.data(), gr::SurfaceFormat::A8R8G8B8);
}
BENCHMARK(Convert_P8toABGR);

void Convert_565toARGB(benchmark::State& state)
{
	convert(state, gr::SurfaceFormat::A8R8G8B8, 4, gr::SurfaceFormat::R5G6B5, 2);
}
BENCHMARK(Convert_565toARGB);

void Convert_ARGBto565(benchmark::State& state)
{
	convert(state, gr::SurfaceFormat::R5G6B5, 2, gr::SurfaceFormat::A8R8G8B8, 4);
}
BENCHMARK(Convert_ARGBto565);

void Decode_ETC1toABGR(benchmark::State& state)
{
	// ETC1 source: 8 bytes per 4x4 block, blocks row by row.
	const std::vector<unsigned char> in = pattern(static_cast<size_t>(PIXELS) / 2);
	std::vector<unsigned char> out(static_cast<size_t>(PIXELS) * 4);
	const gr::SurfaceFormat d(gr::SurfaceFormat::A8B8G8R8);
	for (auto _ : state)
	{
		// The source pitch is 0 since the data has no pixel rows; 128 x 128 blocks of 8 bytes make
		// the 131072 bytes of input.
		d.copyPixels(
			out.data(), W * 4, s_none, nullptr, gr::SurfaceFormat::ETC1_RGB_4BPP, in.data(), 0, s_none, nullptr, W, H);
		benchmark::DoNotOptimize(out.data());
	}
	state.SetItemsProcessed(state.iterations() * PIXELS);
}
BENCHMARK(Decode_ETC1toABGR);

} // namespace
