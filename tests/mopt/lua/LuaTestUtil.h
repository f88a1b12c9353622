#ifndef TESTS_LUA_LUATESTUTIL_H
#define TESTS_LUA_LUATESTUTIL_H

#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <io/ByteArrayInputStream.h>
#include <io/ByteArrayOutputStream.h>
#include <lang/Throwable.h>
#include <string>

namespace luatest
{

/** Compiles and runs code as the chunk name, with env as its environment when given. */
inline void run(lua::LuaState& state, const std::string& code, lua::LuaTable* env = nullptr, const char* name = "t.lua")
{
	io::ByteArrayInputStream in(code.data(), int(code.size()));
	state.compile(&in, int(code.size()), name, env);
}

/** Calls the global function name without arguments. */
inline void callGlobal(lua::LuaState& state, const char* name)
{
	lua_getglobal(state.lua(), name);
	state.call(0, 0);
}

inline std::string message(const lang::Throwable& e) { return e.getMessage().format().c_str(); }

/** The table as Lua text (write(out, 0, false)). */
inline std::string text(const lua::LuaTable& table)
{
	io::ByteArrayOutputStream out;
	table.write(&out, 0, false);
	return std::string(out.array().begin(), out.array().begin() + out.array().size());
}

/** Reads Lua text into table. */
inline void read(lua::LuaTable& table, const std::string& text)
{
	io::ByteArrayInputStream in(text.data(), int(text.size()));
	table.read(&in);
}

} // luatest

#endif
