#ifndef LANG_HASH_H
#define LANG_HASH_H

#include <lang/String.h>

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
		unsigned h = 0;
		const char* s = key.c_str();
		for (int i = 0, n = key.length(); i < n; ++i)
			h = h * 31u + static_cast<unsigned>(static_cast<int>(static_cast<signed char>(s[i])));
		return static_cast<int>(h);
	}
};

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
