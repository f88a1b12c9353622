#ifndef LUA_LUATABLEWALK_H
#define LUA_LUATABLEWALK_H

#include <lua/LuaStackTable.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <lang/String.h>
#include <lua.h>
#include <type_traits>

namespace lua
{

/**
 * One entry of a walk over a script table (lua::walkTable): its key and its value, on the script
 * stack while the walk's body runs. Reading the key never changes it (a number key is converted
 * as a copy), so the walk goes on where it was.
 */
class LuaTableEntry
{
public:
	LuaTableEntry(LuaState* state, int keyIndex) : m_state(state), m_lua(state->lua()), m_key(keyIndex) {}

	LuaState* state() const { return m_state; }
	int keyIndex() const { return m_key; }
	int valueIndex() const { return m_key + 1; }

	LuaState::Type keyType() const { return LuaState::Type(lua_type(m_lua, m_key)); }
	LuaState::Type valueType() const { return LuaState::Type(lua_type(m_lua, m_key + 1)); }

	/** The key, to set the same key in another stack table. */
	LuaStackKey key() const { return LuaStackKey::at(m_lua, m_key); }

	/** A string key up to its first zero byte, a number key's text ("%.6g"); empty for other keys. */
	lang::String keyString() const;
	/** A number key (or a numeric string's value); 0 for other keys. */
	float keyNumber() const { return float(lua_tonumber(m_lua, m_key)); }

	/** The value as lua::LuaTable's getters read it: a string up to its first zero byte or a number's text; empty otherwise. */
	lang::String valueString() const;
	/** The number, or a numeric string's value; 0 otherwise. */
	float valueNumber() const { return float(lua_tonumber(m_lua, m_key + 1)); }
	/** The value's script truth (only nil and false are false). */
	bool valueBoolean() const { return lua_toboolean(m_lua, m_key + 1) != 0; }
	/** A new handle on the value's table; the bridge's type error (LuaState::toTable) for another value. */
	LuaTable valueTable() const { return m_state->toTable(m_key + 1); }
	/** The value's table where it stands on the stack (no table for another value), for many reads. */
	LuaStackTable valueStackTable() const { return LuaStackTable::at(m_lua, m_key + 1); }

private:
	LuaState* m_state;
	lua_State* m_lua;
	int m_key;
};

/**
 * Calls body(entry) with a lua::LuaTableEntry for each entry of the table, raw, in the
 * interpreter's order. body answers void, or bool: false ends the walk. The body may read and
 * set the table's fields that exist, and may call scripts that do the same; a key added during
 * the walk leaves its order undefined (as in Lua's own next). Whatever the body leaves on the
 * stack is dropped after it, and the stack is as it was when the walk ends, also when body throws.
 */
template <class Body>
void walkTable(const LuaTable& table, Body&& body)
{
	LuaState* state = table.state();
	lua_State* lua = state->lua();
	LuaStackRestore restore(lua);
	LuaState::pushTable(lua, &table);
	const int at = lua_gettop(lua);
	lua_pushnil(lua);
	while (lua_next(lua, at) != 0)
	{
		const LuaTableEntry entry(state, at + 1);
		if constexpr (std::is_same_v<decltype(body(entry)), bool>)
		{
			if (!body(entry))
				return;
		}
		else
		{
			body(entry);
		}
		lua_settop(lua, at + 1);
	}
}

} // lua

#endif
