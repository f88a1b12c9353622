#ifndef SAVEFILENAMES_H
#define SAVEFILENAMES_H

#include <lang/String.h>

/**
 * The names under which scripts save files into a folder of the game (the application-data
 * folder, the data folder): a name is judged by the path its writer resolves it to, and one
 * whose path is not inside the folder is refused, so that no save lands outside its folder. So
 * is a name that passes through a symbolic link below the folder (one of its folders, or the
 * name itself, however near the link points): the writers never follow one. The folder itself
 * may be a link.
 */
class SaveFileNames
{
public:
	/**
	 * Whether path lies below folder, both as the writer formed them (io::pathInFolder: the
	 * folder as it is named, '/' separators, the name's steps resolved): path begins with the
	 * folder, and what follows names something in it with no ".." step left, which the system
	 * would climb.
	 */
	static bool isInside(const lang::String& folder, const lang::String& path);

	/**
	 * Raises lang::Exception "Cannot save {0} outside the {1}" (shownAs, folderName) when path is
	 * not inside folder, or when a folder of it below folder, or the path itself, is a symbolic
	 * link now. Otherwise answers the part of path below folder.
	 */
	static lang::String requireInside(
		const lang::String& folder, const lang::String& path, const lang::String& shownAs, const char* folderName);

	/** requireInside for a name that io::AppDataOutputStream writes under its root. */
	static void requireInsideAppData(const lang::String& name, const lang::String& shownAs);
};

#endif
