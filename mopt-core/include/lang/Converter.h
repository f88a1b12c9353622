#ifndef LANG_CONVERTER_H
#define LANG_CONVERTER_H

#include <lang/Object.h>

namespace lang
{

/** Abstract character-encoding converter: one character at a time. */
class Converter : public Object
{
public:
	/**
	 * Reads one character from [begin, end). On success writes the code point and the bytes it
	 * took and returns true; on failure returns false and may write how many bytes it concerns.
	 */
	virtual bool decode(const void* begin, const void* end, int* bytesUsed, int* codePoint) const = 0;

	/**
	 * Writes one code point into [begin, end). On success writes the byte count and returns true;
	 * on failure returns false.
	 */
	virtual bool encode(void* begin, void* end, int* bytesWritten, int codePoint) const = 0;
};

} // lang

#endif
