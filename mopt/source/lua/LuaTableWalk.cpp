#include <lua/LuaTableWalk.h>

namespace lua
{

lang::String LuaTableEntry::keyString() const
{
	const int type = lua_type(m_lua, m_key);
	if (type == LUA_TSTRING)
		return lang::String(lua_tostring(m_lua, m_key));
	if (type != LUA_TNUMBER)
		return lang::String();
	// Converted as a copy: the walk's next step needs the key as the number it is.
	lua_pushvalue(m_lua, m_key);
	const lang::String text(lua_tostring(m_lua, -1));
	lua_pop(m_lua, 1);
	return text;
}

lang::String LuaTableEntry::valueString() const
{
	const char* text = lua_tostring(m_lua, m_key + 1);
	return text ? lang::String(text) : lang::String();
}

} // lua
