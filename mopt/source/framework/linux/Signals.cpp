/*
 * Turns SIGINT and SIGTERM into a polled flag, because a signal handler may do little more than
 * write a volatile sig_atomic_t.
 */
#include "Signals.h"
#include <csignal>

namespace framework
{
namespace desktop
{

namespace
{

volatile std::sig_atomic_t s_terminate = 0;

extern "C" void onTerminateSignal(int) { s_terminate = 1; }

} // namespace

void installTerminationHandlers()
{
	// Zeroed flags leave out SA_RESTART, so a blocking system call may end with EINTR.
	struct sigaction action = {};
	action.sa_handler = &onTerminateSignal;
	sigemptyset(&action.sa_mask);
	sigaction(SIGINT, &action, nullptr);
	sigaction(SIGTERM, &action, nullptr);
}

bool terminationRequested() { return s_terminate != 0; }

void clearTerminationRequest() { s_terminate = 0; }

} // desktop
} // framework
