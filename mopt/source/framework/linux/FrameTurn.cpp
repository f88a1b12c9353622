#include <framework/linux/FrameTurn.h>
#include <algorithm>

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

} // namespace

void turnFrame(const uint32_t* bgra, int w, int h, int orientation, uint32_t* dst, int dstPitch)
{
	turn(bgra, w, h, orientation, dst, dstPitch, Bgra());
}

void turnFrame(const uint16_t* rgb565, int w, int h, int orientation, uint32_t* dst, int dstPitch)
{
	static const Rgb565 s_widen;
	turn(rgb565, w, h, orientation, dst, dstPitch, s_widen);
}

} // desktop
} // framework
