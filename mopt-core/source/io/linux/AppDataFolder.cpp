#include <io/AppDataFolder.h>
#include <io/PathName.h>
#include <cstdlib>
#include <pwd.h>
#include <unistd.h>

namespace io
{

lang::String userAppDataFolder(const lang::String& appName)
{
	// The XDG base-directory rule: $XDG_DATA_HOME when it is an absolute path, else ~/.local/share.
	lang::String base;
	const char* xdg = getenv("XDG_DATA_HOME");
	if (xdg != nullptr && xdg[0] == '/')
	{
		base = xdg;
	}
	else
	{
		const char* home = getenv("HOME");
		if (home == nullptr || home[0] == 0)
		{
			const passwd* pw = getpwuid(getuid());
			home = pw != nullptr ? pw->pw_dir : "";
		}
		base = pathInFolder(home, ".local/share");
	}
	// The user's folders are taken as they are named: "a..b" in one is no step up.
	return pathInFolder(base, appName + "/");
}

} // io
