#include <levels/LevelWriter.h>
#include <files/SaveFileNames.h>
#include <io/AppDataOutputStream.h>
#include <io/ByteArrayOutputStream.h>
#include <lua/LuaStackTable.h>
#include <lua/LuaState.h>
#include <lua/LuaTableWalk.h>

namespace
{

enum Kind
{
	KIND_TABLE,
	KIND_STRING,
	KIND_NUMBER,
	KIND_BOOLEAN,
};

/** The level keys taken over from the objects table, each when it holds a value of its kind. */
const struct
{
	const char* key;
	Kind kind;
} s_levelKeys[] = {
	{"trainCarts", KIND_TABLE},
	{"theme", KIND_STRING},
	{"flyerCameraData", KIND_TABLE},
	{"castleCameraData", KIND_TABLE},
	{"physicsToWorld", KIND_NUMBER},
	{"joints", KIND_TABLE},
	{"counts", KIND_TABLE},
	{"doNotWaitForMovingObjects", KIND_BOOLEAN},
	{"themeSprites", KIND_TABLE},
	{"particlesBG", KIND_TABLE},
};

/** to[key] = from[key] when it is a string or a number, as a string of all its bytes. */
void copyString(const lua::LuaTable& from, lua::LuaTable& to, const char* key)
{
	lua_State* lua = from.state()->lua();
	lua::LuaStackRestore restore(lua);
	lua::LuaStackTable(lua, to).copyString(lua::LuaStackTable(lua, from), key);
}

/** The world record of one object entry: where the object is and what it is made from. */
lua::LuaTable worldRecordOf(const lua::LuaTable& entry)
{
	lua::LuaTable record(entry.state());
	record.setNumber("angle", entry.getNumber("angle"));
	record.setNumber("x", entry.getNumber("x"));
	record.setNumber("y", entry.getNumber("y"));
	record.setString("name", "");
	record.setString("definition", "");
	copyString(entry, record, "name");
	copyString(entry, record, "definition");
	if (entry.isNumber("startNumber"))
		record.setNumber("startNumber", entry.getNumber("startNumber"));
	if (entry.isBoolean("respawn"))
		record.setBoolean("respawn", entry.getBoolean("respawn"));
	return record;
}

/** The world records of objects.world by object name; entries that are no tables are skipped. */
lua::LuaTable worldOf(const lua::LuaTable& objects)
{
	lua::LuaState* state = objects.state();
	lua::LuaTable world(state);
	if (!objects.isTable("world"))
		return world;
	lua::walkTable(objects.getTable("world"), [&](const lua::LuaTableEntry& entry) {
		if (entry.valueType() != lua::LuaState::TABLE)
			return;
		// Only object names are keys of the world.
		state->checkType(entry.keyIndex(), lua::LuaState::STRING);
		const lua::LuaTable record = worldRecordOf(entry.valueTable());
		lua::LuaStackTable(state->lua(), world).setTable(entry.key(), lua::LuaStackTable(state->lua(), record));
	});
	return world;
}

} // namespace

lua::LuaTable LevelWriter::levelOf(const lua::LuaTable& objects)
{
	lua::LuaTable level(objects.state());
	for (const auto& entry : s_levelKeys)
	{
		switch (entry.kind)
		{
		case KIND_TABLE:
			if (objects.isTable(entry.key))
				level.setTable(entry.key, objects.getTable(entry.key));
			break;
		case KIND_STRING: copyString(objects, level, entry.key); break;
		case KIND_NUMBER:
			if (objects.isNumber(entry.key))
				level.setNumber(entry.key, objects.getNumber(entry.key));
			break;
		case KIND_BOOLEAN:
			if (objects.isBoolean(entry.key))
				level.setBoolean(entry.key, objects.getBoolean(entry.key));
			break;
		}
	}
	level.setTable("world", worldOf(objects));
	return level;
}

void LevelWriter::write(const lua::LuaTable& level, const lang::String& fileName)
{
	SaveFileNames::requireInsideAppData(fileName, lang::String("the level ") + fileName);
	io::ByteArrayOutputStream text;
	level.write(&text, 0, false);
	io::AppDataOutputStream out(fileName);
	out.write(text.array().begin(), text.array().size());
	out.close();
}
