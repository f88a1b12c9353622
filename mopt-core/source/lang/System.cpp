#include <lang/System.h>
#include <chrono>

namespace lang
{

int64_t System::currentTimeMicros()
{
	// The system clock counts from the Unix epoch.
	using namespace std::chrono;
	return duration_cast<microseconds>(system_clock::now().time_since_epoch()).count();
}

} // lang
