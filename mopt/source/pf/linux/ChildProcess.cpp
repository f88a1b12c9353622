#include <pf/linux/ChildProcess.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <mutex>
#include <set>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace pf
{

namespace
{

/**
 * Children to end with this process. A child leaves the set before it is reaped, so its id is
 * never reused while it is in the set. Never destroyed: watcher threads may use it during exit.
 */
struct Children
{
	std::mutex mutex;
	std::set<pid_t> running;
};

Children& children()
{
	static Children* s_children = [] {
		Children* c = new Children;
		std::atexit(ChildProcess::endAll);
		return c;
	}();
	return *s_children;
}

} // namespace

pid_t ChildProcess::spawn(const std::string& program, const std::vector<std::string>& args)
{
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(program.c_str()));
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);

	// The child starts with no blocked signals and the usual handling of the ones a game may
	// ignore or catch, whatever thread starts it.
	posix_spawnattr_t attr;
	if (posix_spawnattr_init(&attr) != 0)
		return -1;
	sigset_t none, defaults;
	sigemptyset(&none);
	sigemptyset(&defaults);
	for (int sig : {SIGPIPE, SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGCHLD})
		sigaddset(&defaults, sig);
	posix_spawnattr_setsigmask(&attr, &none);
	posix_spawnattr_setsigdefault(&attr, &defaults);
	posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

	pid_t pid = -1;
	const int error = posix_spawnp(&pid, program.c_str(), nullptr, &attr, argv.data(), environ);
	posix_spawnattr_destroy(&attr);
	return error == 0 ? pid : -1;
}

void ChildProcess::watch(pid_t pid, std::function<void(int status)> onExit, bool endWithProcess)
{
	if (endWithProcess)
	{
		Children& c = children();
		std::lock_guard<std::mutex> lock(c.mutex);
		c.running.insert(pid);
	}
	std::thread([pid, onExit, endWithProcess]() {
		if (endWithProcess)
		{
			// Seen to have ended, but not reaped yet: out of the set before its id is free again.
			siginfo_t info;
			while (waitid(P_PID, id_t(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR)
			{
			}
			Children& c = children();
			std::lock_guard<std::mutex> lock(c.mutex);
			c.running.erase(pid);
		}
		int status = 0;
		while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
		{
		}
		if (onExit)
			onExit(status);
	}).detach();
}

void ChildProcess::endAll()
{
	Children& c = children();
	std::lock_guard<std::mutex> lock(c.mutex);
	for (pid_t pid : c.running)
		kill(pid, SIGTERM);
}

} // pf
