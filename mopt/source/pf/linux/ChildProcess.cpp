#include <pf/linux/ChildProcess.h>
#include <cerrno>
#include <spawn.h>
#include <sys/wait.h>
#include <thread>

extern char** environ;

namespace pf
{

pid_t ChildProcess::spawn(const std::string& program, const std::vector<std::string>& args)
{
	std::vector<char*> argv;
	argv.push_back(const_cast<char*>(program.c_str()));
	for (const std::string& a : args)
		argv.push_back(const_cast<char*>(a.c_str()));
	argv.push_back(nullptr);

	pid_t pid = -1;
	if (posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
		return -1;
	return pid;
}

void ChildProcess::watch(pid_t pid, std::function<void(int status)> onExit)
{
	std::thread([pid, onExit]() {
		int status = 0;
		while (waitpid(pid, &status, 0) < 0 && errno == EINTR)
		{
		}
		if (onExit)
			onExit(status);
	}).detach();
}

} // pf
