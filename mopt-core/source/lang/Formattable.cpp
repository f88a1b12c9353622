#include <lang/Formattable.h>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace lang
{

namespace
{

// Copies the first room bytes of text to dst, terminated inside room when room allows.
int copyOut(char* dst, int room, const char* text, int length)
{
	if (room > 0)
	{
		const int n = length < room ? length : room;
		memcpy(dst, text, static_cast<size_t>(n));
		if (length < room)
			dst[length] = 0;
		else
			dst[room - 1] = 0;
	}
	return length;
}

// The value truncated toward zero to a 32-bit int, clamped to its range (NaN gives 0).
int toInt32(double v)
{
	if (std::isnan(v))
		return 0;
	if (v >= 2147483647.0)
		return INT_MAX;
	if (v <= -2147483648.0)
		return INT_MIN;
	return static_cast<int>(v);
}

// Prints one value with a printf conversion, measuring first so that any length fits.
template <class V>
int printNumber(char* dst, int room, const char* conversion, int width, int digits, V value)
{
	char local[32];
	int length = snprintf(local, sizeof(local), conversion, width, digits, value);
	if (length < 0)
		length = 0;
	if (length < static_cast<int>(sizeof(local)))
		return copyOut(dst, room, local, length);
	std::vector<char> big(static_cast<size_t>(length) + 1);
	snprintf(big.data(), big.size(), conversion, width, digits, value);
	return copyOut(dst, room, big.data(), length);
}

} // namespace

int Formattable::format(char* dst, int room, const String& pattern, int specStart) const
{
	if (m_kind == KIND_TEXT)
		return copyOut(dst, room, m_text.c_str(), m_text.length());
	if (m_kind != KIND_NUMBER)
		return 0;

	int width = 0;
	int digits = 0;
	bool fixed = false;
	bool afterPoint = false;
	for (int i = specStart < 0 ? 0 : specStart; i < pattern.length() && pattern[i] != '}'; ++i)
	{
		const char c = pattern[i];
		switch (c)
		{
		case 'x':
		case 'X':
		case 'i':
		case 'd':
		{
			// Integer conversions; the width and precision arguments are consumed by '*'.
			const char conversion[] = {'%', '*', '.', '*', c, 0};
			const int v = toInt32(m_value);
			if (c == 'x' || c == 'X')
				return printNumber(dst, room, conversion, 0, 1, static_cast<unsigned>(v));
			return printNumber(dst, room, conversion, 0, 1, v);
		}
		case '.': afterPoint = true; break;
		case '0':
			if (afterPoint)
				++digits;
			else
			{
				++width;
				fixed = true;
			}
			break;
		case '#':
			if (afterPoint)
				++digits;
			else
				fixed = true;
			break;
		default: break;
		}
	}

	if (digits == 0 && !fixed)
		return printNumber(dst, room, "%*.*g", 0, 6, m_value);
	if (width >= 1)
		return printNumber(dst, room, "%0*.*f", width, digits, m_value);
	return printNumber(dst, room, "%*.*f", 0, digits, m_value);
}

} // lang
