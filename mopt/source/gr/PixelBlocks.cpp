#include "PixelBlocks.h"

namespace gr
{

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

const int kLookup[8] = {0, 1, 2, 3, -4, -3, -2, -1};

namespace
{

uint32_t argb(int a, int r, int g, int b)
{
	return (static_cast<uint32_t>(a) << 24) | (static_cast<uint32_t>(r) << 16) |
		(static_cast<uint32_t>(g) << 8) | static_cast<uint32_t>(b);
}

void expand565(unsigned c, int e[3])
{
	e[0] = static_cast<int>((c >> 11) * 255 / 31);
	e[1] = static_cast<int>(((c >> 5) & 63) * 255 / 63);
	e[2] = static_cast<int>((c & 31) * 255 / 31);
}

/** Pixel (px, py) of an 8-byte colour block, alpha 255 except the transparent colour 3. */
uint32_t colourBlockPixel(const unsigned char* p, int px, int py)
{
	const unsigned c0 = p[0] | (p[1] << 8);
	const unsigned c1 = p[2] | (p[3] << 8);
	const int index = (p[4 + py] >> (2 * px)) & 3;
	int e0[3];
	int e1[3];
	expand565(c0, e0);
	expand565(c1, e1);
	switch (index)
	{
	case 0:
		return argb(255, e0[0], e0[1], e0[2]);
	case 1:
		return argb(255, e1[0], e1[1], e1[2]);
	case 2:
		if (c1 >= c0)
			return argb(255, (e0[0] + e1[0]) >> 1, (e0[1] + e1[1]) >> 1, (e0[2] + e1[2]) >> 1);
		return argb(255, (e1[0] + 1 + 2 * e0[0]) / 3, (e1[1] + 1 + 2 * e0[1]) / 3,
			(e1[2] + 1 + 2 * e0[2]) / 3);
	default:
		if (c1 >= c0)
			return 0;
		return argb(255, (e0[0] + 1 + 2 * e1[0]) / 3, (e0[1] + 1 + 2 * e1[1]) / 3,
			(e0[2] + 1 + 2 * e1[2]) / 3);
	}
}

int dxt5Alpha(const unsigned char* p, int px, int py)
{
	const int a0 = p[0];
	const int a1 = p[1];
	uint64_t bits = 0;
	for (int i = 0; i < 6; ++i)
		bits |= static_cast<uint64_t>(p[2 + i]) << (8 * i);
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

int clamp255(int v)
{
	return v < 0 ? 0 : (v > 255 ? 255 : v);
}

uint32_t etc1Pixel(const unsigned char* p, int px, int py)
{
	const uint32_t hi = (static_cast<uint32_t>(p[0]) << 24) | (p[1] << 16) | (p[2] << 8) | p[3];
	const uint32_t lo = (static_cast<uint32_t>(p[4]) << 24) | (p[5] << 16) | (p[6] << 8) | p[7];
	const bool diff = (hi & 2) != 0;
	const bool flip = (hi & 1) != 0;
	const bool second = flip ? py >= 2 : px >= 2;

	int base[3];
	if (diff)
	{
		for (int k = 0; k < 3; ++k)
		{
			const int shift = 27 - 8 * k;
			int c = static_cast<int>((hi >> shift) & 31);
			if (second)
				c = (c + kLookup[(hi >> (shift - 3)) & 7]) & 31;
			base[k] = (c << 3) | (c >> 2);
		}
	}
	else
	{
		for (int k = 0; k < 3; ++k)
		{
			const int shift = (second ? 24 : 28) - 8 * k;
			const int c = static_cast<int>((hi >> shift) & 15);
			base[k] = (c << 4) | c;
		}
	}
	const int table = static_cast<int>(second ? (hi >> 2) & 7 : (hi >> 5) & 7);
	const int i = px * 4 + py;
	const int index = static_cast<int>((((lo >> (16 + i)) & 1) << 1) | ((lo >> i) & 1));
	const int m = kModifierTable[table][index];
	return argb(255, clamp255(base[0] + m), clamp255(base[1] + m), clamp255(base[2] + m));
}

} // namespace

uint32_t decodeBlockPixel(SurfaceFormat::SurfaceFormatType type, const unsigned char* src,
	int pitch, int width, int x, int y)
{
	const int px = x & 3;
	const int py = y & 3;
	switch (type)
	{
	case SurfaceFormat::DXT1:
		return colourBlockPixel(src + static_cast<long long>(pitch) * (y / 4) + (x / 4) * 8, px, py);
	case SurfaceFormat::DXT3:
	{
		const unsigned char* p = src + static_cast<long long>(pitch) * (y / 4) + (x / 4) * 16;
		const unsigned row = p[2 * py] | (p[2 * py + 1] << 8);
		const int alpha = static_cast<int>((row >> (4 * px)) & 15) * 255 / 15;
		return (colourBlockPixel(p + 8, px, py) & 0x00FFFFFF) | (static_cast<uint32_t>(alpha) << 24);
	}
	case SurfaceFormat::DXT5:
	{
		const unsigned char* p = src + static_cast<long long>(pitch) * (y / 4) + (x / 4) * 16;
		const int alpha = dxt5Alpha(p, px, py);
		return (colourBlockPixel(p + 8, px, py) & 0x00FFFFFF) | (static_cast<uint32_t>(alpha) << 24);
	}
	case SurfaceFormat::ETC1_RGB_4BPP:
	{
		const long long blocksPerRow = (width + 3) / 4;
		return etc1Pixel(src + 8 * ((y / 4) * blocksPerRow + x / 4), px, py);
	}
	default:
		return 0;
	}
}

} // gr
