#include <lang/System.h>
#include <sys/time.h>

namespace lang
{

int64_t System::currentTimeMicros()
{
	timeval tv;
	gettimeofday(&tv, nullptr);
	return static_cast<int64_t>(tv.tv_sec) * 1000000 + static_cast<int64_t>(tv.tv_usec);
}

} // lang
