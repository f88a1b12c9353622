#ifndef LANG_INTEGER_H
#define LANG_INTEGER_H

namespace lang
{

class Integer
{
public:
	/**
	 * Reads a base-10 int: leading white space and one sign are accepted, reading stops at the
	 * first non-digit (its position goes to end when given). Text without digits gives 0; a value
	 * beyond the int range is clamped to it. The error parameter is neither read nor written.
	 */
	static int parse(const char* text, const char** end = nullptr, int* error = nullptr);
};

} // lang

#endif
