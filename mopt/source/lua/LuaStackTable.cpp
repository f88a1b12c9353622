/*
 * Matches the Lua string on top against native text by length and bytes; numbers are refused,
 * never converted.
 */
#include <lua/LuaStackTable.h>
#include <cstring>

namespace lua
{

bool LuaStackTable::stringOnTopEquals(lua_State* lua, const lang::String& text)
{
	if (lua_type(lua, -1) != LUA_TSTRING)
		return false;
	size_t length = 0;
	const char* bytes = lua_tolstring(lua, -1, &length);
	return length == size_t(text.length()) && std::memcmp(bytes, text.c_str(), length) == 0;
}

} // lua
