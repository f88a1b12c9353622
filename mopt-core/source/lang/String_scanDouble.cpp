/*
 * Reads a decimal number in one forward pass: spaces, sign, integer digits, fraction, exponent.
 * Each step looks one character ahead and returns early if the text stops there, which keeps the
 * end pointer on the last character. For "2.75e2" the mantissa grows from 2 to 2.7 to 2.75, then
 * is multiplied by 100 to give 275.
 */
#include <lang/String.h>
#include <lang/Character.h>
#include <cfloat>
#include <cmath>

namespace lang
{

/** Weights of the first 18 fraction digits, 10^-1 to 10^-18. */
extern const double FRAC_TABLE[18];
const double FRAC_TABLE[18] = {
	1e-1,
	1e-2,
	1e-3,
	1e-4,
	1e-5,
	1e-6,
	1e-7,
	1e-8,
	1e-9,
	1e-10,
	1e-11,
	1e-12,
	1e-13,
	1e-14,
	1e-15,
	1e-16,
	1e-17,
	1e-18,
};

namespace
{

const int ERROR_FRACTION_WITHOUT_DIGITS = 623;
const int ERROR_EXPONENT_WITHOUT_DIGITS = 648;

bool overflows(double v)
{
	// The comparison is strict, so DBL_MAX itself also counts as overflow.
	return !(std::fabs(v) < DBL_MAX); // NaN counts as overflow as well
}

double signedResult(double sign, double mantissa)
{
	const double r = sign * mantissa;
	return overflows(r) ? sign * HUGE_VAL : r;
}

} // namespace

// The end position always names the character being examined: when the text ends right after
// the number it is the number's last character, otherwise the first character not part of it.
double String::scanDouble(const char* s, const char** end, int* error)
{
	const char* localEnd = nullptr;
	int localError = 0;
	if (!end)
		end = &localEnd;
	if (!error)
		error = &localError;
	*error = 0;

	const char* p = s;
	*end = p;
	if (!*p)
		return 0.0;

	while (Character::isSpace(static_cast<unsigned char>(*p)))
		*end = ++p;
	if (!*p)
		return 0.0;

	double sign = 1.0;
	if (*p == '+' || *p == '-')
	{
		sign = *p == '-' ? -1.0 : 1.0;
		*end = ++p;
		if (!*p)
			return 0.0;
	}

	double mantissa = 0.0;
	bool intDigits = false;
	while (Character::isDigit(static_cast<unsigned char>(*p)))
	{
		if (overflows(mantissa))
			return HUGE_VAL;
		mantissa = mantissa * 10.0 + (*p - '0');
		intDigits = true;
		if (!p[1])
			return signedResult(sign, mantissa);
		*end = ++p;
	}

	bool fracDigits = false;
	if (*p == '.')
	{
		// A closing point is accepted after digits: "5." gives 5, while "." alone gives 0.
		if (!p[1])
			return intDigits ? signedResult(sign, mantissa) : 0.0;
		*end = ++p;
		if (!intDigits && !Character::isDigit(static_cast<unsigned char>(*p)))
		{
			*error = ERROR_FRACTION_WITHOUT_DIGITS;
			return 0.0;
		}
		double weight = 1.0;
		for (int k = 0; Character::isDigit(static_cast<unsigned char>(*p)); ++k)
		{
			// Digits past the table's 18 take a tenth of the previous weight.
			weight = k < 18 ? FRAC_TABLE[k] : weight * 0.1;
			mantissa += (*p - '0') * weight;
			fracDigits = true;
			if (!p[1])
				return signedResult(sign, mantissa);
			*end = ++p;
		}
	}

	double exponent = 0.0;
	double expSign = 1.0;
	// 'D' and 'd' work like 'E': "1d3" gives 1000.
	if (*p == 'E' || *p == 'e' || *p == 'D' || *p == 'd')
	{
		if (!p[1])
			return 0.0;
		*end = ++p;
		if (*p == '+' || *p == '-')
		{
			expSign = *p == '-' ? -1.0 : 1.0;
			if (!p[1])
				return 0.0;
			*end = ++p;
		}
		if (!Character::isDigit(static_cast<unsigned char>(*p)))
		{
			*error = ERROR_EXPONENT_WITHOUT_DIGITS;
			return 0.0;
		}
		while (Character::isDigit(static_cast<unsigned char>(*p)))
		{
			if (overflows(exponent))
				return HUGE_VAL;
			// Kept as a double, so a long run of exponent digits cannot overflow an integer.
			exponent = exponent * 10.0 + (*p - '0');
			if (!p[1])
				break;
			*end = ++p;
		}
	}
	else if (!intDigits && !fracDigits)
	{
		// Without any digits, as in "abc", the result is 0 with no error code, and the end stays
		// on the 'a'.
		return 0.0;
	}

	const double power = std::pow(10.0, expSign * exponent);
	if (overflows(power))
		return HUGE_VAL;
	return signedResult(sign, power * mantissa);
}

} // lang
