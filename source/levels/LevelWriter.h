#ifndef LEVELWRITER_H
#define LEVELWRITER_H

#include <lua/LuaTable.h>
#include <lang/String.h>

/** Level tables in the authored form: plain Lua text that reads back to the same table. */
class LevelWriter
{
public:
	/**
	 * The level table of the scripts' objects table: each level key that objects holds with its
	 * type ("theme" also as a number, written as its text; "physicsToWorld" also as a numeric
	 * string, written as a number), tables taken whole, and "world" rebuilt from objects.world
	 * with only the fields of a world record. A world entry whose value is a table must have a
	 * string key; any other raises the bridge's type error.
	 */
	static lua::LuaTable levelOf(const lua::LuaTable& objects);

	/**
	 * Writes the level as Lua text to the application-data file fileName. The text is made
	 * first and the file replaced only once all of it is written, so a table the writer cannot
	 * write or a failing file keeps the old file and raises the error. A name whose resolved path
	 * is not inside the application-data folder is refused.
	 */
	static void write(const lua::LuaTable& level, const lang::String& fileName);
};

#endif
