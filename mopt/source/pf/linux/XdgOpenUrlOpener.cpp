#include <pf/linux/ChildProcess.h>
#include <pf/linux/XdgOpenUrlOpener.h>

namespace pf
{

bool XdgOpenUrlOpener::open(const lang::String& url)
{
	const pid_t pid = ChildProcess::spawn(m_program, {std::string(url.c_str(), size_t(url.length()))});
	if (pid < 0)
		return false;
	// The opener hands the URL to the desktop and exits; only its start is reported.
	ChildProcess::watch(pid, nullptr);
	return true;
}

} // pf
