/*
 * Compares two version texts in one pass, handing pairs of digit runs to compareNumbers and
 * comparing the rest byte by byte.
 */
#include <online/SystemVersion.h>

namespace
{

bool isDigit(char c) { return c >= '0' && c <= '9'; }

/** Compares the digit runs starting at a and b and moves both past them. */
int compareNumbers(const char*& a, const char*& b)
{
	// Without leading zeros the longer run is the larger number, so nothing is converted and long
	// runs cannot overflow: 10 against 9 is decided by the lengths 2 and 1.
	while (*a == '0')
		++a;
	while (*b == '0')
		++b;
	const char* startA = a;
	const char* startB = b;
	while (isDigit(*a))
		++a;
	while (isDigit(*b))
		++b;
	const long lengthA = long(a - startA);
	const long lengthB = long(b - startB);
	if (lengthA != lengthB)
		return lengthA < lengthB ? -1 : 1;
	for (long i = 0; i < lengthA; ++i)
		if (startA[i] != startB[i])
			return startA[i] < startB[i] ? -1 : 1;
	return 0;
}

} // namespace

int SystemVersion::compare(const lang::String& first, const lang::String& second)
{
	const char* a = first.c_str();
	const char* b = second.c_str();
	while (*a != 0 && *b != 0)
	{
		if (isDigit(*a) && isDigit(*b))
		{
			const int order = compareNumbers(a, b);
			if (order != 0)
				return order;
			// Both pointers already stand past their runs.
			continue;
		}
		if (*a != *b)
			return (unsigned char)*a < (unsigned char)*b ? -1 : 1;
		++a;
		++b;
	}
	// Equal here only when both texts ended: "4.3" against "4.3.1" leaves just a at its end and
	// gives -1.
	if (*a == *b)
		return 0;
	return *a == 0 ? -1 : 1;
}
