#ifndef DRAWINGNUMBERS_H
#define DRAWINGNUMBERS_H

#include <cmath>

/**
 * Script and data numbers as the game's drawing uses them: any float may arrive, NaN and
 * infinities included, and these tests keep divisions and scalings defined. (Conversions to int
 * go through scriptInt.)
 */
struct DrawingNumbers
{
	/** A number that may divide or scale: above 0 and finite (NaN is not). */
	static bool isPositiveFinite(float value) { return value > 0.f && std::isfinite(value); }

	/** A number that may divide: not 0 and finite. */
	static bool isUsableDivisor(float value) { return value != 0.f && std::isfinite(value); }
};

#endif
