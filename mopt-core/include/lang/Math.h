#ifndef LANG_MATH_H
#define LANG_MATH_H

namespace lang
{

/** Mathematical constants shared by every module, in the single precision the engine computes in. */
class Math
{
public:
	/** Pi as a float (3.1415927); twice pi is PI + PI. */
	static constexpr float PI = 3.14159265358979323846f;

	/**
	 * A float truncated toward zero to an int; values beyond the int range stop at its ends and
	 * not-a-number gives 0, where a plain conversion would be undefined.
	 */
	static int truncateToInt(float value)
	{
		if (!(value == value))
			return 0;
		if (value >= 2147483647.f)
			return 2147483647;
		if (value <= -2147483648.f)
			return -2147483647 - 1;
		return static_cast<int>(value);
	}

	/** The value of a hexadecimal digit in either case, or -1 for any other character. */
	static int hexDigitValue(char c)
	{
		if (c >= '0' && c <= '9')
			return c - '0';
		if (c >= 'a' && c <= 'f')
			return c - 'a' + 10;
		if (c >= 'A' && c <= 'F')
			return c - 'A' + 10;
		return -1;
	}
};

} // lang

#endif
