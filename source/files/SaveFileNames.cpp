#include <files/SaveFileNames.h>
#include <io/AppDataOutputStream.h>
#include <io/LinksBelow.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cstring>

bool SaveFileNames::isInside(const lang::String& folder, const lang::String& path)
{
	const char* root = folder.c_str();
	const size_t rootLength = strlen(root);
	const char* rest = path.c_str();
	if (strncmp(rest, root, rootLength) != 0)
		return false;
	rest += rootLength;
	if (rootLength > 0 && root[rootLength - 1] != '/')
	{
		if (*rest != '/')
			return false; // "/data/levels2" is not inside "/data/levels"
		++rest;
	}
	else if (rootLength == 0 && *rest == '/')
		return false; // an absolute path is not inside the current folder

	// The resolver leaves some ".." steps (a trailing one, one at the start): the system climbs
	// them. A path with one, or with nothing but "." steps, is not inside.
	bool namesSomething = false;
	const char* step = rest;
	for (const char* p = rest;; ++p)
	{
		if (*p != '/' && *p != 0)
			continue;
		const size_t length = size_t(p - step);
		if (length == 2 && step[0] == '.' && step[1] == '.')
			return false;
		if (length > 0 && !(length == 1 && step[0] == '.'))
			namesSomething = true;
		if (*p == 0)
			return namesSomething;
		step = p + 1;
	}
}

lang::String SaveFileNames::requireInside(
	const lang::String& folder, const lang::String& path, const lang::String& shownAs, const char* folderName)
{
	lang::String below;
	if (isInside(folder, path))
	{
		// The path begins with the folder (and a separator after it, when the folder has none).
		const int start = folder.length() + (folder.length() > 0 && folder[folder.length() - 1] != '/' ? 1 : 0);
		below.assign(path, start);
	}
	// A link below the folder may lead anywhere: the writers never follow one, and the name is
	// refused as one that leads out.
	if (below.length() == 0 || io::passesThroughLink(folder, below))
		lang::throwError(lang::Exception(lang::Format("Cannot save {0} outside the {1}", shownAs, folderName)));
	return below;
}

void SaveFileNames::requireInsideAppData(const lang::String& name, const lang::String& shownAs)
{
	requireInside(
		io::AppDataOutputStream::pathOf(""), io::AppDataOutputStream::pathOf(name), shownAs, "application-data folder");
}
