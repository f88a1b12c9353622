#include <framework/linux/FrameTurn.h>
#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace framework
{
namespace desktop
{

namespace
{

// Quarter turns read the frame across its rows: in tiles, so that both sides stay in the cache.
constexpr int TILE = 32;

struct Bgra
{
	uint32_t operator()(uint32_t p) const { return p; }
};

/** 565 to ARGB: 5 and 6 bits widened as (v << 3) | (v >> 2) and (v << 2) | (v >> 4). */
class Rgb565
{
public:
	Rgb565()
	{
		for (uint32_t v = 0; v < 32; ++v)
		{
			const uint32_t wide = (v << 3) | (v >> 2);
			m_red[v] = 0xFF000000u | wide << 16;
			m_blue[v] = wide;
		}
		for (uint32_t v = 0; v < 64; ++v)
			m_green[v] = ((v << 2) | (v >> 4)) << 8;
	}

	uint32_t operator()(uint16_t p) const { return m_red[p >> 11] | m_green[(p >> 5) & 63] | m_blue[p & 31]; }

private:
	uint32_t m_red[32];
	uint32_t m_green[64];
	uint32_t m_blue[32];
};

/** Writes logical rows: dst(x, y) = frame at the backbuffer pixel the orientation puts there. */
template <class Pixel, class Convert>
void turn(const Pixel* frame, int w, int h, int orientation, uint32_t* dst, int dstPitch, const Convert& convert)
{
	// GL row r holds the backbuffer's row h - 1 - r (top row 0).
	auto at = [frame, w, h](int px, int py) { return frame[size_t(h - 1 - py) * size_t(w) + size_t(px)]; };
	auto row = [dst, dstPitch](int y) { return dst + size_t(y) * size_t(dstPitch); };
	// Quarter turns: the logical picture is h by w; (x, y) shows (w - 1 - y, x) under 1, (y, h - 1 - x) under 3.
	auto tiles = [&](auto pixelAt) {
		for (int ty = 0; ty < w; ty += TILE)
			for (int tx = 0; tx < h; tx += TILE)
				for (int y = ty; y < std::min(ty + TILE, w); ++y)
				{
					uint32_t* out = row(y);
					for (int x = tx; x < std::min(tx + TILE, h); ++x)
						out[x] = convert(pixelAt(x, y));
				}
	};
	switch (orientation)
	{
	case 1: tiles([&](int x, int y) { return at(w - 1 - y, x); }); break;
	case 3: tiles([&](int x, int y) { return at(y, h - 1 - x); }); break;
	case 2:
		for (int y = 0; y < h; ++y)
		{
			const Pixel* in = frame + size_t(y) * size_t(w); // the backbuffer's row h - 1 - y
			uint32_t* out = row(y);
			for (int x = 0; x < w; ++x)
				out[x] = convert(in[w - 1 - x]);
		}
		break;
	default:
		for (int y = 0; y < h; ++y)
		{
			const Pixel* in = frame + size_t(h - 1 - y) * size_t(w);
			uint32_t* out = row(y);
			for (int x = 0; x < w; ++x)
				out[x] = convert(in[x]);
		}
		break;
	}
}

#if defined(__SSE2__)

/** Eight 565 pixels widened as Rgb565 does: the first four ARGB pixels in lo, the others in hi. */
inline void widen8(__m128i p, __m128i& lo, __m128i& hi)
{
	const __m128i r = _mm_srli_epi16(p, 11);
	const __m128i g = _mm_and_si128(_mm_srli_epi16(p, 5), _mm_set1_epi16(63));
	const __m128i b = _mm_and_si128(p, _mm_set1_epi16(31));
	const __m128i r8 = _mm_or_si128(_mm_slli_epi16(r, 3), _mm_srli_epi16(r, 2));
	const __m128i g8 = _mm_or_si128(_mm_slli_epi16(g, 2), _mm_srli_epi16(g, 4));
	const __m128i b8 = _mm_or_si128(_mm_slli_epi16(b, 3), _mm_srli_epi16(b, 2));
	// Each pixel's low half is green and blue, its high half alpha and red.
	const __m128i gb = _mm_or_si128(_mm_slli_epi16(g8, 8), b8);
	const __m128i ar = _mm_or_si128(r8, _mm_set1_epi16(short(0xFF00)));
	lo = _mm_unpacklo_epi16(gb, ar);
	hi = _mm_unpackhi_epi16(gb, ar);
}

inline void store8(uint32_t* out, __m128i p)
{
	__m128i lo, hi;
	widen8(p, lo, hi);
	_mm_storeu_si128(reinterpret_cast<__m128i*>(out), lo);
	_mm_storeu_si128(reinterpret_cast<__m128i*>(out + 4), hi);
}

inline __m128i load8(const uint16_t* in) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(in)); }

/** The eight pixels in reverse order. */
inline __m128i reverse8(__m128i p)
{
	p = _mm_shufflelo_epi16(p, _MM_SHUFFLE(0, 1, 2, 3));
	p = _mm_shufflehi_epi16(p, _MM_SHUFFLE(0, 1, 2, 3));
	return _mm_shuffle_epi32(p, _MM_SHUFFLE(1, 0, 3, 2));
}

/** Rows r[0..7] of an 8 by 8 block become its columns. */
inline void transpose8(__m128i r[8])
{
	const __m128i a0 = _mm_unpacklo_epi16(r[0], r[1]), a1 = _mm_unpackhi_epi16(r[0], r[1]);
	const __m128i a2 = _mm_unpacklo_epi16(r[2], r[3]), a3 = _mm_unpackhi_epi16(r[2], r[3]);
	const __m128i a4 = _mm_unpacklo_epi16(r[4], r[5]), a5 = _mm_unpackhi_epi16(r[4], r[5]);
	const __m128i a6 = _mm_unpacklo_epi16(r[6], r[7]), a7 = _mm_unpackhi_epi16(r[6], r[7]);
	const __m128i b0 = _mm_unpacklo_epi32(a0, a2), b1 = _mm_unpackhi_epi32(a0, a2);
	const __m128i b2 = _mm_unpacklo_epi32(a1, a3), b3 = _mm_unpackhi_epi32(a1, a3);
	const __m128i b4 = _mm_unpacklo_epi32(a4, a6), b5 = _mm_unpackhi_epi32(a4, a6);
	const __m128i b6 = _mm_unpacklo_epi32(a5, a7), b7 = _mm_unpackhi_epi32(a5, a7);
	r[0] = _mm_unpacklo_epi64(b0, b4);
	r[1] = _mm_unpackhi_epi64(b0, b4);
	r[2] = _mm_unpacklo_epi64(b1, b5);
	r[3] = _mm_unpackhi_epi64(b1, b5);
	r[4] = _mm_unpacklo_epi64(b2, b6);
	r[5] = _mm_unpackhi_epi64(b2, b6);
	r[6] = _mm_unpacklo_epi64(b3, b7);
	r[7] = _mm_unpackhi_epi64(b3, b7);
}

/**
 * The 565 turn eight pixels at a time: whole 8 by 8 blocks of the logical picture (the rows and
 * columns that make them), the rest by the plain loop.
 */
void turn565(const uint16_t* frame, int w, int h, int orientation, uint32_t* dst, int dstPitch, const Rgb565& widen)
{
	auto row = [dst, dstPitch](int y) { return dst + size_t(y) * size_t(dstPitch); };
	if (orientation == 0 || orientation == 2)
	{
		const int w8 = w & ~7;
		for (int y = 0; y < h; ++y)
		{
			uint32_t* out = row(y);
			if (orientation == 0)
			{
				const uint16_t* in = frame + size_t(h - 1 - y) * size_t(w);
				int x = 0;
				for (; x < w8; x += 8)
					store8(out + x, load8(in + x));
				for (; x < w; ++x)
					out[x] = widen(in[x]);
			}
			else
			{
				const uint16_t* in = frame + size_t(y) * size_t(w);
				int x = 0;
				for (; x < w8; x += 8)
					store8(out + x, reverse8(load8(in + w - 8 - x)));
				for (; x < w; ++x)
					out[x] = widen(in[w - 1 - x]);
			}
		}
		return;
	}
	// The logical picture is h by w. Under 1, (x, y) shows GL row h - 1 - x, column w - 1 - y;
	// under 3, GL row x, column y.
	const int lw8 = h & ~7;
	const int lh8 = w & ~7;
	__m128i block[8];
	for (int y0 = 0; y0 < lh8; y0 += 8)
		for (int x0 = 0; x0 < lw8; x0 += 8)
		{
			if (orientation == 3)
			{
				for (int i = 0; i < 8; ++i)
					block[i] = load8(frame + size_t(x0 + i) * size_t(w) + size_t(y0));
				transpose8(block);
				for (int j = 0; j < 8; ++j)
					store8(row(y0 + j) + x0, block[j]);
			}
			else
			{
				for (int i = 0; i < 8; ++i)
					block[i] = load8(frame + size_t(h - 1 - x0 - i) * size_t(w) + size_t(w - 8 - y0));
				transpose8(block);
				for (int j = 0; j < 8; ++j)
					store8(row(y0 + 7 - j) + x0, block[j]);
			}
		}
	auto pixelAt = [frame, w, h, orientation](int x, int y) {
		return orientation == 3 ? frame[size_t(x) * size_t(w) + size_t(y)]
								: frame[size_t(h - 1 - x) * size_t(w) + size_t(w - 1 - y)];
	};
	for (int y = 0; y < w; ++y)
	{
		uint32_t* out = row(y);
		for (int x = y < lh8 ? lw8 : 0; x < h; ++x)
			out[x] = widen(pixelAt(x, y));
	}
}

#endif

} // namespace

void turnFrame(const uint32_t* bgra, int w, int h, int orientation, uint32_t* dst, int dstPitch)
{
	turn(bgra, w, h, orientation, dst, dstPitch, Bgra());
}

void turnFrame(const uint16_t* rgb565, int w, int h, int orientation, uint32_t* dst, int dstPitch)
{
	static const Rgb565 s_widen;
#if defined(__SSE2__)
	turn565(rgb565, w, h, orientation, dst, dstPitch, s_widen);
#else
	turn(rgb565, w, h, orientation, dst, dstPitch, s_widen);
#endif
}

} // desktop
} // framework
