#ifndef BENCH_SUPPORT_CHILDRUN_H
#define BENCH_SUPPORT_CHILDRUN_H

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace bench
{

/** Variables set in a child's environment only: name and value. */
typedef std::vector<std::pair<std::string, std::string>> ChildEnvironment;

/**
 * Runs this program again (/proc/self/exe) as a new process, for a benchmark whose every run must
 * start afresh. The child gets a scratch folder of its own, made from folderPattern (a mkdtemp
 * pattern ending in XXXXXX) and removed when it has ended; its arguments (argv[0] included) are
 * arguments(folder), made just before the child is started, so that a start time among them is
 * taken as late as it can be. Its standard output is collected into output; its standard error
 * goes nowhere, since the game's own lines (such as "Sound is off...") are not the benchmark's.
 * True when the child ran and exited with status 0.
 */
template <class Arguments>
bool runChild(std::string folderPattern, Arguments arguments, const ChildEnvironment& environment, std::string& output)
{
	output.clear();
	int out[2];
	if (::mkdtemp(&folderPattern[0]) == nullptr || ::pipe(out) != 0)
		return false;
	const std::string& folder = folderPattern;
	const std::vector<std::string> texts = arguments(folder);
	std::vector<char*> argv;
	for (const std::string& text : texts)
		argv.push_back(const_cast<char*>(text.c_str()));
	argv.push_back(nullptr);
	const pid_t pid = ::fork();
	if (pid == 0)
	{
		::dup2(out[1], 1);
		::close(out[0]);
		::close(out[1]);
		// (freopen keeps the descriptor 2; <fcntl.h> would clash with the engine's names.)
		std::freopen("/dev/null", "w", stderr);
		for (const auto& variable : environment)
			::setenv(variable.first.c_str(), variable.second.c_str(), 1);
		::execv("/proc/self/exe", argv.data());
		std::_Exit(127);
	}
	::close(out[1]);
	char buffer[128];
	ssize_t got;
	while ((got = ::read(out[0], buffer, sizeof(buffer))) > 0)
		output.append(buffer, size_t(got));
	::close(out[0]);
	int status = 0;
	if (pid > 0)
		::waitpid(pid, &status, 0);
	std::error_code ignored;
	std::filesystem::remove_all(folder, ignored);
	return pid > 0 && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

} // bench

#endif
