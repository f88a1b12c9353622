#include <framework/linux/Desktop.h>
#include <lang/System.h>
#include <cstdio>
#include <cstdlib>

namespace framework
{
namespace desktop
{

int64_t Desktop::currentTimeMicros()
{
	// Headless runs and fixed time steps advance a clock of their own, one step per frame.
	return m_virtualClock ? m_clock : lang::System::currentTimeMicros();
}

void Desktop::endProcess(int status)
{
	// At once, as the system would: no teardown.
	std::fflush(stdout);
	std::fflush(stderr);
	std::_Exit(status);
}

} // desktop
} // framework
