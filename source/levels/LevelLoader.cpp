/*
 * Supplies what a level is built from: the ordered list of script data files, a starting block
 * description and the table read from one level file. Callers walk the list through dataFiles and
 * dataFileCount. readLevel has openShippedText decipher and unpack the file, runs the text into a
 * new table and returns that table only when its "filename" entry matches the path.
 */
#include <levels/LevelLoader.h>
#include <files/ShippedFile.h>
#include <io/PathName.h>
#include <lua/LuaStackTable.h>
#include <lua/LuaState.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace
{

// Each row gives progress, name, table, intoBlockTable and mergeBlocks, in that order. The rows
// with mergeBlocks set are those that share "blockTable"; each of the others names a table of its
// own.
const LevelDataFile s_dataFiles[] = {
	{"Loading materials...\n", "/materials.lua", "materials", true, false},
	{"Loading damageFactors...\n", "/damagefactors.lua", "damageFactors", true, false},
	{"Loading creatures...\n", "/creatures.lua", "blockTable", true, true},
	{"Loading levelgoals...\n", "/levelgoals.lua", "blockTable", true, true},
	{"Loading scoreobjects...\n", "/scoreobjects.lua", "blockTable", true, true},
	{"Loading flyers...\n", "/flyers.lua", "blockTable", true, true},
	{"Loading hazard blocks...\n", "/blocks_hazard.lua", "blockTable", true, true},
	{"Loading wood blocks...\n", "/blocks_wood.lua", "blockTable", true, true},
	{"Loading steel blocks...\n", "/blocks_stone.lua", "blockTable", true, true},
	{"Loading glass blocks...\n", "/blocks_glass.lua", "blockTable", true, true},
	{"Loading misc blocks...\n", "/blocks_misc.lua", "blockTable", true, true},
	{"Loading static blocks...\n", "/blocks_static.lua", "blockTable", true, true},
	{"Loading static fragile blocks...\n", "/blocks_staticfragile.lua", "blockTable", true, true},
	{"Loading decoration blocks...\n", "/blocks_decorations.lua", "blockTable", true, true},
	{"Loading themes...\n", "/themes.lua", "themes", true, false},
	{"Loading groups...\n", "/groups.lua", "groups", true, false},
	{"Loading particles...\n", "/particles.lua", "particleTable", false, false},
};

/** Whether the table's "filename" is a string of exactly these bytes. */
bool namesFile(lua::LuaState* state, const lua::LuaTable& level, const lang::String& fileName)
{
	// Constructed before the stack table and destroyed after it, so the restore comes once the
	// comparison is done.
	lua::LuaStackRestore restore(state);
	return lua::LuaStackTable(state->lua(), level).equals("filename", fileName);
}

} // namespace

const LevelDataFile* LevelLoader::dataFiles() { return s_dataFiles; }

// Counted from the array itself, so adding or removing a row needs no change here.
int LevelLoader::dataFileCount() { return int(sizeof(s_dataFiles) / sizeof(s_dataFiles[0])); }

lua::LuaTable LevelLoader::groundBlock(lua::LuaState* state)
{
	lua::LuaTable ground(state);
	ground.setString("type", "box");
	// Empty strings rather than absent keys: a script that reads these fields gets a string, not
	// nil.
	ground.setString("sprite", "");
	ground.setString("texture", "");
	ground.setString("theme", "");
	ground.setString("material", "immovable");
	return ground;
}

lua::LuaTable LevelLoader::readLevel(
	lua::LuaState* state, const lang::String& path, const lang::Array<unsigned char>& key)
{
	// For a path ending in "pack1/Level3.lua" the level must hold "Level3.lua"; a difference in
	// case or a missing extension does not match.
	const lang::String fileName = io::PathName(path).filename();
	lua::LuaTable level(state);
	{
		// The inner block frees the unpacked text as soon as it has run, before the name is
		// checked.
		ShippedText text = openShippedText(path, key);
		level.read(text.entry.get());
	}
	// A level names its own file, so a file renamed or moved to another folder is refused.
	if (!namesFile(state, level, fileName))
		lang::throwError(lang::Exception(lang::Format("Level file {0} does not name itself", path)));
	return level;
}
