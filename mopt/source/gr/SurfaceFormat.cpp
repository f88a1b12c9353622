#include <gr/SurfaceFormat.h>
#include "HalfFloat.h"
#include "PixelBlocks.h"
#include <climits>
#include <cstring>

// Pixels are little-endian integers; 32-bit values are moved with plain loads and stores.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixel conversion assumes a little-endian machine");

namespace gr
{

const char* const FORMAT_NAMES[SurfaceFormat::SURFACEFORMAT_COUNT] = {"UNKNOWN", "R8G8B8", "B8G8R8", "A8R8G8B8",
	"X8R8G8B8", "X8B8G8R8", "A8B8G8R8", "R5G6B5", "R5G5B5", "R6G6B6", "P4", "P8", "L8", "A8L8", "A1R5G5B5", "X4R4G4B4",
	"A4R4G4B4", "A4B4G4R4", "R4G4B4A4", "A1B5G5R5", "R5G5B5A1", "R3G3B2", "R3G2B3", "A8", "A8R3G3B2", "A8R3G2B3",
	"DXT1", "DXT3", "DXT5", "RGB_PVRTC_GL_2BPP", "RGBA_PVRTC_GL_2BPP", "RGB_PVRTC_GL_4BPP", "RGBA_PVRTC_GL_4BPP",
	"ETC1_RGB_4BPP", "R16F", "G16R16F", "A16B16G16R16F", "R32F", "G32R32F", "A32B32G32R32F", "D32", "D24", "D16",
	"D24S8"};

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

bool validType(int t) { return t >= 0 && t < SurfaceFormat::SURFACEFORMAT_COUNT; }

bool isBlockFormat(int t) { return t >= SurfaceFormat::DXT1 && t <= SurfaceFormat::ETC1_RGB_4BPP; }

bool isPalettised(int t) { return t == SurfaceFormat::P4 || t == SurfaceFormat::P8; }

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
	{
		uint32_t v;
		std::memcpy(&v, p, 4);
		return v;
	}
	case 24: return p[0] | (p[1] << 8) | (p[2] << 16);
	case 16: return p[0] | (p[1] << 8);
	default: return p[0];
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
	int c[4]; // 8-bit channels r, g, b, a
	bool have[4]; // whether an integer source carries the channel
	float f[4]; // float channels r, g, b, a
	bool isFloat; // read from a float format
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
	case 8: p[0] = static_cast<unsigned char>(v); break;
	case 16:
		p[0] = static_cast<unsigned char>(v);
		p[1] = static_cast<unsigned char>(v >> 8);
		break;
	case 24:
		p[0] = static_cast<unsigned char>(v);
		p[1] = static_cast<unsigned char>(v >> 8);
		p[2] = static_cast<unsigned char>(v >> 16);
		break;
	case 32: std::memcpy(p, &v, 4); break;
	default: break;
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

/** The fill rule and the packing of one read pixel into an integer layout. */
uint32_t packPixel(const Layout& l, const Pixel& px)
{
	int c[4];
	for (int k = 0; k < 4; ++k)
		c[k] = (px.isFloat || px.have[k]) ? px.c[k] : 255;
	return packValue(l, c);
}

bool isPlainInteger(const Layout& l) { return !l.hdr && (l.bits == 8 || l.bits == 16 || l.bits == 24 || l.bits == 32); }

/**
 * Shifts and masks that move every channel straight from a source value to a destination
 * value, for integer layouts whose destination masks do not overlap. Equal to reading 8-bit
 * channels and packing them again, without the detour.
 */
struct DirectPlan
{
	uint32_t base; // bits outside the destination masks, and channels the source lacks
	uint32_t keep[4]; // source bits that survive the narrowing (0 for unused channels)
	uint32_t left[4]; // shift from source to destination position: left, then right
	uint32_t right[4];
};

bool makeDirectPlan(const Layout& src, const Layout& dst, DirectPlan& plan)
{
	if (!isPlainInteger(src) || !isPlainInteger(dst))
		return false;
	uint32_t all = 0;
	int bits = 0;
	for (int k = 0; k < 4; ++k)
	{
		if (src.channelBits[k] > 8 || dst.channelBits[k] > 8)
			return false;
		all |= dst.mask[k];
		bits += dst.channelBits[k];
	}
	if (bits != countBits(all))
		return false;
	plan.base = ~all;
	for (int k = 0; k < 4; ++k)
	{
		const int bs = src.channelBits[k];
		const int bd = dst.channelBits[k];
		plan.keep[k] = 0;
		plan.left[k] = 0;
		plan.right[k] = 0;
		if (bd == 0)
			continue;
		if (bs == 0)
		{
			plan.base |= dst.mask[k];
			continue;
		}
		const int dropped = bd < bs ? bs - bd : 0;
		plan.keep[k] = src.mask[k] & ~((1u << (src.shift[k] + dropped)) - 1);
		const int shift = dst.shift[k] + bd - bs - src.shift[k];
		plan.left[k] = shift > 0 ? shift : 0;
		plan.right[k] = shift < 0 ? -shift : 0;
	}
	return true;
}

template <int SRC_BYTES, int DST_BYTES>
void convertDirect(unsigned char* d, const unsigned char* s, int count, const DirectPlan& plan)
{
	// The plan in locals: the stores below cannot alias them, so the loop can be vectorised.
	const uint32_t base = plan.base;
	const uint32_t k0 = plan.keep[0], k1 = plan.keep[1], k2 = plan.keep[2], k3 = plan.keep[3];
	const uint32_t l0 = plan.left[0], l1 = plan.left[1], l2 = plan.left[2], l3 = plan.left[3];
	const uint32_t r0 = plan.right[0], r1 = plan.right[1], r2 = plan.right[2], r3 = plan.right[3];
	for (int i = 0; i < count; ++i)
	{
		const uint32_t v = readValue(s + i * SRC_BYTES, SRC_BYTES * 8);
		const uint32_t out = base | (((v & k0) << l0) >> r0) | (((v & k1) << l1) >> r1) | (((v & k2) << l2) >> r2) |
			(((v & k3) << l3) >> r3);
		storeValue(d + i * DST_BYTES, DST_BYTES * 8, 0, out);
	}
}

template <int SRC_BYTES>
void convertDirectTo(unsigned char* d, int dstBytes, const unsigned char* s, int count, const DirectPlan& plan)
{
	switch (dstBytes)
	{
	case 1: convertDirect<SRC_BYTES, 1>(d, s, count, plan); break;
	case 2: convertDirect<SRC_BYTES, 2>(d, s, count, plan); break;
	case 3: convertDirect<SRC_BYTES, 3>(d, s, count, plan); break;
	default: convertDirect<SRC_BYTES, 4>(d, s, count, plan); break;
	}
}

void convertDirect(
	unsigned char* d, int dstBytes, const unsigned char* s, int srcBytes, int count, const DirectPlan& plan)
{
	switch (srcBytes)
	{
	case 1: convertDirectTo<1>(d, dstBytes, s, count, plan); break;
	case 2: convertDirectTo<2>(d, dstBytes, s, count, plan); break;
	case 3: convertDirectTo<3>(d, dstBytes, s, count, plan); break;
	default: convertDirectTo<4>(d, dstBytes, s, count, plan); break;
	}
}

template <int DST_BYTES>
void lookUp(unsigned char* d, const unsigned char* s, bool nibbles, int count, const uint32_t* table)
{
	if (nibbles)
	{
		for (int i = 0; i < count; ++i, d += DST_BYTES)
			storeValue(d, DST_BYTES * 8, 0, table[(i & 1) ? (s[i >> 1] & 0x0F) : (s[i >> 1] >> 4)]);
		return;
	}
	for (int i = 0; i < count; ++i, d += DST_BYTES)
		storeValue(d, DST_BYTES * 8, 0, table[s[i]]);
}

/** Writes the converted palette entry of each index (P4: high nibble first). */
void lookUpPalette(
	unsigned char* d, int dstBytes, const unsigned char* s, bool nibbles, int count, const uint32_t* table)
{
	switch (dstBytes)
	{
	case 1: lookUp<1>(d, s, nibbles, count, table); break;
	case 2: lookUp<2>(d, s, nibbles, count, table); break;
	case 3: lookUp<3>(d, s, nibbles, count, table); break;
	default: lookUp<4>(d, s, nibbles, count, table); break;
	}
}

} // namespace

int SurfaceFormat::bitsPerPixel() const { return validType(m_type) ? FORMATDESC[m_type].bits : 0; }

bool SurfaceFormat::hasAlpha() const
{
	switch (m_type)
	{
	case DXT1:
	case DXT3:
	case DXT5:
	case RGBA_PVRTC_GL_2BPP:
	case RGBA_PVRTC_GL_4BPP: return true;
	default: return validType(m_type) && FORMATDESC[m_type].alphaMask != 0;
	}
}

const char* SurfaceFormat::toString() const { return FORMAT_NAMES[validType(m_type) ? m_type : 0]; }

int SurfaceFormat::getMemoryUsage(int width, int height) const
{
	const long long w = width > 0 ? width : 0;
	const long long h = height > 0 ? height : 0;
	long long bytes;
	switch (m_type)
	{
	case DXT1: bytes = ((w + 3) / 4) * ((h + 3) / 4) * 8; break;
	case DXT3:
	case DXT5: bytes = ((w + 3) / 4) * ((h + 3) / 4) * 16; break;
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
	default: bytes = (w * h * bitsPerPixel()) >> 3; break;
	}
	return bytes > INT_MAX ? INT_MAX : static_cast<int>(bytes);
}

namespace
{

/**
 * One conversion set up once (layouts, converted palette, channel plan) and then run over any
 * number of rows, so that a surface pays for the set-up once and not once per row.
 */
class RowConverter
{
public:
	RowConverter(int dstType, int dstPaletteType, const void* dstPalette, int srcType, int srcPaletteType,
		const void* srcPalette)
	{
		m_srcType = srcType;
		m_srcBits = FORMATDESC[srcType].bits;
		m_dstBits = FORMATDESC[dstType].bits;
		if (srcType == dstType)
		{
			m_mode = COPY;
			return;
		}
		if (isBlockFormat(dstType) || isBlockFormat(srcType))
		{
			m_mode = NOTHING;
			return;
		}
		const bool srcUsesPalette = isPalettised(srcType) && srcPalette;
		const bool dstUsesPalette = isPalettised(dstType) && dstPalette;
		describe(srcUsesPalette ? srcPaletteType : srcType, m_srcLayout);
		describe(dstType, m_dstLayout);
		m_srcPalette = srcUsesPalette ? static_cast<const unsigned char*>(srcPalette) : nullptr;
		m_srcStride = m_srcLayout.bits / 8;

		// Palettised source into an integer destination: convert the palette once, then look up.
		if (srcUsesPalette && !dstUsesPalette && isPlainInteger(m_dstLayout))
		{
			const int entries = srcType == SurfaceFormat::P4 ? 16 : 256;
			for (int i = 0; i < entries; ++i)
			{
				Pixel px;
				readPixel(m_srcPalette + static_cast<size_t>(i) * m_srcStride, m_srcLayout, px);
				m_table[i] = packPixel(m_dstLayout, px);
			}
			m_mode = TABLE;
			return;
		}
		// Integer to integer: move the channels with shifts.
		if (!srcUsesPalette && !dstUsesPalette && makeDirectPlan(m_srcLayout, m_dstLayout, m_plan))
		{
			m_mode = DIRECT;
			return;
		}
		m_mode = GENERIC;
		m_nearest = false;
		if (dstUsesPalette)
		{
			Layout palLayout;
			describe(dstPaletteType, palLayout);
			expandPalette(palLayout, static_cast<const unsigned char*>(dstPalette),
				dstType == SurfaceFormat::P4 ? 16 : 256, m_dstColours);
			m_nearest = true;
		}
	}

	/** Converts count pixels; both rows start on a byte boundary. */
	void run(unsigned char* d, const unsigned char* s, int count) const
	{
		switch (m_mode)
		{
		case NOTHING: return;
		case COPY: std::memcpy(d, s, static_cast<size_t>((static_cast<long long>(m_dstBits) * count) >> 3)); return;
		case TABLE: lookUpPalette(d, m_dstBits / 8, s, m_srcType == SurfaceFormat::P4, count, m_table); return;
		case DIRECT: convertDirect(d, m_dstBits / 8, s, m_srcBits / 8, count, m_plan); return;
		case GENERIC: break;
		}

		size_t srcBit = 0;
		size_t dstBit = 0;
		for (int i = 0; i < count; ++i, srcBit += m_srcBits, dstBit += m_dstBits)
		{
			const unsigned char* sp = s + (srcBit >> 3);
			Pixel px;
			if (m_srcPalette)
			{
				int index;
				if (m_srcType == SurfaceFormat::P4)
					index = (srcBit & 7) ? (*sp & 0x0F) : (*sp >> 4);
				else
					index = *sp;
				readPixel(m_srcPalette + static_cast<size_t>(index) * m_srcStride, m_srcLayout, px);
			}
			else
			{
				readPixel(sp, m_srcLayout, px);
			}

			unsigned char* dp = d + (dstBit >> 3);
			if (m_nearest)
			{
				storeValue(dp, m_dstBits, static_cast<int>(dstBit & 7),
					static_cast<uint32_t>(nearestEntry(m_dstColours, px.c)));
			}
			else if (m_dstLayout.hdr)
			{
				float f[4];
				for (int k = 0; k < 4; ++k)
					f[k] = px.isFloat ? px.f[k] : (px.have[k] ? px.c[k] * 0.003921569f : 0.0f);
				storeFloats(dp, *m_dstLayout.hdr, f);
			}
			else
			{
				// Channels an integer source lacks are filled with ones.
				storeValue(dp, m_dstLayout.bits, static_cast<int>(dstBit & 7), packPixel(m_dstLayout, px));
			}
		}
	}

private:
	enum Mode
	{
		NOTHING,
		COPY,
		TABLE,
		DIRECT,
		GENERIC
	};

	Mode m_mode;
	int m_srcType;
	int m_srcBits;
	int m_dstBits;
	int m_srcStride = 0;
	const unsigned char* m_srcPalette = nullptr;
	bool m_nearest = false;
	Layout m_srcLayout;
	Layout m_dstLayout;
	DirectPlan m_plan;
	uint32_t m_table[256];
	PaletteColours m_dstColours;
};

} // namespace

void SurfaceFormat::copyPixels(void* dst, const SurfaceFormat& dstPaletteFormat, const void* dstPalette,
	const SurfaceFormat& srcFormat, const void* src, const SurfaceFormat& srcPaletteFormat, const void* srcPalette,
	int count) const
{
	if (count <= 0 || !validType(m_type) || !validType(srcFormat.m_type))
		return;
	const RowConverter converter(
		m_type, dstPaletteFormat.m_type, dstPalette, srcFormat.m_type, srcPaletteFormat.m_type, srcPalette);
	converter.run(static_cast<unsigned char*>(dst), static_cast<const unsigned char*>(src), count);
}

void SurfaceFormat::copyPixels(void* dst, int dstPitch, const SurfaceFormat& dstPaletteFormat, const void* dstPalette,
	const SurfaceFormat& srcFormat, const void* src, int srcPitch, const SurfaceFormat& srcPaletteFormat,
	const void* srcPalette, int width, int height) const
{
	if (width <= 0 || height <= 0 || !validType(m_type) || !validType(srcFormat.m_type))
		return;
	unsigned char* d = static_cast<unsigned char*>(dst);
	const unsigned char* s = static_cast<const unsigned char*>(src);
	const SurfaceFormatType st = srcFormat.m_type;

	if (st == DXT1 || st == DXT3 || st == DXT5 || st == ETC1_RGB_4BPP)
	{
		if (isBlockFormat(m_type))
			return;
		// Decode a piece of a row at a time into A8R8G8B8 and convert it like a row of that
		// format; a piece of 64 pixels always ends on a byte boundary of the destination.
		enum
		{
			PIECE = 64
		};
		uint32_t argb[PIECE];
		const RowConverter converter(m_type, dstPaletteFormat.m_type, dstPalette, A8R8G8B8, UNKNOWN, nullptr);
		const int dstBits = bitsPerPixel();
		for (int y = 0; y < height; ++y)
		{
			unsigned char* row = d + static_cast<long long>(dstPitch) * y;
			for (int x0 = 0; x0 < width; x0 += PIECE)
			{
				const int n = width - x0 < PIECE ? width - x0 : PIECE;
				for (int i = 0; i < n; i += 4)
					decodeBlockRow(st, s, srcPitch, width, x0 + i, y, argb + i);
				converter.run(
					row + (static_cast<long long>(x0) * dstBits >> 3), reinterpret_cast<const unsigned char*>(argb), n);
			}
		}
		return;
	}
	if (st >= RGB_PVRTC_GL_2BPP && st <= RGBA_PVRTC_GL_4BPP)
		return;

	const RowConverter converter(m_type, dstPaletteFormat.m_type, dstPalette, st, srcPaletteFormat.m_type, srcPalette);
	for (int y = 0; y < height; ++y)
		converter.run(d + static_cast<long long>(dstPitch) * y, s + static_cast<long long>(srcPitch) * y, width);
}

} // gr
