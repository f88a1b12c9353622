#ifndef DRAWINGNUMBERS_H
#define DRAWINGNUMBERS_H

#include <cmath>

/**
 * Script numbers as the game's drawing uses them. Scripts and data files may hand over any float,
 * NaN and infinities included; these keep conversions and divisions defined.
 */
struct DrawingNumbers
{
	/**
	 * Truncated toward zero; values beyond the int range stop at its ends and NaN gives 0, where a
	 * plain conversion would be undefined.
	 */
	static int toInt(float value)
	{
		if (!(value == value))
			return 0;
		if (value >= 2147483647.f)
			return 2147483647;
		if (value <= -2147483648.f)
			return -2147483647 - 1;
		return static_cast<int>(value);
	}

	/** A number that may divide or scale: above 0 and finite (NaN is not). */
	static bool isPositiveFinite(float value) { return value > 0.f && std::isfinite(value); }

	/** A number that may divide: not 0 and finite. */
	static bool isUsableDivisor(float value) { return value != 0.f && std::isfinite(value); }
};

#endif
