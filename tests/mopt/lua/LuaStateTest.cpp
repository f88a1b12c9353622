/*
 * Exercises LuaState from opening the libraries to compiling, calling, checked stack access and
 * error reporting. Scripts run through the run helper under the chunk name t.lua, and luaError
 * turns the exception they cause into text that is compared with the expected message. Many tests
 * finish by checking the stack top or running another script, since a failure must leave the state
 * usable.
 */
#include "LuaTestUtil.h"
#include <lua/LuaException.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <io/IOException.h>
#include <io/InputStream.h>
#include <support/ShellQuoted.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <sstream>

using lua::LuaException;
using lua::LuaState;
using lua::LuaTable;
using luatest::message;
using luatest::run;

namespace
{

/** The message of the LuaException that body throws. */
template <class F>
std::string luaError(F body)
{
	try
	{
		body();
	}
	catch (const LuaException& e)
	{
		return message(e);
	}
	// ADD_FAILURE records the failure and carries on, as the fatal assertions of gtest cannot be
	// used in a function that returns a value.
	ADD_FAILURE() << "no lua::LuaException";
	return std::string();
}

/** A stream that fails on its first read. */
class FailingStream : public io::InputStream
{
public:
	int read(void*, int) override
	{
		lang::throwError(io::IOException(lang::Format("Failed to read {1} bytes from {0}", "x", 1)));
	}
	bool seek(int, SeekMode) override { return false; }
	// As many bytes as the test asks compile to read, so the stream does not look too short before
	// its read fails.
	int available() const override { return 100; }
	lang::String toString() const override { return "failing"; }
};

} // namespace

TEST(LuaStateTest, OpensTheLibrariesButNotDebug)
{
	LuaState state;
	run(state,
		"ok = type(string.format) == 'function' and type(math.floor) == 'function'"
		" and type(table.insert) == 'function' and type(io.write) == 'function'"
		" and type(os.time) == 'function' and type(package.loaded) == 'table'"
		" and type(coroutine.create) == 'function' and debug == nil");
	EXPECT_TRUE(state.globals().getBoolean("ok"));
	EXPECT_EQ(0, state.top());
}

TEST(LuaStateTest, NumbersAreSinglePrecision)
{
	LuaState state;
	// tostring gives six significant digits here; the stock format for doubles would print
	// 0.33333333333333.
	run(state, "x = 0.1; s = tostring(1/3)");
	EXPECT_EQ(0.1f, state.globals().getNumber("x"));
	EXPECT_EQ(lang::String("0.333333"), state.globals().getString("s"));
}

TEST(LuaStateTest, CompileReadsSizeBytesWithEnvironment)
{
	LuaState state;
	LuaTable env(&state);
	// With an environment given, the chunk's global assignments land in env and leave the state's
	// globals alone.
	run(state, "a = 1", &env);
	EXPECT_EQ(1.f, env.getNumber("a"));
	EXPECT_FALSE(state.globals().isNumber("a"));

	// Size 0 is an empty chunk; a size beyond the stream reads what is there.
	std::string code = "b = 2";
	io::ByteArrayInputStream empty(code.data(), int(code.size()));
	// The stream holds five bytes, but size 0 means none of them is compiled, so b stays unset.
	state.compile(&empty, 0, "empty", &env);
	EXPECT_FALSE(env.isNumber("b"));
	io::ByteArrayInputStream longer(code.data(), int(code.size()));
	state.compile(&longer, 100000, "longer", &env);
	EXPECT_EQ(2.f, env.getNumber("b"));

	// A chunk longer than one reader piece.
	std::string big = "c = 0\n" + std::string(5000, ' ') + "\nc = 3";
	run(state, big, &env);
	EXPECT_EQ(3.f, env.getNumber("c"));
}

TEST(LuaStateTest, CompileErrors)
{
	LuaState state;
	LuaTable env(&state);
	std::string m = luaError([&] { run(state, "a = 1\nb = = 2", &env); });
	EXPECT_EQ(0u, m.find("Error while compiling Lua: [string \"t.lua\"]:2:")) << m;
	EXPECT_FALSE(env.isNumber("a")); // nothing ran

	// An empty handle is pushed as nil, which is then refused as an environment. The spelling
	// "Excepted" is part of the message.
	LuaTable empty;
	m = luaError([&] { run(state, "a = 1", &empty); });
	EXPECT_EQ(0u, m.find("Excepted type TABLE at stack position -1 but found NIL")) << m;

	// A failing stream's own exception comes out of compile; the state stays usable.
	FailingStream failing;
	EXPECT_THROW(state.compile(&failing, 100, "failing", nullptr), io::IOException);
	EXPECT_EQ(0, state.top());
	run(state, "d = 4");
	EXPECT_EQ(4.f, state.globals().getNumber("d"));
}

TEST(LuaStateTest, ErrorCarriesTextAndCallStack)
{
	LuaState state;
	run(state, "function inner()\n  error('boom', 2)\nend\nfunction outer()\n  inner()\nend\n");
	std::string m = luaError([&] { luatest::callGlobal(state, "outer"); });
	EXPECT_EQ("boom\nCall stack:\nt.lua(2)\nt.lua(5)\n(end)\n", m);
	EXPECT_EQ(0, state.top());
}

TEST(LuaStateTest, ErrorTextIsNeverAPattern)
{
	struct Case
	{
		const char* code;
		const char* expectedStart;
	};
	// Exception messages are built from patterns with places such as {0}, so braces in a script's
	// text must pass through untouched. Error objects that are neither text nor numbers are
	// replaced by a phrase naming their type. The four backslashes are two in the Lua source and
	// one in the string.
	const Case cases[] = {
		{"error('a {0} b {1,x} \\\\ {')", "a {0} b {1,x} \\ {\nCall stack:"},
		{"error()", "(error object is a nil value)\nCall stack:"},
		{"error({})", "(error object is a table value)\nCall stack:"},
		{"error(12.5)", "12.5\nCall stack:"},
	};
	LuaState state;
	for (const Case& c : cases)
	{
		std::string m = luaError([&] { run(state, c.code); });
		EXPECT_EQ(0u, m.find(c.expectedStart)) << c.code << " -> " << m;
	}
}

TEST(LuaStateTest, InterpreterErrorsHaveNoCallStack)
{
	LuaState state;
	std::string m = luaError([&] { run(state, "missing()"); });
	EXPECT_EQ("[string \"t.lua\"]:1: attempt to call global 'missing' (a nil value)"
			  " (call stack not available)",
		m);
	// assert behaves like an interpreter error here: its message gets a position in front and no
	// call stack.
	m = luaError([&] { run(state, "assert(false, 'no')"); });
	EXPECT_EQ("[string \"t.lua\"]:1: no (call stack not available)", m);
}

TEST(LuaStateTest, CallStackListsTenLevels)
{
	LuaState state;
	// The recursive call is not a return statement, so it is no tail call and each level keeps its
	// own frame. f(20) down to f(0) makes 21 frames, of which ten are listed.
	run(state, "function f(n) if n == 0 then error('deep') end f(n - 1) end");
	lua_getglobal(state.lua(), "f");
	state.pushNumber(20);
	// The arguments of call are the number of parameters and of results; the function and its
	// parameter were pushed just above.
	std::string m = luaError([&] { state.call(1, 0); });
	std::string expected = "deep\nCall stack:\n";
	for (int i = 0; i < 10; ++i)
		expected += "t.lua(1)\n";
	EXPECT_EQ(expected + "(end)\n", m);
}

TEST(LuaStateTest, LongErrorTextIsCutAt1999Characters)
{
	LuaState state;
	std::string m = luaError([&] { run(state, "error(string.rep('x', 2500))"); });
	EXPECT_EQ(std::string(1999, 'x'), m);
	// The limit covers the text and the call stack together: 1990 characters leave room for nine
	// more, the line break and "Call sta".
	m = luaError([&] { run(state, "error(string.rep('y', 1990))"); });
	EXPECT_EQ(std::string(1990, 'y') + "\nCall sta", m);
}

TEST(LuaStateTest, ScriptPcallCatchesErrors)
{
	LuaState state;
	run(state, "ok1, e1 = pcall(error, 'x')\nok2 = pcall(function() local t = nil; return t.x end)");
	EXPECT_FALSE(state.globals().getBoolean("ok1"));
	// The script sees the call stack as well, because it is already part of the error value that
	// pcall returns.
	EXPECT_EQ(0, state.globals().getString("e1").indexOf("x\nCall stack:"));
	EXPECT_FALSE(state.globals().getBoolean("ok2"));
	// A later interpreter error is reported as itself, not as the caught one.
	EXPECT_THROW(run(state, "error('later')"), LuaException);
	std::string m = luaError([&] { run(state, "missing()"); });
	EXPECT_NE(std::string::npos, m.find("attempt to call global 'missing'")) << m;
}

TEST(LuaStateTest, CheckedAccessRefusesOtherTypes)
{
	LuaState state;
	lua_State* L = state.lua();
	lua_pushstring(L, "3");
	lua_pushnumber(L, 3);
	lua_pushnil(L);
	lua_pushboolean(L, 1);
	// The checked readers go by the actual type and convert nothing, so the text "3" is no number
	// for toNumber. isNumber and isString below also accept what can be converted, and therefore
	// say yes to slots that the readers refuse.
	EXPECT_EQ("Excepted type NUMBER at stack position 1 but found STRING (call stack not available)",
		luaError([&] { state.toNumber(1); }));
	EXPECT_EQ("Excepted type STRING at stack position 2 but found NUMBER (call stack not available)",
		luaError([&] { state.toString(2); }));
	EXPECT_EQ("Excepted type BOOLEAN at stack position 3 but found NIL (call stack not available)",
		luaError([&] { state.toBoolean(3); }));
	// Position 9 lies above the top of four values, which is reported as INVALID and not as NIL.
	EXPECT_EQ("Excepted type TABLE at stack position 9 but found INVALID (call stack not available)",
		luaError([&] { state.toTable(9); }));
	EXPECT_TRUE(state.toBoolean(4));
	EXPECT_EQ(3.f, state.toNumber(2));
	EXPECT_STREQ("3", state.toString(1));
	EXPECT_TRUE(state.isNumber(1));
	EXPECT_TRUE(state.isString(2));
	EXPECT_FALSE(state.isBoolean(3));
	EXPECT_EQ(4, state.top());
}

TEST(LuaStateTest, TypeNames)
{
	const char* names[] = {
		"NIL", "BOOLEAN", "LIGHTUSERDATA", "NUMBER", "STRING", "TABLE", "FUNCTION", "USERDATA", "THREAD"};
	// The enumerators follow Lua's own type numbers from 0 to 8, so a value from lua_type can be
	// cast directly. Of the two outside values below, -1 is LUA_TNONE.
	for (int i = 0; i < 9; ++i)
		EXPECT_STREQ(names[i], LuaState::toString(LuaState::Type(i)));
	EXPECT_STREQ("INVALID", LuaState::toString(LuaState::Type(-1)));
	EXPECT_STREQ("INVALID", LuaState::toString(LuaState::Type(9)));
}

TEST(LuaStateTest, PushHelpersAndStackRestore)
{
	LuaState state;
	lua_State* L = state.lua();
	{
		lua::LuaStackRestore restore(&state);
		// A null table pointer, an empty handle and a null string each push a nil, so the number
		// of pushed values stays predictable for the caller.
		LuaState::pushTable(L, nullptr);
		LuaTable empty;
		LuaState::pushTable(L, &empty);
		state.pushString(static_cast<const char*>(nullptr));
		state.pushString(lang::String("ab"));
		EXPECT_EQ(LUA_TNIL, state.type(1));
		EXPECT_EQ(LUA_TNIL, state.type(2));
		EXPECT_EQ(LUA_TNIL, state.type(3));
		EXPECT_STREQ("ab", state.toString(4));
	}
	EXPECT_EQ(0, state.top());
	{
		lua_pushnumber(L, 1);
		lua_pushnumber(L, 2);
		lua::LuaStackRestore restore(L);
		lua_settop(L, 0);
	}
	EXPECT_EQ(2, state.top());
	EXPECT_EQ(LUA_TNIL, state.type(1)); // a saved top above the current one is filled with nils
	{
		// A top the caller gives: what was pushed above it goes, also on an exception.
		lua::LuaStackRestore restore(L, 1);
		lua_pushnumber(L, 3);
	}
	// Two nils and the 3 made a top of 3. Restoring to 1 removes one of the nils too, since the
	// given top counts and not the one found at construction.
	EXPECT_EQ(1, state.top());
	EXPECT_THROW(
		{
			lua::LuaStackRestore restore(L, 0);
			lua_pushnumber(L, 4);
			throw std::runtime_error("out");
		},
		std::runtime_error);
	EXPECT_EQ(0, state.top());
}

TEST(LuaStateTest, SetTableRunsMetamethodsProtected)
{
	LuaState state;
	// The metamethod doubles what it stores and uses rawset, which keeps it from calling itself
	// again.
	run(state,
		"t = setmetatable({}, {__newindex = function(t, k, v) if v == 0 then error('zero') end"
		" rawset(t, k, v * 2) end})");
	lua_State* L = state.lua();
	lua_getglobal(L, "t");
	state.pushString("a");
	state.pushNumber(2);
	// Takes the key and value from the top of the stack; the table may be named by an absolute
	// index, as here, or by a relative one counted with both still pushed, which makes it -3
	// below.
	state.setTable(1);
	EXPECT_EQ(1, state.top());
	state.pushString("b");
	state.pushNumber(0);
	EXPECT_THROW(state.setTable(-3), LuaException);
	// The key and value are gone after the failure too, and only the table remains.
	EXPECT_EQ(1, state.top());
	state.pop(1);
	EXPECT_EQ(4.f, state.globals().getTable("t").getNumber("a"));
}

TEST(LuaStateTest, RunsPrecompiledChunksOfOurCompiler)
{
	const char* luac = std::getenv("MOPT_LUAC");
	const char* tmp = std::getenv("MOPT_TEST_TMP");
	if (!luac || !tmp)
		GTEST_SKIP() << "MOPT_LUAC and MOPT_TEST_TMP are set by ctest";
	std::string src = std::string(tmp) + "/lua_state_chunk.lua";
	std::string out = std::string(tmp) + "/lua_state_chunk.luac";
	// The unnamed stream is destroyed at the end of this statement, which flushes and closes the
	// file before the compiler opens it.
	std::ofstream(src) << "x = 0.25 + 1\n";
	const std::string command =
		fixture::shellQuoted(luac) + " -o " + fixture::shellQuoted(out) + " " + fixture::shellQuoted(src);
	ASSERT_EQ(0, std::system(command.c_str())) << command;
	// Binary mode keeps the bytes of the chunk unchanged on platforms that translate line ends.
	std::ifstream in(out, std::ios::binary);
	std::stringstream bytes;
	bytes << in.rdbuf();
	std::string chunk = bytes.str();

	LuaState state;
	LuaTable table(&state);
	io::ByteArrayInputStream stream(chunk.data(), int(chunk.size()));
	// A precompiled chunk records the size of a Lua number in its header, so it loads only if the
	// compiler was built with the same number type as this library.
	state.compile(&stream, int(chunk.size()), "chunk", &table);
	EXPECT_EQ(1.25f, table.getNumber("x"));

	// Save files and other Lua-text tables take text only.
	LuaTable other(&state);
	std::string m = luaError([&] { luatest::read(other, chunk); });
	EXPECT_EQ(0u, m.find("Error while compiling Lua: ")) << m;
	EXPECT_FALSE(other.isNumber("x"));
}

TEST(LuaStateTest, UnprotectedInterpreterErrorsThrowAndLeaveTheStateUsable)
{
	LuaState state;
	lua_State* L = state.lua();
	state.newTable();
	state.pushString("no such key");
	// lua_next outside any protected call fails through the panic function.
	std::string m = luaError([&] { state.next(1); });
	EXPECT_EQ("invalid key to 'next' (call stack not available)", m);
	// The table is still on the stack, as nothing unwinds it when the call was not protected.
	lua_settop(L, 0);
	// Coroutines and protected calls must still work after the panic: co(1) yields 1 + 1, so x is
	// 2.
	run(state, "local co = coroutine.wrap(function(a) coroutine.yield(a + 1) end) x = co(1)");
	EXPECT_EQ(2.f, state.globals().getNumber("x"));
	EXPECT_THROW(run(state, "error('again')"), LuaException);
	EXPECT_EQ(0, state.top());
}
