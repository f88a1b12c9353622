// Lua is built as C++ with float numbers: check the number format, error unwinding and luac chunks.
#include "Scratch.h"

#include <lauxlib.h>
#include <lua.h>
#include <lualib.h>

#include <cmath>

using namespace platform_test;

namespace
{

// Owns one interpreter with the standard libraries open. Strings obtained from lua_tostring belong
// to it and must not be used after it closes.
struct LuaState
{
	lua_State* L = luaL_newstate();
	LuaState() { luaL_openlibs(L); }
	~LuaState() { lua_close(L); }
};

// raiseError reports through these two statics, so a test must reset them before calling it.
int s_destroyed = 0;
bool s_seenByCatch = false;

struct CountsDestruction
{
	~CountsDestruction() { ++s_destroyed; }
};

int raiseError(lua_State* L)
{
	// Its destructor runs only if the error unwinds the C++ stack; a longjmp out of luaL_error
	// would skip it and leave the count at 0.
	CountsDestruction local;
	try
	{
		luaL_error(L, "raised from C with %d", 42);
	}
	catch (...)
	{
		s_seenByCatch = true; // Lua's error travels as a C++ exception: pass it on
		throw;
	}
	return 0;
}

} // namespace

TEST(Lua, NumbersAreFloatsPrintedWithSixDigits)
{
	LuaState s;
	ASSERT_EQ(luaL_dostring(s.L, "return tostring(1/3), 2^0.5, 7 % 3, tonumber('0.1')"), 0);
	EXPECT_STREQ(lua_tostring(s.L, 1), "0.333333");
	EXPECT_EQ(sizeof(lua_Number), 4u);
	EXPECT_EQ(lua_tonumber(s.L, 2), std::sqrt(2.0f));
	EXPECT_EQ(lua_tonumber(s.L, 3), 1.0f);
	// Comparing with 0.1f is exact because lua_Number is a float; a double 0.1 would differ.
	EXPECT_EQ(lua_tonumber(s.L, 4), 0.1f);
}

TEST(Lua, ErrorInCFunctionUnwindsAsCppException)
{
	LuaState s;
	s_destroyed = 0;
	s_seenByCatch = false;
	lua_pushcfunction(s.L, raiseError);
	// With no message handler, a failed lua_pcall leaves the error message on top of the stack.
	ASSERT_EQ(lua_pcall(s.L, 0, 0, 0), LUA_ERRRUN);
	EXPECT_STREQ(lua_tostring(s.L, -1), "raised from C with 42");
	EXPECT_EQ(s_destroyed, 1);
	EXPECT_TRUE(s_seenByCatch);
}

TEST(Lua, ChunkFromOurLuacLoads)
{
	const char* luac = std::getenv("MOPT_LUAC");
	ASSERT_TRUE(luac && *luac) << "MOPT_LUAC must name the float luac";
	ScratchFolder scratch;
	std::string source = scratch.path("chunk.lua"), chunk = scratch.path("chunk.luac");
	writeFile(source, "local t = {} for i = 1, 3 do t[i] = i / 3 end return t[1], #t\n");
	ASSERT_NO_FATAL_FAILURE(runTool(shellQuoted(luac) + " -o " + shellQuoted(chunk) + " " + shellQuoted(source)));
	std::vector<unsigned char> bytes = readFile(chunk);
	ASSERT_GT(bytes.size(), 12u);
	// Checked before loading, since the loader rejects a chunk whose number size differs from its
	// own.
	EXPECT_EQ(bytes[10], 4) << "chunk numbers must be 4 bytes";

	LuaState s;
	ASSERT_EQ(luaL_loadbuffer(s.L, reinterpret_cast<const char*>(bytes.data()), bytes.size(), "chunk"), 0)
		<< lua_tostring(s.L, -1);
	ASSERT_EQ(lua_pcall(s.L, 0, 2, 0), 0) << lua_tostring(s.L, -1);
	EXPECT_EQ(lua_tonumber(s.L, 1), 1.0f / 3.0f);
	EXPECT_EQ(lua_tonumber(s.L, 2), 3.0f);
}

TEST(Lua, NumberKeysOutsideTheArrayPartAreHashed)
{
	// -2147483648 is the one int for which the array-part test's "key - 1" overflowed; numbers
	// beyond the int range and NaN went through an out-of-range float-to-int conversion.
	const struct
	{
		const char* script;
		// The script's result as text. In the second case 'low' is joined to #t and gives low3, as
		// the negative key must not change the length of the three-element array. Reading with a
		// NaN key gives nil, whereas assigning to one would raise an error.
		const char* expected;
	} cases[] = {
		{"return -2147483648", "-2.14748e+09"},
		{"local t = {1, 2, 3} t[-2147483648] = 'low' return t[-2147483648] .. #t", "low3"},
		{"local t = {} t[3e9] = 'high' t[-3e9] = 'below' return t[3e9] .. t[-3e9]", "highbelow"},
		{"local t = {'a'} return tostring(t[0/0]) .. tostring(t[1e30]) .. t[1]", "nilnila"},
	};
	for (const auto& c : cases)
	{
		LuaState s;
		ASSERT_EQ(luaL_dostring(s.L, c.script), 0) << lua_tostring(s.L, -1);
		EXPECT_STREQ(lua_tostring(s.L, -1), c.expected) << c.script;
	}
}
