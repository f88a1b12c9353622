#ifndef GR_HALFFLOAT_H
#define GR_HALFFLOAT_H

#include <cstdint>
#include <cstring>

namespace gr
{

/** Widens an IEEE 754 half exactly (signed zeros, denormals, infinities and NaN kept). */
inline float halfToFloat(uint16_t h)
{
	const uint32_t sign = static_cast<uint32_t>(h & 0x8000) << 16;
	uint32_t exp = (h >> 10) & 0x1f;
	uint32_t mant = h & 0x3ff;
	uint32_t bits;
	if (exp == 0x1f)
	{
		bits = sign | 0x7f800000 | (mant << 13);
	}
	else if (exp != 0)
	{
		bits = sign | ((exp + 112) << 23) | (mant << 13);
	}
	else if (mant == 0)
	{
		bits = sign;
	}
	else
	{
		// Denormal half: normalise the mantissa into a normal float.
		exp = 113;
		while (!(mant & 0x400))
		{
			mant <<= 1;
			--exp;
		}
		bits = sign | (exp << 23) | ((mant & 0x3ff) << 13);
	}
	float f;
	std::memcpy(&f, &bits, sizeof f);
	return f;
}

/**
 * Rounds a float to a half: the exponent is rebiased by -112 and the highest dropped mantissa
 * bit rounds up (a carry may raise the exponent). Overflow gives signed infinity, NaN stays
 * NaN with at least one mantissa bit, small values become half denormals, smaller ones +0.
 */
inline uint16_t floatToHalf(float f)
{
	uint32_t bits;
	std::memcpy(&bits, &f, sizeof bits);
	const uint32_t sign = (bits >> 16) & 0x8000;
	const int exp = static_cast<int>((bits >> 23) & 0xff);
	const uint32_t mant = bits & 0x7fffff;

	if (exp == 0xff)
	{
		if (mant == 0)
			return static_cast<uint16_t>(sign | 0x7c00);
		uint32_t m = mant >> 13;
		if (m == 0)
			m = 1;
		return static_cast<uint16_t>(sign | 0x7c00 | m);
	}

	const int e = exp - 112;
	if (e >= 31)
		return static_cast<uint16_t>(sign | 0x7c00);
	if (e <= 0)
	{
		if (e < -10)
			return 0;
		const uint32_t full = mant | 0x800000;
		const int shift = 14 - e;
		uint32_t m = full >> shift;
		if ((full >> (shift - 1)) & 1)
			++m;
		return static_cast<uint16_t>(sign | m);
	}
	uint32_t h = sign | (static_cast<uint32_t>(e) << 10) | (mant >> 13);
	if (mant & 0x1000)
		++h; // a carry out of the mantissa raises the exponent, up to infinity
	return static_cast<uint16_t>(h);
}

} // gr

#endif
