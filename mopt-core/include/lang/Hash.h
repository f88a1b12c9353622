#ifndef LANG_HASH_H
#define LANG_HASH_H

#include <lang/String.h>
#include <stdint.h>
#include <string.h>

namespace lang
{

/** Hash code of a key: integers hash to themselves, strings as h * 31 + each signed byte. */
template <class K>
class Hash;

template <>
class Hash<String>
{
public:
	int operator()(const String& key) const
	{
		// Wrapping arithmetic on the unsigned form; bytes count as signed (0x80..0xFF are -128..-1).
		// Four bytes per step (h * 31^4 + b0 * 31^3 + b1 * 31^2 + b2 * 31 + b3) give the same
		// result as one byte at a time with a shorter chain of dependent multiplications.
		unsigned h = 0;
		const char* s = key.c_str();
		const int n = key.length();
		int i = 0;
		for (; i + 4 <= n; i += 4)
			h = h * 923521u + byte(s[i]) * 29791u + byte(s[i + 1]) * 961u + byte(s[i + 2]) * 31u + byte(s[i + 3]);
		for (; i < n; ++i)
			h = h * 31u + byte(s[i]);
		return static_cast<int>(h);
	}

private:
	static unsigned byte(char c) { return static_cast<unsigned>(static_cast<int>(static_cast<signed char>(c))); }
};

/** Key equality used by lang::Hashtable: value equality, byte equality for strings. */
template <class K>
inline bool hashKeyEquals(const K& a, const K& b)
{
	return a == b;
}

/** Byte equality of two strings, compared inline eight bytes at a time (no library call). */
inline bool hashKeyEquals(const String& a, const String& b)
{
	const int n = a.length();
	if (n != b.length())
		return false;
	const char* p = a.c_str();
	const char* q = b.c_str();
	if (n < 8)
	{
		for (int i = 0; i < n; ++i)
			if (p[i] != q[i])
				return false;
		return true;
	}
	// The last word first (keys that share a prefix differ there), then whole words from the
	// front up to it.
	uint64_t x, y;
	memcpy(&x, p + n - 8, 8);
	memcpy(&y, q + n - 8, 8);
	if (x != y)
		return false;
	for (int i = 0; i + 8 < n; i += 8)
	{
		memcpy(&x, p + i, 8);
		memcpy(&y, q + i, 8);
		if (x != y)
			return false;
	}
	return true;
}

template <>
class Hash<int>
{
public:
	int operator()(int key) const { return key; }
};

template <>
class Hash<unsigned int>
{
public:
	int operator()(unsigned int key) const { return static_cast<int>(key); }
};

template <>
class Hash<unsigned short>
{
public:
	int operator()(unsigned short key) const { return key; }
};

} // lang

#endif
