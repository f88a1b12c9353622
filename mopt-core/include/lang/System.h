#ifndef LANG_SYSTEM_H
#define LANG_SYSTEM_H

#include <cstdint>

namespace lang
{

class System
{
public:
	/** Wall-clock time in microseconds since the Unix epoch. */
	static int64_t currentTimeMicros();
};

} // lang

#endif
