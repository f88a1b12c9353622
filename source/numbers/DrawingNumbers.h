#ifndef DRAWINGNUMBERS_H
#define DRAWINGNUMBERS_H

#include <cmath>

/**
 * Script and data numbers as the game's drawing uses them: any float may arrive, NaN and
 * infinities included, and these tests keep divisions, scalings and colour channels defined. (Other
 * conversions to int go through scriptInt.)
 */
struct DrawingNumbers
{
	/** A number that may divide or scale: above 0 and finite (NaN is not). */
	static bool isPositiveFinite(float value) { return value > 0.f && std::isfinite(value); }

	/** A number that may divide: not 0 and finite. */
	static bool isUsableDivisor(float value) { return value != 0.f && std::isfinite(value); }

	/** A colour channel of 0 to 255: below 0 or NaN gives 0, 255 or more gives 255, fractions truncate. */
	static int colorChannel(float value) { return !(value > 0.f) ? 0 : value >= 255.f ? 255 : int(value); }

	/** The colour 0xRRGGBB of three channels (each as colorChannel takes it). */
	static int packedRgb(float r, float g, float b)
	{
		return colorChannel(r) << 16 | colorChannel(g) << 8 | colorChannel(b);
	}
};

#endif
