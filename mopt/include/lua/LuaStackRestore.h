#ifndef LUA_LUASTACKRESTORE_H
#define LUA_LUASTACKRESTORE_H

#include <lua.h>

namespace lua
{

class LuaState;

/**
 * Scope guard: remembers the script stack's top and sets it back on exit, also when an exception
 * passes. A saved top above the current one is filled with nils.
 */
class LuaStackRestore
{
public:
	explicit LuaStackRestore(lua_State* lua) : m_lua(lua), m_top(lua_gettop(lua)) {}
	explicit LuaStackRestore(LuaState* state);
	/** Sets the top back to the one given, known to the caller (a loop that pushes the same each round). */
	LuaStackRestore(lua_State* lua, int top) : m_lua(lua), m_top(top) {}
	~LuaStackRestore() { lua_settop(m_lua, m_top); }

private:
	lua_State* m_lua;
	int m_top;

	LuaStackRestore(const LuaStackRestore&) = delete;
	LuaStackRestore& operator=(const LuaStackRestore&) = delete;
};

} // lua

#endif
