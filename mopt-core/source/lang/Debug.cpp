#include <lang/Debug.h>

namespace lang
{

void Debug::printf(const char* /*format*/, ...)
{
	// The debug log is silent in this build.
}

} // lang
