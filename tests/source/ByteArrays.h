#ifndef TESTS_SOURCE_BYTEARRAYS_H
#define TESTS_SOURCE_BYTEARRAYS_H

#include <lang/Array.h>
#include <string>

/** The bytes of a text as an array. */
inline lang::Array<unsigned char> bytesOf(const std::string& text)
{
	lang::Array<unsigned char> bytes;
	for (char c : text)
		bytes.add((unsigned char)c);
	return bytes;
}

/** The bytes as lower-case hexadecimal text. */
inline std::string hexOf(const lang::Array<unsigned char>& bytes)
{
	static const char* digits = "0123456789abcdef";
	std::string text;
	for (unsigned char b : bytes)
	{
		text += digits[b >> 4];
		text += digits[b & 15];
	}
	return text;
}

inline std::string textOf(const lang::Array<unsigned char>& bytes)
{
	return bytes.size() > 0 ? std::string((const char*)bytes.begin(), bytes.size()) : std::string();
}

#endif
