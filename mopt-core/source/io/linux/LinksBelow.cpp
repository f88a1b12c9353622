/*
 * Walks name component by component below folder and reports whether one that exists is a symbolic
 * link; folder itself is not tested.
 */
#include <io/LinksBelow.h>
#include <cstring>
#include <string>
#include <sys/stat.h>

namespace io
{

bool passesThroughLink(const lang::String& folder, const lang::String& name)
{
	std::string path = folder.c_str();
	if (!path.empty() && path.back() != '/')
		path += '/';
	for (const char* text = name.c_str();;)
	{
		const char* slash = strchr(text, '/');
		const size_t length = slash != nullptr ? size_t(slash - text) : strlen(text);
		// Empty steps are not tested: "a//b" below "r" checks "r/a" and then "r/a//b".
		if (length > 0)
		{
			path.append(text, length);
			struct stat status;
			if (lstat(path.c_str(), &status) != 0)
				return false; // what is missing is made or written as it is
			if (S_ISLNK(status.st_mode))
				return true;
		}
		if (slash == nullptr)
			return false;
		path += '/';
		text = slash + 1;
	}
}

} // io
