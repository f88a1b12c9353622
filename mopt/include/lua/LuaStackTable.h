#ifndef LUA_LUASTACKTABLE_H
#define LUA_LUASTACKTABLE_H

#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <lang/String.h>
#include <lua.h>

namespace lua
{

/**
 * A key value on the script stack: a string pushed once for a field that a loop sets on many
 * tables, or a value already there (a walked table's key).
 */
class LuaStackKey
{
public:
	/** Pushes the key. */
	LuaStackKey(lua_State* lua, const char* key)
	{
		lua_pushstring(lua, key);
		m_index = lua_gettop(lua);
	}

	/** The value at the stack index (made absolute). */
	static LuaStackKey at(lua_State* lua, int index)
	{
		return LuaStackKey(index > 0 ? index : lua_gettop(lua) + 1 + index);
	}

	int index() const { return m_index; }

private:
	int m_index = 0;

	explicit LuaStackKey(int index) : m_index(index) {}
};

/**
 * A script table on the script stack, read and written raw (metatables are ignored). Code that
 * reaches many fields in a short time (the contacts of a physics step, the frame's pass over the
 * objects) uses it instead of lua::LuaTable, whose every handle costs a registry reference. The
 * operations are lua::LuaTable's, with its names, and answer as they do, errors included: a missing
 * number is 0, a missing string empty, and getTable of another value raises the bridge's type error.
 *
 * A stack table lives in a stack slot: it is valid while the stack below it stands, so the code
 * that makes stack tables keeps a lua::LuaStackRestore around their use, and room on the stack
 * (reserve) for what it pushes: each table found is a slot. Keys are C strings, lang::Strings (up
 * to their first zero byte) or lua::LuaStackKeys. Every operation but valid() needs a table.
 */
class LuaStackTable
{
public:
	/** No table. */
	LuaStackTable() = default;

	/** Pushes the handle's table; no table for an empty handle (a nil is pushed then). */
	LuaStackTable(lua_State* lua, const LuaTable& table) : m_lua(lua)
	{
		LuaState::pushTable(lua, &table);
		// A full handle always holds a table.
		if (table.reference() >= 0)
			m_index = lua_gettop(lua);
	}

	/** The table at the stack index (made absolute), or no table when the value there is none. */
	static LuaStackTable at(lua_State* lua, int index)
	{
		const int absolute = index > 0 ? index : lua_gettop(lua) + 1 + index;
		return lua_type(lua, absolute) == LUA_TTABLE ? LuaStackTable(lua, absolute) : LuaStackTable();
	}

	/** Makes room on the stack for slots more values (tables, keys and the values read). */
	static void reserve(lua_State* lua, int slots) { lua_checkstack(lua, slots); }

	bool valid() const { return m_index != 0; }
	/** The table's stack index (0 for no table). */
	int index() const { return m_index; }
	lua_State* lua() const { return m_lua; }

	/** The field's table, pushed; no table (and nothing left pushed) when the field holds another value. */
	template <class Key>
	LuaStackTable findTable(const Key& key) const
	{
		if (push(key) != LUA_TTABLE)
		{
			lua_pop(m_lua, 1);
			return LuaStackTable();
		}
		return LuaStackTable(m_lua, lua_gettop(m_lua));
	}

	/** The field's table, pushed; the bridge's type error when the field holds another value. */
	LuaStackTable getTable(const char* key) const { return getTable(key, lang::String(key)); }
	LuaStackTable getTable(const lang::String& key) const { return getTable(key, key); }

	template <class Key>
	bool isTable(const Key& key) const
	{
		return typeOf(key) == LUA_TTABLE;
	}

	/** A number, or a string that converts to one. */
	template <class Key>
	bool isNumber(const Key& key) const
	{
		return popped(key, [this] { return lua_isnumber(m_lua, -1) != 0; });
	}

	/** The number (a numeric string converts); 0 for anything else. */
	template <class Key>
	float getNumber(const Key& key) const
	{
		return popped(key, [this] { return float(lua_tonumber(m_lua, -1)); });
	}

	/** A string or a number. */
	template <class Key>
	bool isString(const Key& key) const
	{
		return popped(key, [this] { return lua_isstring(m_lua, -1) != 0; });
	}

	/** The string up to its first zero byte, or a number's text ("%.6g"); empty otherwise. */
	template <class Key>
	lang::String getString(const Key& key) const
	{
		return popped(key, [this] {
			const char* text = lua_isstring(m_lua, -1) ? lua_tostring(m_lua, -1) : "";
			return lang::String(text);
		});
	}

	/** Whether the field is a string (not a number) of exactly text's bytes. */
	template <class Key>
	bool equals(const Key& key, const lang::String& text) const
	{
		return popped(key, [this, &text] { return stringOnTopEquals(m_lua, text); });
	}

	/** Whether the field is a boolean. */
	template <class Key>
	bool isBoolean(const Key& key) const
	{
		return typeOf(key) == LUA_TBOOLEAN;
	}

	/** The field's script truth (only nil and false are false). */
	template <class Key>
	bool getBoolean(const Key& key) const
	{
		return popped(key, [this] { return lua_toboolean(m_lua, -1) != 0; });
	}

	/** Whether the field is exactly true (a boolean). */
	template <class Key>
	bool isTrue(const Key& key) const
	{
		return popped(key, [this] { return lua_type(m_lua, -1) == LUA_TBOOLEAN && lua_toboolean(m_lua, -1); });
	}

	template <class Key>
	void setNumber(const Key& key, float value)
	{
		pushKey(key);
		lua_pushnumber(m_lua, value);
		lua_rawset(m_lua, m_index);
	}

	template <class Key>
	void setBoolean(const Key& key, bool value)
	{
		pushKey(key);
		lua_pushboolean(m_lua, value ? 1 : 0);
		lua_rawset(m_lua, m_index);
	}

	/** Stores value's table (both then share it); no table stores nil, removing the key. */
	template <class Key>
	void setTable(const Key& key, const LuaStackTable& value)
	{
		pushKey(key);
		if (value.valid())
			lua_pushvalue(m_lua, value.m_index);
		else
			lua_pushnil(m_lua);
		lua_rawset(m_lua, m_index);
	}

	/**
	 * Copies from[key] here as text with all its bytes when it is a string or a number (a number
	 * becomes its "%.6g" text); leaves this table as it is otherwise. Answers whether it copied.
	 */
	template <class Key>
	bool copyString(const LuaStackTable& from, const Key& key)
	{
		const int top = lua_gettop(m_lua);
		pushKey(key);
		from.push(key);
		const bool copied = lua_isstring(m_lua, -1) != 0;
		if (copied)
		{
			lua_tostring(m_lua, -1); // a number becomes its text in place
			lua_rawset(m_lua, m_index);
		}
		lua_settop(m_lua, top);
		return copied;
	}

private:
	lua_State* m_lua = nullptr;
	int m_index = 0;

	LuaStackTable(lua_State* lua, int index) : m_lua(lua), m_index(index) {}

	void pushKey(const char* key) const { lua_pushstring(m_lua, key); }
	void pushKey(const lang::String& key) const { LuaState::pushString(m_lua, key); }
	void pushKey(const LuaStackKey& key) const { lua_pushvalue(m_lua, key.index()); }

	/** Pushes the field's value; answers its type. */
	template <class Key>
	int push(const Key& key) const
	{
		pushKey(key);
		lua_rawget(m_lua, m_index);
		return lua_type(m_lua, -1);
	}

	/** The field's type; nothing is left pushed. */
	template <class Key>
	int typeOf(const Key& key) const
	{
		const int type = push(key);
		lua_pop(m_lua, 1);
		return type;
	}

	/** read() of the field's value, which is popped again. */
	template <class Key, class Read>
	auto popped(const Key& key, Read read) const -> decltype(read())
	{
		push(key);
		auto value = read();
		lua_pop(m_lua, 1);
		return value;
	}

	template <class Key>
	LuaStackTable getTable(const Key& key, const lang::String& name) const
	{
		const int type = push(key);
		if (type != LUA_TTABLE)
			LuaTable::throwNotATable(name, type);
		return LuaStackTable(m_lua, lua_gettop(m_lua));
	}

	static bool stringOnTopEquals(lua_State* lua, const lang::String& text);
};

} // lua

#endif
