#ifndef TOOLS_BYTEWRITER_H
#define TOOLS_BYTEWRITER_H

#include <stdint.h>
#include <string>
#include <vector>

namespace tools
{

/**
 * A growing block of big-endian values, the encodings of the resource files: int8, int16,
 * uint16 and int32 in two's complement with the most significant byte first, four-character
 * tags in file order, and UTF strings (an int16 byte count, then the UTF-8 bytes).
 *
 * Values are written as given, cut to their width; checking ranges is the caller's business,
 * so that the tests can write malformed files with it too.
 */
class ByteWriter
{
public:
	std::vector<unsigned char> bytes;

	ByteWriter& int8(int v);
	ByteWriter& int16(int v);
	ByteWriter& uint16(unsigned v);
	ByteWriter& int32(int64_t v);
	/** Four characters in file order. */
	ByteWriter& tag(const char* fourChars);
	/** An int16 byte count, then the bytes without terminator. */
	ByteWriter& utf(const std::string& text);
	ByteWriter& raw(const std::string& text);
	ByteWriter& raw(const std::vector<unsigned char>& more);
};

} // tools

#endif
