#ifndef LANG_FLOAT_H
#define LANG_FLOAT_H

#include <cfloat>

namespace lang
{

class Float
{
public:
	/** The largest finite float. */
	static constexpr float MAX_VALUE = FLT_MAX;
	/** The smallest positive normalised float. */
	static constexpr float MIN_VALUE = FLT_MIN;

	/**
	 * Reads a decimal number with String::scanDouble, as float. With an error pointer its code is
	 * left there; without one a failure throws lang::FormatException "Double::parse({0}) failed".
	 */
	static float parse(const char* text, const char** end = nullptr, int* error = nullptr);
};

} // lang

#endif
