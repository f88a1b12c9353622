#include <gr/PvrtcDecoder.h>
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cstddef>

namespace gr
{

namespace
{

/** A block colour: 5-bit red, green and blue, 4-bit alpha. */
struct Colour
{
	int c[4];
};

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

/**
 * Position of block (x, y) in the data: the bits of x and y interleaved (y in the lower bit)
 * over the smaller dimension, the remaining high bits of the larger one above them.
 */
uint32_t twiddle(uint32_t xSize, uint32_t ySize, uint32_t x, uint32_t y)
{
	const uint32_t minSize = xSize < ySize ? xSize : ySize;
	uint32_t rest = ySize < xSize ? x : y;
	uint32_t out = 0;
	int shift = 0;
	for (uint32_t bit = 1; bit < minSize; bit <<= 1, ++shift)
	{
		if (y & bit)
			out |= 1u << (2 * shift);
		if (x & bit)
			out |= 2u << (2 * shift);
	}
	return out | ((rest >> shift) << (2 * shift));
}

/** Colour A: bits 15..1 (opaque RGB 554, or ARGB 3443 when bit 15 is clear). */
Colour colourA(uint32_t w)
{
	Colour k;
	if (w & 0x8000)
	{
		k.c[0] = (w >> 10) & 31;
		k.c[1] = (w >> 5) & 31;
		const int b = (w >> 1) & 15;
		k.c[2] = (b << 1) | (b >> 3);
		k.c[3] = 15;
	}
	else
	{
		const int r = (w >> 8) & 15;
		const int g = (w >> 4) & 15;
		const int b = (w >> 1) & 7;
		k.c[0] = (r << 1) | (r >> 3);
		k.c[1] = (g << 1) | (g >> 3);
		k.c[2] = (b << 2) | (b >> 1);
		k.c[3] = ((w >> 12) & 7) << 1;
	}
	return k;
}

/** Colour B: bits 31..16 (opaque RGB 555, or ARGB 3444 when bit 31 is clear). */
Colour colourB(uint32_t w)
{
	Colour k;
	if (w & 0x80000000u)
	{
		k.c[0] = (w >> 26) & 31;
		k.c[1] = (w >> 21) & 31;
		k.c[2] = (w >> 16) & 31;
		k.c[3] = 15;
	}
	else
	{
		const int r = (w >> 24) & 15;
		const int g = (w >> 20) & 15;
		const int b = (w >> 16) & 15;
		k.c[0] = (r << 1) | (r >> 3);
		k.c[1] = (g << 1) | (g >> 3);
		k.c[2] = (b << 1) | (b >> 3);
		k.c[3] = ((w >> 28) & 7) << 1;
	}
	return k;
}

class Decoder
{
public:
	Decoder(const unsigned char* data, bool twoBit, int xBlocks, int yBlocks) :
		m_data(data), m_twoBit(twoBit), m_blockW(twoBit ? 8 : 4), m_xBlocks(xBlocks), m_yBlocks(yBlocks)
	{
	}

	/** Pixel (x, y) of the whole (block-padded) image as A8R8G8B8. */
	uint32_t pixel(int x, int y) const
	{
		// The two block colours are upscaled bilinearly between block centres: P is the
		// block whose centre lies up and left of the pixel, Q right of it, R below, S diagonal.
		const int gx = x - m_blockW / 2 + m_xBlocks * m_blockW;
		const int gy = y - 2 + m_yBlocks * 4;
		const int px = (gx / m_blockW) % m_xBlocks;
		const int py = (gy / 4) % m_yBlocks;
		const int fx = gx % m_blockW;
		const int fy = gy % 4;
		const int qx = (px + 1) % m_xBlocks;
		const int ry = (py + 1) % m_yBlocks;
		const uint32_t cp = colourWord(px, py);
		const uint32_t cq = colourWord(qx, py);
		const uint32_t cr = colourWord(px, ry);
		const uint32_t cs = colourWord(qx, ry);
		int a[4];
		int b[4];
		upscale(colourA(cp), colourA(cq), colourA(cr), colourA(cs), fx, fy, a);
		upscale(colourB(cp), colourB(cq), colourB(cr), colourB(cs), fx, fy, b);

		bool punchThrough = false;
		const int mod = modulation(x, y, punchThrough);
		int out[4];
		for (int i = 0; i < 4; ++i)
			out[i] = (a[i] * (8 - mod) + b[i] * mod) / 8;
		if (punchThrough)
			out[3] = 0;
		return (static_cast<uint32_t>(out[3]) << 24) | (static_cast<uint32_t>(out[0]) << 16) |
			(static_cast<uint32_t>(out[1]) << 8) | static_cast<uint32_t>(out[2]);
	}

private:
	const unsigned char* m_data;
	bool m_twoBit;
	int m_blockW;
	int m_xBlocks;
	int m_yBlocks;

	static uint32_t word(const unsigned char* p)
	{
		return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
	}

	const unsigned char* block(int bx, int by) const
	{
		return m_data + 8 * static_cast<size_t>(twiddle(m_xBlocks, m_yBlocks, bx, by));
	}

	uint32_t modulationWord(int bx, int by) const { return word(block(bx, by)); }
	uint32_t colourWord(int bx, int by) const { return word(block(bx, by) + 4); }

	/** Weighted sum of the four colours scaled to 8 bits (weights sum to the block area). */
	void upscale(const Colour& p, const Colour& q, const Colour& r, const Colour& s, int fx, int fy, int out[4]) const
	{
		const int w = m_blockW;
		for (int i = 0; i < 4; ++i)
		{
			const int v =
				p.c[i] * (w - fx) * (4 - fy) + q.c[i] * fx * (4 - fy) + r.c[i] * (w - fx) * fy + s.c[i] * fx * fy;
			// v carries 4 (4 bpp) or 5 (2 bpp) extra bits; widen 5-bit colour and 4-bit alpha.
			if (m_twoBit)
				out[i] = i < 3 ? (v >> 7) + (v >> 2) : (v >> 5) + (v >> 1);
			else
				out[i] = i < 3 ? (v >> 6) + (v >> 1) : (v >> 4) + v;
		}
	}

	/** Modulation weight (0..8 eighths of colour B) of pixel (x, y). */
	int modulation(int x, int y, bool& punchThrough) const
	{
		const int bx = x / m_blockW;
		const int by = y / 4;
		const int lx = x % m_blockW;
		const int ly = y % 4;
		const uint32_t mod = modulationWord(bx, by);
		const bool modeBit = (colourWord(bx, by) & 1) != 0;
		if (!m_twoBit)
		{
			const int bits = (mod >> (2 * (ly * 4 + lx))) & 3;
			if (!modeBit)
			{
				static const int standard[4] = {0, 3, 5, 8};
				return standard[bits];
			}
			// Punch-through mode: 2 is half way with zero alpha.
			static const int punch[4] = {0, 4, 4, 8};
			punchThrough = bits == 2;
			return punch[bits];
		}
		if (!modeBit)
			return ((mod >> (ly * 8 + lx)) & 1) ? 8 : 0;
		if (((lx ^ ly) & 1) == 0)
			return weight(storedValue(x, y));
		// Interpolated pixel: average of its stored neighbours (which may lie in other blocks).
		const int mode = (mod & 1) == 0 ? 1 : (((mod >> 20) & 1) ? 3 : 2);
		const int left = weight(storedValue(x - 1, y));
		const int right = weight(storedValue(x + 1, y));
		const int up = weight(storedValue(x, y - 1));
		const int down = weight(storedValue(x, y + 1));
		if (mode == 1)
			return (up + down + left + right + 2) / 4;
		if (mode == 2)
			return (left + right + 1) / 2;
		return (up + down + 1) / 2;
	}

	static int weight(int value)
	{
		static const int weights[4] = {0, 3, 5, 8};
		return weights[value];
	}

	/**
	 * The 2-bit modulation value of a stored pixel of the 2 bpp formats, at image position
	 * (x, y) with wrap-around. A block in direct mode gives 0 or 3 for its one bit a pixel.
	 */
	int storedValue(int x, int y) const
	{
		const int width = m_xBlocks * m_blockW;
		const int height = m_yBlocks * 4;
		x = (x + width) % width;
		y = (y + height) % height;
		const int bx = x / m_blockW;
		const int by = y / 4;
		const int lx = x % m_blockW;
		const int ly = y % 4;
		uint32_t mod = modulationWord(bx, by);
		if (!(colourWord(bx, by) & 1))
			return ((mod >> (ly * 8 + lx)) & 1) ? 3 : 0;
		// In the H-only and V-only modes the low bits of the first and the centre value hold
		// flags; those values repeat their high bit instead.
		if (mod & 1)
			mod = (mod & ~(1u << 20)) | (((mod >> 21) & 1) << 20);
		mod = (mod & ~1u) | ((mod >> 1) & 1);
		const int index = ly * 4 + lx / 2;
		return (mod >> (2 * index)) & 3;
	}
};

} // namespace

void decodePvrtc(const SurfaceFormat& format, const void* data, int dataSize, int width, int height, uint32_t* argb)
{
	const SurfaceFormat::SurfaceFormatType type = format.type();
	if (type < SurfaceFormat::RGB_PVRTC_GL_2BPP || type > SurfaceFormat::RGBA_PVRTC_GL_4BPP)
		lang::throwError(GraphicsException(lang::Format("Format {0} is not PVRTC", format.toString())));
	if (!isPowerOfTwo(width) || !isPowerOfTwo(height))
		lang::throwError(GraphicsException(lang::Format("PVRTC size {0}x{1} is not a power of two", width, height)));
	const int needed = format.getMemoryUsage(width, height);
	if (!data || dataSize < needed)
		lang::throwError(
			GraphicsException(lang::Format("PVRTC data of {0} bytes is shorter than {1}", dataSize, needed)));

	const bool twoBit = type == SurfaceFormat::RGB_PVRTC_GL_2BPP || type == SurfaceFormat::RGBA_PVRTC_GL_2BPP;
	const bool opaque = type == SurfaceFormat::RGB_PVRTC_GL_2BPP || type == SurfaceFormat::RGB_PVRTC_GL_4BPP;
	const int blockW = twoBit ? 8 : 4;
	const int xBlocks = width / blockW > 2 ? width / blockW : 2;
	const int yBlocks = height / 4 > 2 ? height / 4 : 2;
	const Decoder decoder(static_cast<const unsigned char*>(data), twoBit, xBlocks, yBlocks);
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
		{
			uint32_t c = decoder.pixel(x, y);
			if (opaque)
				c |= 0xFF000000u;
			argb[static_cast<size_t>(y) * width + x] = c;
		}
	}
}

} // gr
