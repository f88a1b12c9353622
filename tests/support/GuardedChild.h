#ifndef TESTS_SUPPORT_GUARDEDCHILD_H
#define TESTS_SUPPORT_GUARDEDCHILD_H

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fixture
{

/** How a guarded child ended. */
struct ChildEnd
{
	/** The exit status, or -1 when a signal ended the child (the guard's SIGALRM for a hang). */
	int status = -1;
	/** The signal that ended it, or 0. */
	int signal = 0;
	/** The child's peak resident memory in kilobytes. */
	long peakKilobytes = 0;
};

/**
 * Runs body (returning the exit status) in a child process that the alarm ends after
 * guardSeconds, so that code which would wait for ever fails its test instead of hanging the
 * run. The guard is generous: it catches a wait without end, not slowness. The child leaves
 * through _exit, so nothing of the test program's own end runs twice.
 */
template <class Body>
ChildEnd runGuardedChild(Body body, unsigned guardSeconds = 60)
{
	ChildEnd end;
	const pid_t child = fork();
	if (child < 0)
		return end;
	if (child == 0)
	{
		alarm(guardSeconds);
		int status = 99;
		try
		{
			status = body();
		}
		catch (...)
		{
			status = 98;
		}
		_exit(status);
	}
	int status = 0;
	rusage usage = {};
	if (wait4(child, &status, 0, &usage) != child)
		return end;
	end.peakKilobytes = usage.ru_maxrss;
	if (WIFEXITED(status))
		end.status = WEXITSTATUS(status);
	else if (WIFSIGNALED(status))
		end.signal = WTERMSIG(status);
	return end;
}

} // fixture

#endif
