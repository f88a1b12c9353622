#ifndef BENCH_SUPPORT_XVFB_H
#define BENCH_SUPPORT_XVFB_H

#include <csignal>
#include <cstring>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench
{

/**
 * An Xvfb display server of its own, for as long as this lives. Its display number is chosen
 * away from the low numbers that desktops and other servers started at the same time take, and
 * the server does not start over when its last client leaves (-noreset: a program that opens the
 * display twice in a row, as SDL does, could meet it in the middle of that).
 */
class Xvfb
{
public:
	explicit Xvfb(const char* screen = "1280x1024x24") : m_pid(-1)
	{
		const int first = 200 + int(::getpid() % 600);
		for (int n = first; n < first + 20 && m_pid < 0; ++n)
		{
			const std::string number = std::to_string(n);
			struct stat info;
			if (::stat(("/tmp/.X" + number + "-lock").c_str(), &info) == 0)
				continue;
			const pid_t pid = ::fork();
			if (pid == 0)
			{
				const std::string display = ":" + number;
				::execlp("Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen, "-nolisten", "tcp", "-noreset",
					(char*)nullptr);
				std::_Exit(127);
			}
			if (pid < 0)
				return;
			if (accepting(pid, "/tmp/.X11-unix/X" + number))
			{
				m_pid = pid;
				m_display = ":" + number;
			}
			else
			{
				::kill(pid, SIGTERM);
				::waitpid(pid, nullptr, 0);
			}
		}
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

	/** Whether the server (still running) takes connections on its socket within five seconds. */
	static bool accepting(pid_t pid, const std::string& socketPath)
	{
		sockaddr_un address = {};
		address.sun_family = AF_UNIX;
		std::strncpy(address.sun_path, socketPath.c_str(), sizeof(address.sun_path) - 1);
		for (int i = 0; i < 500; ++i)
		{
			if (::waitpid(pid, nullptr, WNOHANG) == pid)
				return false;
			const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
			const bool accepted = s >= 0 && ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0;
			if (s >= 0)
				::close(s);
			if (accepted)
				return true;
			::usleep(10000);
		}
		return false;
	}

	Xvfb(const Xvfb&) = delete;
	Xvfb& operator=(const Xvfb&) = delete;
};

} // bench

#endif
