#ifndef LEVELLOADER_H
#define LEVELLOADER_H

#include <lua/LuaTable.h>
#include <lang/Array.h>
#include <lang/String.h>

namespace lua
{
class LuaState;
}

/** One script data file that level loading reads afresh before each level. */
struct LevelDataFile
{
	/** The debug-log line written before the file is read. */
	const char* progress;
	/** The file's name, appended to the script folder. */
	const char* name;
	/** Where its table goes, as GameLua::loadLuaFile takes it. */
	const char* table;
	bool intoBlockTable;
	bool mergeBlocks;
};

/** The files of a level: the shared script data files and the shipped level file itself. */
class LevelLoader
{
public:
	/**
	 * The data files in loading order: materials and damage factors, the block files (a later
	 * one replaces an earlier one's definition of the same name), themes, groups and particles.
	 */
	static const LevelDataFile* dataFiles();
	static int dataFileCount();

	/** The block description "Ground" that every level's block table starts with. */
	static lua::LuaTable groundBlock(lua::LuaState* state);

	/**
	 * The level table of the shipped level file at path (enciphered with key, a 7z archive whose
	 * entry 0 is the level's Lua text, run with the new table as its only environment). The
	 * table's "filename" must be a string equal to path's file name with its extension and
	 * without folders. Raises a lang::Exception on any failure.
	 */
	static lua::LuaTable readLevel(
		lua::LuaState* state, const lang::String& path, const lang::Array<unsigned char>& key);
};

#endif
