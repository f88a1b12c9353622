/*
 * Finds the compressed 4x4 block holding a pixel and decodes just the one row of it that was asked
 * for. The DXT formats share one colour routine, with DXT3 and DXT5 then replacing the alpha byte,
 * while ETC1 has its own path. No state is kept between calls, so rows can be asked for in any
 * order. Four values are written even past the right edge of the image, so out needs room for all
 * four.
 */
#include "PixelBlocks.h"

namespace gr
{

// The row is a block half's 3-bit table number; in the column index, bit 1 makes the step negative
// and bit 0 picks the larger one.
const int kModifierTable[8][4] = {
	{2, 8, -2, -8},
	{5, 17, -5, -17},
	{9, 29, -9, -29},
	{13, 42, -13, -42},
	{18, 60, -18, -60},
	{24, 80, -24, -80},
	{33, 106, -33, -106},
	{47, 183, -47, -183},
};

// Reads a 3-bit delta as two's complement: 5 gives -3, 7 gives -1.
const int kLookup[8] = {0, 1, 2, 3, -4, -3, -2, -1};

namespace
{

uint32_t argb(int a, int r, int g, int b)
{
	return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) | (static_cast<uint32_t>(g) << 8) |
		static_cast<uint32_t>(b);
}

void expand565(unsigned c, int e[3])
{
	e[0] = static_cast<int>((c >> 11) * 255 / 31);
	e[1] = static_cast<int>(((c >> 5) & 63) * 255 / 63);
	e[2] = static_cast<int>((c & 31) * 255 / 31);
}

/** Row py of an 8-byte colour block; alpha 255 except the transparent colour 3. */
void colourBlockRow(const unsigned char* p, int py, uint32_t out[4])
{
	const unsigned c0 = p[0] | (p[1] << 8);
	const unsigned c1 = p[2] | (p[3] << 8);
	int e0[3];
	int e1[3];
	expand565(c0, e0);
	expand565(c1, e1);
	uint32_t colours[4];
	colours[0] = argb(255, e0[0], e0[1], e0[2]);
	colours[1] = argb(255, e1[0], e1[1], e1[2]);
	// The order of the raw 565 values selects the palette: c1 >= c0, equality included, gives a
	// midpoint and a transparent colour, otherwise two blends in thirds.
	if (c1 >= c0)
	{
		colours[2] = argb(255, (e0[0] + e1[0]) >> 1, (e0[1] + e1[1]) >> 1, (e0[2] + e1[2]) >> 1);
		colours[3] = 0;
	}
	else
	{
		// Adding 1 rounds to nearest: channels 255 and 0 give 511 / 3 = 170 here and 256 / 3 = 85
		// below.
		colours[2] = argb(255, (e1[0] + 1 + 2 * e0[0]) / 3, (e1[1] + 1 + 2 * e0[1]) / 3, (e1[2] + 1 + 2 * e0[2]) / 3);
		colours[3] = argb(255, (e0[0] + 1 + 2 * e1[0]) / 3, (e0[1] + 1 + 2 * e1[1]) / 3, (e0[2] + 1 + 2 * e1[2]) / 3);
	}
	const int indices = p[4 + py];
	for (int px = 0; px < 4; ++px)
		out[px] = colours[(indices >> (2 * px)) & 3];
}

int dxt5Alpha(const unsigned char* p, int px, int py)
{
	const int a0 = p[0];
	const int a1 = p[1];
	uint64_t bits = 0;
	for (int i = 0; i < 6; ++i)
		bits |= static_cast<uint64_t>(p[2 + i]) << (8 * i);
	// The 48-bit little-endian field holds 3 bits a pixel, row by row. With a0 = 255 and a1 = 0,
	// index 2 gives (6 * 255 + 3) / 7 = 219.
	const int index = static_cast<int>((bits >> (3 * (py * 4 + px))) & 7);
	if (index == 0)
		return a0;
	if (index == 1)
		return a1;
	if (a0 > a1)
		return ((8 - index) * a0 + (index - 1) * a1 + 3) / 7;
	if (index == 6)
		return 0;
	if (index == 7)
		return 255;
	return ((6 - index) * a0 + (index - 1) * a1 + 2) / 5;
}

int clamp255(int v) { return v < 0 ? 0 : (v > 255 ? 255 : v); }

void etc1Row(const unsigned char* p, int py, uint32_t out[4])
{
	const uint32_t hi = (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
	const uint32_t lo = (static_cast<uint32_t>(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
	const bool diff = (hi & 2) != 0;
	const bool flip = (hi & 1) != 0;

	int base[2][3];
	for (int sub = 0; sub < 2; ++sub)
	{
		for (int k = 0; k < 3; ++k)
		{
			if (diff)
			{
				// Both halves start from the same 5-bit base; the second adds the signed delta
				// held in the three bits below it, wrapped to 0..31.
				const int shift = 27 - 8 * k;
				int c = static_cast<int>((hi >> shift) & 31);
				if (sub)
					c = (c + kLookup[(hi >> (shift - 3)) & 7]) & 31;
				base[sub][k] = (c << 3) | (c >> 2);
			}
			else
			{
				const int c = static_cast<int>((hi >> ((sub ? 24 : 28) - 8 * k)) & 15);
				base[sub][k] = (c << 4) | c;
			}
		}
	}
	const int tables[2] = {static_cast<int>((hi >> 5) & 7), static_cast<int>((hi >> 2) & 7)};
	for (int px = 0; px < 4; ++px)
	{
		const int sub = flip ? (py >= 2) : (px >= 2);
		// Indices run down the columns, high bits in the upper half of lo: px 2, py 1 uses bits 25
		// and 9.
		const int i = px * 4 + py;
		const int index = static_cast<int>((((lo >> (16 + i)) & 1) << 1) | ((lo >> i) & 1));
		const int m = kModifierTable[tables[sub]][index];
		out[px] = argb(255, clamp255(base[sub][0] + m), clamp255(base[sub][1] + m), clamp255(base[sub][2] + m));
	}
}

} // namespace

void decodeBlockRow(SurfaceFormat::SurfaceFormatType type, const unsigned char* src, int pitch, int width, int x, int y,
	uint32_t out[4])
{
	const int py = y & 3;
	switch (type)
	{
	case SurfaceFormat::DXT1:
		colourBlockRow(src + static_cast<long long>(pitch) * (y / 4) + (x / 4) * 8, py, out);
		return;
	case SurfaceFormat::DXT3:
	{
		const unsigned char* p = src + static_cast<long long>(pitch) * (y / 4) + (x / 4) * 16;
		colourBlockRow(p + 8, py, out);
		const unsigned row = p[2 * py] | (p[2 * py + 1] << 8);
		for (int px = 0; px < 4; ++px)
		{
			const int alpha = static_cast<int>((row >> (4 * px)) & 15) * 255 / 15;
			out[px] = (out[px] & 0x00FFFFFF) | (static_cast<uint32_t>(alpha) << 24);
		}
		return;
	}
	case SurfaceFormat::DXT5:
	{
		const unsigned char* p = src + static_cast<long long>(pitch) * (y / 4) + (x / 4) * 16;
		colourBlockRow(p + 8, py, out);
		for (int px = 0; px < 4; ++px)
			out[px] = (out[px] & 0x00FFFFFF) | (static_cast<uint32_t>(dxt5Alpha(p, px, py)) << 24);
		return;
	}
	case SurfaceFormat::ETC1_RGB_4BPP:
	{
		const long long blocksPerRow = (width + 3) / 4;
		etc1Row(src + 8 * ((y / 4) * blocksPerRow + x / 4), py, out);
		return;
	}
	default:
		for (int px = 0; px < 4; ++px)
			out[px] = 0;
		return;
	}
}

} // gr
