#include <gr/SurfaceFormat.h>
#include "HalfFloat.h"
#include "PixelBlocks.h"
#include <climits>
#include <cstring>

namespace gr
{

const char* const FORMAT_NAMES[SurfaceFormat::SURFACEFORMAT_COUNT] = {
	"UNKNOWN", "R8G8B8", "B8G8R8", "A8R8G8B8", "X8R8G8B8", "X8B8G8R8", "A8B8G8R8", "R5G6B5",
	"R5G5B5", "R6G6B6", "P4", "P8", "L8", "A8L8", "A1R5G5B5", "X4R4G4B4", "A4R4G4B4",
	"A4B4G4R4", "R4G4B4A4", "A1B5G5R5", "R5G5B5A1", "R3G3B2", "R3G2B3", "A8", "A8R3G3B2",
	"A8R3G2B3", "DXT1", "DXT3", "DXT5", "RGB_PVRTC_GL_2BPP", "RGBA_PVRTC_GL_2BPP",
	"RGB_PVRTC_GL_4BPP", "RGBA_PVRTC_GL_4BPP", "ETC1_RGB_4BPP", "R16F", "G16R16F",
	"A16B16G16R16F", "R32F", "G32R32F", "A32B32G32R32F", "D32", "D24", "D16", "D24S8",
};

const SurfaceFormatDesc FORMATDESC[SurfaceFormat::SURFACEFORMAT_COUNT] = {
	{0, 0, 0, 0, 0, 0},
	{1, 24, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
	{2, 24, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
	{3, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000},
	{4, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0},
	{5, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0},
	{6, 32, 0x000000FF, 0x0000FF00, 0x00FF0000, 0xFF000000},
	{7, 16, 0xF800, 0x07E0, 0x001F, 0},
	{8, 16, 0x7C00, 0x03E0, 0x001F, 0},
	{9, 32, 0x0003F000, 0x00000FC0, 0x0000003F, 0},
	{10, 4, 0, 0, 0, 0},
	{11, 8, 0, 0, 0, 0},
	{12, 8, 0xFF, 0xFF, 0xFF, 0},
	{13, 16, 0x00FF, 0x00FF, 0x00FF, 0xFF00},
	{14, 16, 0x7C00, 0x03E0, 0x001F, 0x8000},
	{15, 16, 0x0F00, 0x00F0, 0x000F, 0},
	{16, 16, 0x0F00, 0x00F0, 0x000F, 0xF000},
	{17, 16, 0x000F, 0x00F0, 0x0F00, 0xF000},
	{18, 16, 0xF000, 0x0F00, 0x00F0, 0x000F},
	{19, 16, 0x001F, 0x03E0, 0x7C00, 0x8000},
	{20, 16, 0xF800, 0x07C0, 0x003E, 0x0001},
	{21, 8, 0xE0, 0x1C, 0x03, 0},
	{22, 8, 0xE0, 0x18, 0x07, 0},
	{23, 8, 0, 0, 0, 0xFF},
	{24, 16, 0x00E0, 0x001C, 0x0003, 0xFF00},
	{25, 16, 0x00E0, 0x0018, 0x0007, 0xFF00},
	{26, 0, 0, 0, 0, 0},
	{27, 0, 0, 0, 0, 0},
	{28, 0, 0, 0, 0, 0},
	{29, 2, 0, 0, 0, 0},
	{30, 2, 0, 0, 0, 0},
	{31, 4, 0, 0, 0, 0},
	{32, 4, 0, 0, 0, 0},
	{33, 4, 0, 0, 0, 0},
	{34, 16, 0, 0, 0, 0},
	{35, 32, 0, 0, 0, 0},
	{36, 64, 0, 0, 0, 0},
	{37, 32, 0, 0, 0, 0},
	{38, 64, 0, 0, 0, 0},
	{39, 128, 0, 0, 0, 0},
	{40, 32, 0, 0, 0, 0},
	{41, 24, 0, 0, 0, 0},
	{42, 16, 0, 0, 0, 0},
	{43, 32, 0, 0, 0, 0},
};

const SurfaceFormatHdrInfo HDR_INFO[6] = {
	{SurfaceFormat::R16F, 16, {0, -1, -1, -1}},
	{SurfaceFormat::G16R16F, 16, {0, 1, -1, -1}},
	{SurfaceFormat::A16B16G16R16F, 16, {0, 1, 2, 3}},
	{SurfaceFormat::R32F, 32, {0, -1, -1, -1}},
	{SurfaceFormat::G32R32F, 32, {0, 1, -1, -1}},
	{SurfaceFormat::A32B32G32R32F, 32, {0, 1, 2, 3}},
};

namespace
{

bool validType(int t)
{
	return t >= 0 && t < SurfaceFormat::SURFACEFORMAT_COUNT;
}

bool isBlockFormat(int t)
{
	return t >= SurfaceFormat::DXT1 && t <= SurfaceFormat::ETC1_RGB_4BPP;
}

bool isPalettised(int t)
{
	return t == SurfaceFormat::P4 || t == SurfaceFormat::P8;
}

const SurfaceFormatHdrInfo* hdrInfo(int t)
{
	if (t >= SurfaceFormat::R16F && t <= SurfaceFormat::A32B32G32R32F)
		return &HDR_INFO[t - SurfaceFormat::R16F];
	return nullptr;
}

int countBits(uint32_t v)
{
	int n = 0;
	for (; v; v &= v - 1)
		++n;
	return n;
}

int lowestBit(uint32_t v)
{
	if (!v)
		return 0;
	int n = 0;
	while (!(v & 1))
	{
		v >>= 1;
		++n;
	}
	return n;
}

/** Everything the conversion needs to know of one side's effective format. */
struct Layout
{
	int bits;
	const SurfaceFormatHdrInfo* hdr;
	uint32_t mask[4];
	int channelBits[4];
	int shift[4];
};

void describe(int t, Layout& l)
{
	const SurfaceFormatDesc& d = FORMATDESC[validType(t) ? t : 0];
	l.bits = d.bits;
	l.hdr = hdrInfo(t);
	l.mask[0] = d.redMask;
	l.mask[1] = d.greenMask;
	l.mask[2] = d.blueMask;
	l.mask[3] = d.alphaMask;
	for (int i = 0; i < 4; ++i)
	{
		l.channelBits[i] = countBits(l.mask[i]);
		l.shift[i] = lowestBit(l.mask[i]);
	}
}

/** Little-endian read of 32, 24 or 16 bits, else one byte. */
uint32_t readValue(const unsigned char* p, int bits)
{
	switch (bits)
	{
	case 32:
		return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
	case 24:
		return p[0] | (p[1] << 8) | (p[2] << 16);
	case 16:
		return p[0] | (p[1] << 8);
	default:
		return p[0];
	}
}

/** Float to 8 bits: negative and NaN give 0, above 1 gives 255, else truncated v x 255. */
int floatTo8(float v)
{
	if (!(v > 0.0f))
		return 0;
	if (v > 1.0f)
		return 255;
	return static_cast<int>(v * 255.0f);
}

/** One pixel in both forms the conversion works with. */
struct Pixel
{
	int c[4];       // 8-bit channels r, g, b, a
	bool have[4];   // whether an integer source carries the channel
	float f[4];     // float channels r, g, b, a
	bool isFloat;   // read from a float format
};

/** Reads one value (pixel or palette entry) laid out as l. */
void readPixel(const unsigned char* p, const Layout& l, Pixel& px)
{
	if (l.hdr)
	{
		px.isFloat = true;
		for (int i = 0; i < 4; ++i)
		{
			const int slot = l.hdr->channel[i];
			float v = (i == 3) ? 1.0f : 0.0f;
			if (slot >= 0)
			{
				if (l.hdr->channelBits == 16)
				{
					uint16_t h;
					std::memcpy(&h, p + 2 * slot, 2);
					v = halfToFloat(h);
				}
				else
				{
					std::memcpy(&v, p + 4 * slot, 4);
				}
			}
			px.f[i] = v;
			px.c[i] = floatTo8(v);
			px.have[i] = true;
		}
		return;
	}
	px.isFloat = false;
	// A layout without channels (depth, palette indices, unknown) reads nothing.
	const bool anyMask = (l.mask[0] | l.mask[1] | l.mask[2] | l.mask[3]) != 0;
	const uint32_t v = anyMask ? readValue(p, l.bits) : 0;
	for (int i = 0; i < 4; ++i)
	{
		const int b = l.channelBits[i];
		int c = 0;
		if (b > 0)
		{
			const uint32_t raw = (v & l.mask[i]) >> l.shift[i];
			c = static_cast<int>(b <= 8 ? raw << (8 - b) : raw >> (b - 8));
		}
		px.c[i] = c;
		px.have[i] = b > 0;
	}
}

/** Packs 8-bit channels into the masks; bits outside all masks stay set. */
uint32_t packValue(const Layout& l, const int c[4])
{
	uint32_t v = ~l.mask[0];
	for (int i = 0; i < 4; ++i)
	{
		if (i > 0)
			v &= ~l.mask[i];
		const int b = l.channelBits[i];
		if (b == 0)
			continue;
		const uint32_t raw = b <= 8 ? static_cast<uint32_t>(c[i]) >> (8 - b) : static_cast<uint32_t>(c[i]) << (b - 8);
		v |= (raw << l.shift[i]) & l.mask[i];
	}
	return v;
}

void storeValue(unsigned char* p, int bits, int bitOffset, uint32_t v)
{
	switch (bits)
	{
	case 4:
		// First pixel of a byte in the low nibble, the next in the high nibble.
		if (bitOffset == 0)
			*p = static_cast<unsigned char>((*p & 0xF0) | (v & 0x0F));
		else
			*p = static_cast<unsigned char>((*p & 0x0F) | ((v & 0x0F) << 4));
		break;
	case 8:
		p[0] = static_cast<unsigned char>(v);
		break;
	case 16:
		p[0] = static_cast<unsigned char>(v);
		p[1] = static_cast<unsigned char>(v >> 8);
		break;
	case 24:
		p[0] = static_cast<unsigned char>(v);
		p[1] = static_cast<unsigned char>(v >> 8);
		p[2] = static_cast<unsigned char>(v >> 16);
		break;
	case 32:
		p[0] = static_cast<unsigned char>(v);
		p[1] = static_cast<unsigned char>(v >> 8);
		p[2] = static_cast<unsigned char>(v >> 16);
		p[3] = static_cast<unsigned char>(v >> 24);
		break;
	default:
		break;
	}
}

void storeFloats(unsigned char* p, const SurfaceFormatHdrInfo& hdr, const float f[4])
{
	for (int i = 0; i < 4; ++i)
	{
		const int slot = hdr.channel[i];
		if (slot < 0)
			continue;
		if (hdr.channelBits == 16)
		{
			const uint16_t h = floatToHalf(f[i]);
			std::memcpy(p + 2 * slot, &h, 2);
		}
		else
		{
			std::memcpy(p + 4 * slot, &f[i], 4);
		}
	}
}

/** Palette entries expanded once per call, for the nearest-colour search. */
struct PaletteColours
{
	int n;
	int c[256][4];
};

void expandPalette(const Layout& l, const unsigned char* palette, int n, PaletteColours& out)
{
	const int stride = l.bits / 8;
	out.n = n;
	for (int i = 0; i < n; ++i)
	{
		Pixel px;
		readPixel(palette + static_cast<size_t>(i) * stride, l, px);
		for (int k = 0; k < 4; ++k)
			out.c[i][k] = px.c[k];
	}
}

int nearestEntry(const PaletteColours& pal, const int c[4])
{
	int best = 0x40000000;
	int index = 0;
	for (int i = 0; i < pal.n; ++i)
	{
		int d = 0;
		for (int k = 0; k < 4; ++k)
		{
			const int diff = pal.c[i][k] - c[k];
			d += diff * diff;
		}
		if (d < best)
		{
			best = d;
			index = i;
			if (d == 0)
				break;
		}
	}
	return index;
}

} // namespace

int SurfaceFormat::bitsPerPixel() const
{
	return validType(m_type) ? FORMATDESC[m_type].bits : 0;
}

bool SurfaceFormat::hasAlpha() const
{
	switch (m_type)
	{
	case DXT1:
	case DXT3:
	case DXT5:
	case RGBA_PVRTC_GL_2BPP:
	case RGBA_PVRTC_GL_4BPP:
		return true;
	default:
		return validType(m_type) && FORMATDESC[m_type].alphaMask != 0;
	}
}

const char* SurfaceFormat::toString() const
{
	return FORMAT_NAMES[validType(m_type) ? m_type : 0];
}

int SurfaceFormat::getMemoryUsage(int width, int height) const
{
	const long long w = width > 0 ? width : 0;
	const long long h = height > 0 ? height : 0;
	long long bytes;
	switch (m_type)
	{
	case DXT1:
		bytes = ((w + 3) / 4) * ((h + 3) / 4) * 8;
		break;
	case DXT3:
	case DXT5:
		bytes = ((w + 3) / 4) * ((h + 3) / 4) * 16;
		break;
	case RGB_PVRTC_GL_2BPP:
	case RGBA_PVRTC_GL_2BPP:
	{
		// 8x4 blocks of 8 bytes, at least 2x2 blocks.
		const long long bx = (w + 7) / 8 > 2 ? (w + 7) / 8 : 2;
		const long long by = (h + 3) / 4 > 2 ? (h + 3) / 4 : 2;
		bytes = bx * by * 8;
		break;
	}
	case RGB_PVRTC_GL_4BPP:
	case RGBA_PVRTC_GL_4BPP:
	{
		// 4x4 blocks of 8 bytes, at least 2x2 blocks.
		const long long bx = (w + 3) / 4 > 2 ? (w + 3) / 4 : 2;
		const long long by = (h + 3) / 4 > 2 ? (h + 3) / 4 : 2;
		bytes = bx * by * 8;
		break;
	}
	case ETC1_RGB_4BPP:
	{
		const long long bx = (w + 3) / 4 > 1 ? (w + 3) / 4 : 1;
		const long long by = (h + 3) / 4 > 1 ? (h + 3) / 4 : 1;
		bytes = bx * by * 8;
		break;
	}
	default:
		bytes = (w * h * bitsPerPixel()) >> 3;
		break;
	}
	return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

void SurfaceFormat::copyPixels(void* dst, const SurfaceFormat& dstPaletteFormat,
	const void* dstPalette, const SurfaceFormat& srcFormat, const void* src,
	const SurfaceFormat& srcPaletteFormat, const void* srcPalette, int count) const
{
	if (count <= 0 || !validType(m_type) || !validType(srcFormat.m_type))
		return;
	unsigned char* d = static_cast<unsigned char*>(dst);
	const unsigned char* s = static_cast<const unsigned char*>(src);

	if (srcFormat.m_type == m_type)
	{
		std::memcpy(d, s, static_cast<size_t>((static_cast<long long>(bitsPerPixel()) * count) >> 3));
		return;
	}
	if (isBlockFormat(m_type) || isBlockFormat(srcFormat.m_type))
		return;

	const bool srcUsesPalette = isPalettised(srcFormat.m_type) && srcPalette;
	const bool dstUsesPalette = isPalettised(m_type) && dstPalette;
	Layout srcLayout;
	Layout dstLayout;
	describe(srcUsesPalette ? srcPaletteFormat.m_type : srcFormat.m_type, srcLayout);
	describe(m_type, dstLayout);

	PaletteColours* dstColours = nullptr;
	PaletteColours colours;
	if (dstUsesPalette)
	{
		Layout palLayout;
		describe(dstPaletteFormat.m_type, palLayout);
		expandPalette(palLayout, static_cast<const unsigned char*>(dstPalette),
			m_type == P4 ? 16 : 256, colours);
		dstColours = &colours;
	}

	const int srcBits = srcFormat.bitsPerPixel();
	const int dstBits = bitsPerPixel();
	const int srcStride = srcLayout.bits / 8;
	const unsigned char* srcPal = static_cast<const unsigned char*>(srcPalette);
	size_t srcBit = 0;
	size_t dstBit = 0;

	for (int i = 0; i < count; ++i, srcBit += srcBits, dstBit += dstBits)
	{
		const unsigned char* sp = s + (srcBit >> 3);
		Pixel px;
		if (srcUsesPalette)
		{
			int index;
			if (srcFormat.m_type == P4)
				index = (srcBit & 7) ? (*sp & 0x0F) : (*sp >> 4);
			else
				index = *sp;
			readPixel(srcPal + static_cast<size_t>(index) * srcStride, srcLayout, px);
		}
		else
		{
			readPixel(sp, srcLayout, px);
		}

		unsigned char* dp = d + (dstBit >> 3);
		if (dstColours)
		{
			storeValue(dp, dstBits, static_cast<int>(dstBit & 7),
				static_cast<uint32_t>(nearestEntry(*dstColours, px.c)));
		}
		else if (dstLayout.hdr)
		{
			float f[4];
			for (int k = 0; k < 4; ++k)
				f[k] = px.isFloat ? px.f[k] : (px.have[k] ? px.c[k] * 0.003921569f : 0.0f);
			storeFloats(dp, *dstLayout.hdr, f);
		}
		else
		{
			// Channels an integer source lacks are filled with ones.
			int c[4];
			for (int k = 0; k < 4; ++k)
				c[k] = (px.isFloat || px.have[k]) ? px.c[k] : 255;
			storeValue(dp, dstLayout.bits, static_cast<int>(dstBit & 7), packValue(dstLayout, c));
		}
	}
}

void SurfaceFormat::copyPixels(void* dst, int dstPitch, const SurfaceFormat& dstPaletteFormat,
	const void* dstPalette, const SurfaceFormat& srcFormat, const void* src, int srcPitch,
	const SurfaceFormat& srcPaletteFormat, const void* srcPalette, int width, int height) const
{
	if (width <= 0 || height <= 0)
		return;
	unsigned char* d = static_cast<unsigned char*>(dst);
	const unsigned char* s = static_cast<const unsigned char*>(src);
	const SurfaceFormatType st = srcFormat.m_type;

	if (st == DXT1 || st == DXT3 || st == DXT5 || st == ETC1_RGB_4BPP)
	{
		if (isBlockFormat(m_type))
			return;
		// Decode a piece of a row at a time into A8R8G8B8 and convert it with the row
		// conversion; a piece of 64 pixels always ends on a byte boundary of the destination.
		enum { PIECE = 64 };
		uint32_t argb[PIECE];
		const SurfaceFormat argbFormat(A8R8G8B8);
		const SurfaceFormat none;
		const int dstBits = bitsPerPixel();
		for (int y = 0; y < height; ++y)
		{
			unsigned char* row = d + static_cast<long long>(dstPitch) * y;
			for (int x0 = 0; x0 < width; x0 += PIECE)
			{
				const int n = width - x0 < PIECE ? width - x0 : PIECE;
				for (int i = 0; i < n; ++i)
					argb[i] = decodeBlockPixel(st, s, srcPitch, width, x0 + i, y);
				copyPixels(row + (static_cast<long long>(x0) * dstBits >> 3), dstPaletteFormat,
					dstPalette, argbFormat, argb, none, nullptr, n);
			}
		}
		return;
	}
	if (st >= RGB_PVRTC_GL_2BPP && st <= RGBA_PVRTC_GL_4BPP)
		return;

	for (int y = 0; y < height; ++y)
	{
		copyPixels(d + static_cast<long long>(dstPitch) * y, dstPaletteFormat, dstPalette,
			srcFormat, s + static_cast<long long>(srcPitch) * y, srcPaletteFormat, srcPalette, width);
	}
}

} // gr
