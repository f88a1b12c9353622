#ifndef PF_LINUX_CHILDPROCESS_H
#define PF_LINUX_CHILDPROCESS_H

#include <functional>
#include <string>
#include <sys/types.h>
#include <vector>

namespace pf
{

/**
 * Starting helper programs without a shell: the arguments reach the program exactly as given,
 * so no text in them is ever interpreted as a command.
 */
class ChildProcess
{
public:
	/**
	 * Starts program (looked up on PATH when it has no '/') with args as argv[1...] and the
	 * process's environment. Answers the child's id, or -1 when it could not be started.
	 */
	static pid_t spawn(const std::string& program, const std::vector<std::string>& args);

	/**
	 * Waits for the child on a thread of its own and then calls onExit there with the child's
	 * wait status; the child leaves no zombie behind. onExit may be empty. A child that is to end
	 * with this process (a player on the screen) is sent SIGTERM if it still runs at exit.
	 */
	static void watch(pid_t pid, std::function<void(int status)> onExit, bool endWithProcess = false);

	/** Sends SIGTERM to every watched child that is to end with this process and still runs. */
	static void endAll();
};

} // pf

#endif
