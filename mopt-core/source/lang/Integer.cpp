#include <lang/Integer.h>
#include <climits>
#include <cstdlib>

namespace lang
{

int Integer::parse(const char* text, const char** end, int* /*error*/)
{
	if (!text)
	{
		if (end)
			*end = text;
		return 0;
	}
	char* stop = nullptr;
	long v = strtol(text, &stop, 10);
	if (end)
		*end = stop;
	// long is wider than int here: clamp as strtol would for an int-sized long.
	if (v > INT_MAX)
		return INT_MAX;
	if (v < INT_MIN)
		return INT_MIN;
	return static_cast<int>(v);
}

} // lang
