/*
 * Gives native code a handle to a Lua table, kept alive by a reference in the interpreter's
 * registry. Accessors push the table, read or write it raw, so no metamethod runs, and leave their
 * stack values to LuaStackRestore. Copies of a handle share the table but each own a reference. An
 * empty handle has no state and a reference of -1; it may be copied, assigned and destroyed, but
 * the accessors need a full one.
 */
#include <lua/LuaTable.h>
#include <lua/LuaState.h>
#include <io/InputStream.h>
#include <lang/Format.h>
#include <lauxlib.h>

namespace lua
{

namespace
{

/** Pushes the table of a full handle. */
inline void pushSelf(lua_State* lua, int ref) { lua_rawgeti(lua, LUA_REGISTRYINDEX, ref); }

/** The raw value of the table on top at a string key, pushed above it. */
inline void rawGet(lua_State* lua, const char* key)
{
	lua_pushstring(lua, key);
	// Replaces the key with its value, nil if absent; the table stays right below.
	lua_rawget(lua, -2);
}

lang::String toLangString(lua_State* lua, int index)
{
	// A number is converted in place, but only in this stack slot; the table keeps its number.
	// Values that are neither string nor number give null and so an empty String.
	const char* s = lua_tostring(lua, index);
	return s ? lang::String(s) : lang::String();
}

} // namespace

LuaTable::LuaTable() : m_state(nullptr), m_ref(-1) {}

LuaTable::LuaTable(LuaState* state) : m_state(nullptr), m_ref(-1)
{
	if (state)
	{
		lua_State* lua = state->lua();
		lua_createtable(lua, 0, 0);
		// Pops the new table and anchors it, so the collector spares it until the reference is
		// released.
		m_ref = luaL_ref(lua, LUA_REGISTRYINDEX);
		m_state = state;
	}
}

// The members are made empty first because the assignment releases whatever reference it finds in
// them.
LuaTable::LuaTable(const LuaTable& other) : lang::Object(other), m_state(nullptr), m_ref(-1) { *this = other; }

LuaTable::~LuaTable()
{
	// A full handle must be destroyed while its interpreter still exists.
	if (m_ref >= 0)
		luaL_unref(m_state->lua(), LUA_REGISTRYINDEX, m_ref);
}

LuaTable& LuaTable::operator=(const LuaTable& other)
{
	// The new reference is taken before the old one is released, so self-assignment never leaves
	// the table unanchored.
	LuaState* oldState = m_state;
	int oldRef = m_ref;
	if (other.m_ref >= 0)
	{
		lua_State* lua = other.m_state->lua();
		pushSelf(lua, other.m_ref);
		m_ref = luaL_ref(lua, LUA_REGISTRYINDEX);
		m_state = other.m_state;
	}
	else
	{
		m_state = nullptr;
		m_ref = -1;
	}
	// The old reference belongs to the old state, which may differ from the new one.
	if (oldRef >= 0)
		luaL_unref(oldState->lua(), LUA_REGISTRYINDEX, oldRef);
	return *this;
}

bool LuaTable::isBoolean(const char* key) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	// Tests the exact type; a missing key is nil and gives false.
	return lua_type(lua, -1) == LUA_TBOOLEAN;
}

bool LuaTable::isTable(int index) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_rawgeti(lua, -1, index);
	return lua_type(lua, -1) == LUA_TTABLE;
}

bool LuaTable::isTable(const lang::String& key) const { return isTable(key.c_str()); }

bool LuaTable::isTable(const char* key) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	return lua_type(lua, -1) == LUA_TTABLE;
}

bool LuaTable::isNumber(int index) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_rawgeti(lua, -1, index);
	// Also true for a string that converts to a number, such as "12"; getNumber accepts the same
	// values.
	return lua_isnumber(lua, -1) != 0;
}

bool LuaTable::isNumber(const lang::String& key) const { return isNumber(key.c_str()); }

bool LuaTable::isNumber(const char* key) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	return lua_isnumber(lua, -1) != 0;
}

bool LuaTable::isString(const char* key) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	// True for numbers as well, since they convert to strings.
	return lua_isstring(lua, -1) != 0;
}

bool LuaTable::getBoolean(const char* key) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	// Lua truth: nil and false give false, anything else true, even the number 0.
	return lua_toboolean(lua, -1) != 0;
}

float LuaTable::getNumber(int index) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_rawgeti(lua, -1, index);
	// A missing or unconvertible value gives 0; isNumber tells that apart from a stored 0.
	return lua_tonumber(lua, -1);
}

float LuaTable::getNumber(const char* key) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	return lua_tonumber(lua, -1);
}

float LuaTable::getNumber(const lang::String& key) const { return getNumber(key.c_str()); }

lang::String LuaTable::getString(int index) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_rawgeti(lua, -1, index);
	return toLangString(lua, -1);
}

lang::String LuaTable::getString(const char* key) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	return toLangString(lua, -1);
}

LuaTable LuaTable::getTable(int index) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_rawgeti(lua, -1, index);
	int t = lua_type(lua, -1);
	if (t != LUA_TTABLE)
		throwNotATable(index, t);
	// Takes the value off the stack into a new reference. The result is the same table, not a
	// copy, so writes through it show here too.
	return LuaTable(m_state, luaL_ref(lua, LUA_REGISTRYINDEX));
}

LuaTable LuaTable::getTable(const lang::String& key) const { return getTable(key.c_str()); }

LuaTable LuaTable::getTable(const char* key) const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	int t = lua_type(lua, -1);
	// A missing key ends here as well, reported as type NIL.
	if (t != LUA_TTABLE)
		throwNotATable(key, t);
	return LuaTable(m_state, luaL_ref(lua, LUA_REGISTRYINDEX));
}

void LuaTable::setBoolean(const char* key, bool value)
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_pushstring(lua, key);
	lua_pushboolean(lua, value ? 1 : 0);
	// The table lies at -3, below key and value; the raw write bypasses any __newindex.
	lua_rawset(lua, -3);
}

void LuaTable::setBoolean(const lang::String& key, bool value) { setBoolean(key.c_str(), value); }

void LuaTable::setNumber(const char* key, float value)
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_pushstring(lua, key);
	lua_pushnumber(lua, value);
	lua_rawset(lua, -3);
}

void LuaTable::setNumber(int index, float value)
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_pushnumber(lua, value);
	// The index is an argument and not on the stack, so the table is at -2 here.
	lua_rawseti(lua, -2, index);
}

void LuaTable::setString(const char* key, const char* value)
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_pushstring(lua, key);
	// A null value is pushed as nil, which removes the key.
	LuaState::pushString(lua, value);
	lua_rawset(lua, -3);
}

void LuaTable::setString(const char* key, const lang::String& value) { setString(key, value.c_str()); }

void LuaTable::setString(int index, const lang::String& value)
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	LuaState::pushString(lua, value);
	lua_rawseti(lua, -2, index);
}

void LuaTable::setTable(const char* key, const LuaTable& value) { setTable(key, &value); }

void LuaTable::setTable(const lang::String& key, const LuaTable& value) { setTable(key.c_str(), &value); }

void LuaTable::setTable(int index, const LuaTable& value)
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	// An empty handle pushes nil, so storing one erases the entry.
	LuaState::pushTable(lua, &value);
	lua_rawseti(lua, -2, index);
}

// The other string-key forms and remove end here; a null or empty value deletes the key.
void LuaTable::setTable(const char* key, const LuaTable* value)
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	lua_pushstring(lua, key);
	LuaState::pushTable(lua, value);
	lua_rawset(lua, -3);
}

void LuaTable::remove(const lang::String& key) { setTable(key.c_str(), static_cast<const LuaTable*>(nullptr)); }

int LuaTable::size() const
{
	lua_State* lua = m_state->lua();
	LuaStackRestore restore(lua);
	pushSelf(lua, m_ref);
	int count = 0;
	lua_pushnil(lua);
	// lua_next takes the previous key and pushes the next key and value. Only the value is popped,
	// as the key drives the next step. Every key counts, not just the array part: {10, 20, x = 1}
	// gives 3.
	while (lua_next(lua, -2))
	{
		++count;
		lua_pop(lua, 1);
	}
	return count;
}

void LuaTable::pushMember(const char* key) const
{
	lua_State* lua = m_state->lua();
	pushSelf(lua, m_ref);
	rawGet(lua, key);
	// Drops the table from under the value. There is no LuaStackRestore here on purpose: the value
	// stays on the stack and the caller must pop it.
	lua_remove(lua, -2);
}

void LuaTable::throwNotATable(const lang::Formattable& key, int type)
{
	lang::throwError(LuaException(lang::Format("Tried to get value {0} from table, but type was {1} instead of {2}",
		key, LuaState::toString(LuaState::Type(type)), "TABLE")));
}

void LuaTable::read(io::InputStream* in, const LuaBudget* budget)
{
	// The chunk runs with this table as its environment, so globals it assigns become members
	// here. Precompiled chunks are refused, and a null budget means a run without limits.
	m_state->compile(in, in->available(), in->toString(), this, false, budget);
}

} // lua
