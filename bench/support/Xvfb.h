#ifndef BENCH_SUPPORT_XVFB_H
#define BENCH_SUPPORT_XVFB_H

#include <csignal>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

namespace bench
{

/** An Xvfb display server of its own on a free display, for as long as this lives. */
class Xvfb
{
public:
	explicit Xvfb(const char* screen = "1280x1024x24") : m_pid(-1)
	{
		int fd[2];
		if (::pipe(fd) != 0)
			return;
		const pid_t pid = ::fork();
		if (pid == 0)
		{
			::close(fd[0]);
			const std::string displayFd = std::to_string(fd[1]);
			::execlp("Xvfb", "Xvfb", "-displayfd", displayFd.c_str(), "-screen", "0", screen, "-nolisten", "tcp",
				(char*)nullptr);
			std::_Exit(127);
		}
		::close(fd[1]);
		char number[16] = {0};
		const ssize_t n = pid > 0 ? ::read(fd[0], number, sizeof(number) - 1) : -1;
		::close(fd[0]);
		if (n <= 0)
		{
			if (pid > 0)
				::waitpid(pid, nullptr, 0);
			return;
		}
		m_pid = pid;
		m_display = ":" + std::string(number, number + std::strspn(number, "0123456789"));
	}

	~Xvfb()
	{
		if (m_pid > 0)
		{
			::kill(m_pid, SIGTERM);
			::waitpid(m_pid, nullptr, 0);
		}
	}

	/** The display's name (":N"); empty when Xvfb could not be started. */
	const std::string& display() const { return m_display; }

private:
	pid_t m_pid;
	std::string m_display;

	Xvfb(const Xvfb&) = delete;
	Xvfb& operator=(const Xvfb&) = delete;
};

} // bench

#endif
