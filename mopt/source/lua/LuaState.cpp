#include <lua/LuaState.h>
#include "BoundedRun.h"
#include <lua/LuaBudget.h>
#include <lua/LuaBudgetException.h>
#include <lua/LuaFunctor.h>
#include <io/InputStream.h>
#include <lang/Format.h>
#include <lauxlib.h>
#include <lualib.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace lua
{

namespace
{

struct LibToOpen
{
	const char* name;
	lua_CFunction open;
};

// The debug library stays closed: scripts get no access to the interpreter's internals.
const LibToOpen libsToOpen[] = {
	{"", luaopen_base},
	{LUA_LOADLIBNAME, luaopen_package},
	{LUA_TABLIBNAME, luaopen_table},
	{LUA_IOLIBNAME, luaopen_io},
	{LUA_OSLIBNAME, luaopen_os},
	{LUA_STRLIBNAME, luaopen_string},
	{LUA_MATHLIBNAME, luaopen_math},
	{nullptr, nullptr},
};

// Registry keys (their addresses) of the state object, found from any thread of the
// interpreter, and of the text of the script error that carries a native exception.
char s_stateKey;
char s_pendingKey;

const char* const NO_CALL_STACK = " (call stack not available)";

/** Appends text to the zero-terminated buffer while it and the terminator fit in size bytes. */
void appendText(char* buffer, int size, const char* text)
{
	int len = int(std::strlen(buffer));
	while (*text && len + 1 < size)
		buffer[len++] = *text++;
	buffer[len] = 0;
}

/** The text of an error value: a string or a number as text, otherwise its kind. */
lang::String errorText(lua_State* lua, int index)
{
	int t = lua_type(lua, index);
	if (t == LUA_TSTRING || t == LUA_TNUMBER)
	{
		size_t len = 0;
		lua_pushvalue(lua, index); // convert a copy, not the value itself
		const char* s = lua_tolstring(lua, -1, &len);
		lang::String text;
		text.assign(s, unsigned(len));
		lua_pop(lua, 1);
		return text;
	}
	const char* kind = t == LUA_TNONE ? "nil" : lua_typename(lua, t);
	return lang::String("(error object is a ") + kind + " value)";
}

/** Reader record of compile. */
struct ChunkReader
{
	io::InputStream* in;
	int remaining;
	bool allowPrecompiled;
	bool first;
	bool refusedPrecompiled;
	std::exception_ptr error;
	char buffer[2048];
};

/** lua_settable(t, k, v) as the body of a protected call, so that metamethod errors are caught. */
int protectedSetTable(lua_State* lua)
{
	lua_settable(lua, 1);
	return 0;
}

} // namespace

LuaState::LuaState() : m_lua(nullptr), m_threadRef(-1)
{
	m_lua = luaL_newstate();
	if (!m_lua)
		lang::throwError(LuaException(lang::Format("Failed to initialized Lua interpreter")));
	lua_atpanic(m_lua, handleError);

	try
	{
		for (const LibToOpen* lib = libsToOpen; lib->open; ++lib)
		{
			lua_pushcfunction(m_lua, lib->open);
			lua_pushstring(m_lua, lib->name);
			call(1, 0);
		}

		lua_pushlightuserdata(m_lua, this);
		lua_pushcclosure(m_lua, handleError, 1);
		lua_setfield(m_lua, LUA_GLOBALSINDEX, "error");

		lua_pushlightuserdata(m_lua, m_lua);
		lua_pushlightuserdata(m_lua, this);
		lua_rawset(m_lua, LUA_REGISTRYINDEX);
		lua_pushlightuserdata(m_lua, &s_stateKey);
		lua_pushlightuserdata(m_lua, this);
		lua_rawset(m_lua, LUA_REGISTRYINDEX);

		m_globals = toTable(LUA_GLOBALSINDEX);
	}
	catch (...)
	{
		m_globals = LuaTable();
		lua_close(m_lua);
		throw;
	}
}

LuaState::~LuaState()
{
	// Drop the globals' registry reference while the interpreter still exists.
	m_globals = LuaTable();
	if (m_threadRef >= 0)
		luaL_unref(m_lua, LUA_REGISTRYINDEX, m_threadRef);
	else
		lua_close(m_lua);
}

const char* LuaState::loadFile(lua_State*, void* data, size_t* size)
{
	ChunkReader* reader = static_cast<ChunkReader*>(data);
	*size = 0;
	if (reader->remaining <= 0 || reader->error)
		return nullptr;
	int want = reader->remaining < int(sizeof(reader->buffer)) ? reader->remaining : int(sizeof(reader->buffer));
	int got = 0;
	try
	{
		got = reader->in->read(reader->buffer, want);
	}
	catch (...)
	{
		// Only the stream ran here; compile rethrows its failure once the loader has returned.
		reader->error = std::current_exception();
		return nullptr;
	}
	if (got <= 0)
		return nullptr;
	if (reader->first && !reader->allowPrecompiled && reader->buffer[0] == LUA_SIGNATURE[0])
	{
		reader->refusedPrecompiled = true;
		return nullptr;
	}
	reader->first = false;
	reader->remaining -= got;
	*size = size_t(got);
	return reader->buffer;
}

void LuaState::compile(io::InputStream* in, int size, const lang::String& name, LuaTable* env, bool allowPrecompiled,
	const LuaBudget* budget)
{
	LuaStackRestore restore(m_lua);
	ChunkReader reader;
	reader.in = in;
	reader.remaining = size;
	reader.allowPrecompiled = allowPrecompiled;
	reader.first = true;
	reader.refusedPrecompiled = false;
	int status = lua_load(m_lua, loadFile, &reader, name.c_str());
	if (reader.error)
		std::rethrow_exception(reader.error);
	if (reader.refusedPrecompiled)
		lang::throwError(LuaException(
			lang::Format("Error while compiling Lua: {0}", name + ": precompiled chunks are not accepted here")));
	handleLoadResult(status, name, env, budget);
}

bool LuaState::compiles(const char* text, int size, lang::String* reason)
{
	LuaStackRestore restore(m_lua);
	const int status = luaL_loadbuffer(m_lua, text, size_t(size > 0 ? size : 0), "=text");
	if (status != 0)
		*reason = errorText(m_lua, -1);
	return status == 0;
}

void LuaState::handleLoadResult(int status, const lang::String& name, LuaTable* env, const LuaBudget* budget)
{
	if (status != 0)
		lang::throwError(LuaException(lang::Format("Error while compiling Lua: {0}", errorText(m_lua, -1))));
	if (env)
	{
		pushTable(m_lua, env);
		checkType(-2, FUNCTION);
		checkType(-1, TABLE);
		lua_setfenv(m_lua, -2);
	}
	if (budget)
		callWithin(*budget, name);
	else
		call(0, 0);
}

void LuaState::callWithin(const LuaBudget& budget, const lang::String& name)
{
	int status = 0;
	bool spent = false;
	{
		BoundedRun run(m_lua, budget);
		status = lua_pcall(m_lua, 0, 0, 0);
		spent = run.spent();
	}
	if (!spent)
	{
		if (status != 0)
			throwCallError(status);
		return;
	}
	// Whatever error the stop became, it is dropped: the stop is the reason.
	if (status != 0)
		takeCallError(status);
	lang::throwError(LuaBudgetException(
		lang::Format("{0} was stopped: it ran past {1,d} instructions or {2,d} bytes of memory", name,
			budget.instructions, (long long)budget.bytes)));
}

void LuaState::call(int nargs, int nresults)
{
	int status = lua_pcall(m_lua, nargs, nresults, 0);
	if (status != 0)
		throwCallError(status);
}

void LuaState::throwCallError(int status) { std::rethrow_exception(takeCallError(status)); }

std::exception_ptr LuaState::takeCallError(int status)
{
	std::exception_ptr pending;
	pending.swap(m_pendingError);

	// Was the error raised for a native exception? Then its value is the pending text.
	lua_pushlightuserdata(m_lua, &s_pendingKey);
	lua_rawget(m_lua, LUA_REGISTRYINDEX);
	bool carriesPending = pending && status == LUA_ERRRUN && lua_rawequal(m_lua, -1, -2);
	lua_pop(m_lua, 1);
	lua_pushlightuserdata(m_lua, &s_pendingKey);
	lua_pushnil(m_lua);
	lua_rawset(m_lua, LUA_REGISTRYINDEX);

	bool known = status == LUA_ERRRUN || status == LUA_ERRSYNTAX || status == LUA_ERRMEM || status == LUA_ERRERR;
	lang::String text = known ? errorText(m_lua, -1) : lang::String("Unknown native exception in a script call");
	lua_pop(m_lua, 1);
	if (carriesPending)
		return pending;
	// An error of the interpreter itself: its own message, without the script call stack.
	return std::make_exception_ptr(LuaException(lang::Format("{0}", text + NO_CALL_STACK)));
}

LuaState* LuaState::stateOf(lua_State* lua)
{
	lua_pushlightuserdata(lua, &s_stateKey);
	lua_rawget(lua, LUA_REGISTRYINDEX);
	LuaState* state = static_cast<LuaState*>(lua_touserdata(lua, -1));
	lua_pop(lua, 1);
	return state;
}

void LuaState::raiseNativeError(lua_State* lua, std::exception_ptr error)
{
	lang::String text;
	try
	{
		std::rethrow_exception(error);
	}
	catch (const lang::Throwable& e)
	{
		try
		{
			text = e.getMessage().format();
		}
		catch (...)
		{
			text = e.getMessage().pattern();
		}
	}
	catch (const std::exception& e)
	{
		text = e.what();
	}
	catch (...)
	{
		text = "Unknown native exception";
	}

	LuaState* state = stateOf(lua);
	if (state)
		state->m_pendingError = error;
	lua_pushlightuserdata(lua, &s_pendingKey);
	pushString(lua, text);
	lua_rawset(lua, LUA_REGISTRYINDEX);
	pushString(lua, text);
	lua_error(lua);
	std::abort(); // not reached: lua_error unwinds
}

int LuaState::handleError(lua_State* lua)
{
	lua_Debug ar;
	// As the script function "error", level 0 is this function; as the panic function the
	// interpreter has already reset its stack and there is no level 0.
	bool fromScript = lua_getstack(lua, 0, &ar) != 0;
	int top = lua_gettop(lua);

	char buffer[2000];
	std::memset(buffer, 0, sizeof(buffer));
	// "error" takes its message from its first argument (a level argument may follow);
	// the panic path finds the library's message on top.
	lang::String text = errorText(lua, fromScript || top < 1 ? 1 : top);
	text.get(buffer, sizeof(buffer));
	appendStackTrace(buffer, sizeof(buffer), lua);

	LuaException error{lang::Format("{0}", lang::String(buffer))};
	if (!fromScript)
		lang::throwError(error);
	raiseNativeError(lua, std::make_exception_ptr(error));
}

void LuaState::appendStackTrace(char* buffer, int size, lua_State* lua)
{
	bool any = false;
	for (int level = 1; level <= 10; ++level)
	{
		lua_Debug ar;
		std::memset(&ar, 0, sizeof(ar));
		if (!lua_getstack(lua, level, &ar) || !lua_getinfo(lua, "Snl", &ar))
			break;
		if (!any)
			appendText(buffer, size, "\nCall stack:\n");
		any = true;
		char line[512];
		std::snprintf(line, sizeof(line), "%s(%i)\n", ar.source ? ar.source : "?", ar.currentline);
		appendText(buffer, size, line);
	}
	appendText(buffer, size, any ? "(end)\n" : NO_CALL_STACK);
}

const char* LuaState::toString(Type type)
{
	switch (type)
	{
	case NIL: return "NIL";
	case BOOLEAN: return "BOOLEAN";
	case LIGHTUSERDATA: return "LIGHTUSERDATA";
	case NUMBER: return "NUMBER";
	case STRING: return "STRING";
	case TABLE: return "TABLE";
	case FUNCTION: return "FUNCTION";
	case USERDATA: return "USERDATA";
	case THREAD: return "THREAD";
	}
	return "INVALID";
}

void LuaState::checkType(lua_State* lua, int index, Type expected)
{
	int actual = lua_type(lua, index);
	if (actual == expected)
		return;
	char stack[1000];
	std::memset(stack, 0, sizeof(stack));
	appendStackTrace(stack, sizeof(stack), lua);
	lang::throwError(LuaException(lang::Format("Excepted type {0} at stack position {1} but found {2}{3}",
		toString(expected), index, toString(Type(actual)), stack)));
}

void LuaState::getDispatchData(lua_State* lua, LuaState** state, LuaFunctor* functor)
{
	lua_pushlightuserdata(lua, lua);
	lua_rawget(lua, LUA_REGISTRYINDEX);
	*state = static_cast<LuaState*>(lua_touserdata(lua, -1));
	lua_pop(lua, 1);
	functor->object = lua_touserdata(lua, lua_upvalueindex(1));
	functor->method[0] = lua_touserdata(lua, lua_upvalueindex(2));
	functor->method[1] = lua_touserdata(lua, lua_upvalueindex(3));
}

void LuaState::pushString(lua_State* lua, const char* s)
{
	if (s)
		lua_pushstring(lua, s);
	else
		lua_pushnil(lua);
}

void LuaState::pushString(lua_State* lua, const lang::String& s)
{
	// lang::String is always zero-terminated: this pushes the bytes up to the first zero byte.
	lua_pushstring(lua, s.c_str());
}

void LuaState::pushTable(lua_State* lua, const LuaTable* table)
{
	if (table && table->m_ref >= 0)
		lua_rawgeti(lua, LUA_REGISTRYINDEX, table->m_ref);
	else
		lua_pushnil(lua);
}

const char* LuaState::toString(int index) const
{
	checkType(index, STRING);
	return lua_tostring(m_lua, index);
}

float LuaState::toNumber(int index) const
{
	checkType(index, NUMBER);
	return lua_tonumber(m_lua, index);
}

bool LuaState::toBoolean(int index) const
{
	checkType(index, BOOLEAN);
	return lua_toboolean(m_lua, index) != 0;
}

LuaTable LuaState::toTable(int index)
{
	checkType(index, TABLE);
	lua_pushvalue(m_lua, index);
	return LuaTable(this, luaL_ref(m_lua, LUA_REGISTRYINDEX));
}

void LuaState::rawSetI(int index, int n)
{
	checkType(index, TABLE);
	lua_rawseti(m_lua, index, n);
}

bool LuaState::next(int index)
{
	checkType(index, TABLE);
	return lua_next(m_lua, index) != 0;
}

void LuaState::setTable(int index)
{
	checkType(index, TABLE);
	if (index < 0 && index > LUA_REGISTRYINDEX)
		index = lua_gettop(m_lua) + index + 1;
	// A metamethod may run: make it a protected call of (table, key, value).
	lua_pushcfunction(m_lua, protectedSetTable);
	lua_pushvalue(m_lua, index);
	lua_pushvalue(m_lua, -4);
	lua_pushvalue(m_lua, -4);
	try
	{
		call(3, 0);
	}
	catch (...)
	{
		lua_pop(m_lua, 2);
		throw;
	}
	lua_pop(m_lua, 2);
}

} // lua
