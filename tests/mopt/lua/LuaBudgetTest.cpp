#include "LuaTestUtil.h"
#include <lua/LuaBudget.h>
#include <lua/LuaBudgetException.h>
#include <lua/LuaException.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <gtest/gtest.h>

using lua::LuaState;
using lua::LuaTable;
using luatest::message;
using luatest::run;

namespace
{

const lua::LuaBudget s_budget = {1000000, size_t(16) << 20};

/** Runs code within the budget: "ran", "stopped" by the budget, or the script error's message. */
std::string runWithin(LuaState& state, const std::string& code, LuaTable* env = nullptr)
{
	io::ByteArrayInputStream in(code.data(), int(code.size()));
	try
	{
		state.compile(&in, int(code.size()), "budget.lua", env, false, &s_budget);
	}
	catch (const lua::LuaBudgetException&)
	{
		return "stopped";
	}
	catch (const lua::LuaException& e)
	{
		return message(e);
	}
	return "ran";
}

void ownHook(lua_State*, lua_Debug*) {}

class LuaBudgetTest : public ::testing::Test
{
protected:
	LuaState state;
	lua_Alloc alloc = nullptr;
	void* allocData = nullptr;

	void SetUp() override { alloc = lua_getallocf(state.lua(), &allocData); }

	/** The interpreter is as before any run: its stack, hook, allocator and string methods. */
	void expectAsBefore(const std::string& what)
	{
		lua_State* lua = state.lua();
		EXPECT_EQ(0, lua_gettop(lua)) << what;
		EXPECT_EQ(nullptr, lua_gethook(lua)) << what;
		EXPECT_EQ(0, lua_gethookmask(lua)) << what;
		void* data = nullptr;
		EXPECT_EQ(alloc, lua_getallocf(lua, &data)) << what;
		EXPECT_EQ(allocData, data) << what;
		run(state, "methods = ('ab'):rep(2) == 'abab'");
		EXPECT_TRUE(state.globals().getBoolean("methods")) << what;
	}
};

} // namespace

TEST_F(LuaBudgetTest, ChunksPastTheBudgetAreStoppedAndLeaveTheInterpreterAsBefore)
{
	run(state, "collectgarbage()");
	const int kilobytesBefore = lua_gc(state.lua(), LUA_GCCOUNT, 0);
	const char* chunks[] = {
		"while true do end",
		// A pcall that catches the stop gets it again at its next instruction.
		"while true do pcall(function() while true do end end) end",
		"while true do pcall(string.rep, 'a', 2^30) end",
		// The handler of an xpcall would run inside the hook, where no hook comes.
		"xpcall(function() while true do end end, function() while true do end end)",
		// Native functions build strings where the hook does not come.
		"marbles = string.rep('a', 2^30)",
		"local s = string.rep('a', 2^20) local t = {} for i = 1, 64 do t[i] = s end marbles = table.concat(t)",
		"local s = 'marble' while true do s = s .. s end",
		"local t = {} local i = 0 while true do i = i + 1 t[i] = {i} end",
		// Script functions called from native code and threads made within the budget count too.
		"table.sort({3, 1, 2}, function(a, b) while true do end end)",
		"local t = setmetatable({}, {__index = function() while true do end end}) local x = t.stone",
		"coroutine.wrap(function() while true do end end)()",
		"local grumble grumble = function() pcall(grumble) while true do end end grumble()",
	};
	for (const char* chunk : chunks)
	{
		EXPECT_EQ("stopped", runWithin(state, chunk)) << chunk;
		expectAsBefore(chunk);
	}
	// What the stopped chunks made is garbage: a collection gives it all back.
	state.globals().remove("marbles");
	state.collectGarbage();
	EXPECT_LT(lua_gc(state.lua(), LUA_GCCOUNT, 0), kilobytesBefore + 1024);

	// Scripts run unbounded as before: more instructions and more memory than the budget.
	run(state, "local n = 0 for i = 1, 3000000 do n = n + 1 end big = string.rep('a', 2^25) count = n");
	EXPECT_FLOAT_EQ(3000000.f, state.globals().getNumber("count"));
	EXPECT_EQ(1 << 25, state.globals().getString("big").length());
}

TEST_F(LuaBudgetTest, ChunksWithinTheBudgetRunAsWithoutOne)
{
	LuaTable env(&state);
	EXPECT_EQ("ran", runWithin(state, "plank = 1 for i = 1, 100000 do plank = plank + 1 end stones = {1, 2, 3}", &env));
	EXPECT_FLOAT_EQ(100001.f, env.getNumber("plank"));
	EXPECT_FLOAT_EQ(3.f, env.getTable("stones").getNumber(3));
	// Script errors stay script errors; deep recursion ends in one.
	EXPECT_NE(std::string::npos, runWithin(state, "error('cracked plank')").find("cracked plank"));
	EXPECT_NE(std::string::npos, runWithin(state, "local function f() return 1 + f() end f()").find("stack overflow"));
	expectAsBefore("within");
}

TEST_F(LuaBudgetTest, StringsHaveNoMethodsWithinABudget)
{
	// Their library works in native code, where neither bound is seen: this one alone takes seconds.
	EXPECT_NE(std::string::npos, runWithin(state, "x = (''):rep(2e9)").find("attempt to index"));
	EXPECT_EQ("ran", runWithin(state, "x = #('abc' .. 'd') == 4 and 'stone' < 'stones'"));
	EXPECT_TRUE(state.globals().getBoolean("x"));
	expectAsBefore("methods");
}

TEST_F(LuaBudgetTest, TheHookOfTheInterpreterIsPutBack)
{
	lua_sethook(state.lua(), ownHook, LUA_MASKCOUNT, 7);
	EXPECT_EQ("stopped", runWithin(state, "while true do end"));
	EXPECT_EQ(ownHook, lua_gethook(state.lua()));
	EXPECT_EQ(LUA_MASKCOUNT, lua_gethookmask(state.lua()));
	EXPECT_EQ(7, lua_gethookcount(state.lua()));
	lua_sethook(state.lua(), nullptr, 0, 0);
}

TEST_F(LuaBudgetTest, AThreadMadeWithinABudgetRunsUnboundedAfterIt)
{
	EXPECT_EQ("ran", runWithin(state, "co = coroutine.create(function() for i = 1, 3000000 do end done = true end)"));
	run(state, "assert(coroutine.resume(co))");
	EXPECT_TRUE(state.globals().getBoolean("done"));
	expectAsBefore("thread");
}
