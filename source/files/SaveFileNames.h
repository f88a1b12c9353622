#ifndef SAVEFILENAMES_H
#define SAVEFILENAMES_H

#include <lang/String.h>

/**
 * The names under which scripts save files into a folder of the game (the application-data
 * folder, the data folder): a name with a step that climbs to the folder above is refused, so
 * that no save lands outside its folder.
 */
class SaveFileNames
{
public:
	/** Whether a step of the name, between separators ('/' or '\\'), is "..". */
	static bool climbsOut(const lang::String& name);

	/**
	 * Raises lang::Exception "Cannot save {0} outside the {1}" (shownAs, folder) when the name
	 * climbs out; does nothing otherwise.
	 */
	static void requireInside(const lang::String& name, const lang::String& shownAs, const char* folder);
};

#endif
