/*
 * Tests walkTable, which calls a body once for each entry of a table and hands it the key and
 * value as a LuaTableEntry. The fixture's six entries mix number, text and boolean keys with
 * several value types. The tests cover how entries read, how a body ends the walk early, and that
 * the stack is level again however the walk ends.
 */
#include "LuaTestUtil.h"
#include <lua/LuaException.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <lua/LuaTableWalk.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

using lua::LuaState;
using lua::LuaTable;
using lua::LuaTableEntry;
using luatest::message;
using luatest::run;

namespace
{

class LuaTableWalkTest : public ::testing::Test
{
protected:
	LuaState state;
	LuaTable t{&state};

	void SetUp() override
	{
		state.globals().setTable("t", t);
		run(state, "t[1] = 'one'; t[2] = 2.5; t.word = 'abc'; t.yes = true; t.sub = {x = 7}; t[true] = 'flag'");
	}

	/** Every entry as "key:KEYTYPE=value:VALUETYPE", sorted. */
	std::vector<std::string> entries()
	{
		std::vector<std::string> lines;
		lua::walkTable(t, [&](const LuaTableEntry& e) {
			lines.push_back(std::string(e.keyString().c_str()) + ":" + LuaState::toString(e.keyType()) + "=" +
				e.valueString().c_str() + ":" + LuaState::toString(e.valueType()));
		});
		// Lua gives no order for the entries of a table, so the lines are sorted before they are
		// compared.
		std::sort(lines.begin(), lines.end());
		return lines;
	}
};

} // namespace

TEST_F(LuaTableWalkTest, VisitsEveryEntryOnceAndLeavesTheStack)
{
	// Booleans and tables have no text form here and read as empty, hence the line that starts
	// with a colon.
	const std::vector<std::string> expected = {"1:NUMBER=one:STRING", "2:NUMBER=2.5:NUMBER", ":BOOLEAN=flag:STRING",
		"sub:STRING=:TABLE", "word:STRING=abc:STRING", "yes:STRING=:BOOLEAN"};
	EXPECT_EQ(expected, entries());
	EXPECT_EQ(0, state.top());
	// Number keys read as text stay numbers: the walk went on over them.
	EXPECT_TRUE(t.isNumber(2));
}

TEST_F(LuaTableWalkTest, ValuesReadAsTheTableHandlesReadThem)
{
	float number = 0, x = 0, y = 0;
	bool yes = false;
	lua::walkTable(t, [&](const LuaTableEntry& e) {
		const lang::String key = e.keyString();
		if (e.keyType() == LuaState::NUMBER && e.keyNumber() == 2)
			number = e.valueNumber();
		else if (key == lang::String("yes"))
			yes = e.valueBoolean();
		else if (key == lang::String("sub"))
		{
			x = e.valueTable().getNumber("x");
			// The value can be read through a new handle or directly in its stack slot, with the
			// same result.
			y = e.valueStackTable().getNumber("x");
		}
	});
	EXPECT_EQ(2.5f, number);
	EXPECT_TRUE(yes);
	EXPECT_EQ(7.f, x);
	EXPECT_EQ(7.f, y);
}

TEST_F(LuaTableWalkTest, FalseEndsTheWalkAndTheBodyMayLeaveValuesBehind)
{
	int visited = 0;
	lua::walkTable(t, [&](const LuaTableEntry&) {
		state.pushNumber(1);
		// A body that returns bool goes on while it returns true: the first call gives 1 < 2, the
		// second 2 < 2, so two entries are visited.
		return ++visited < 2;
	});
	EXPECT_EQ(2, visited);
	EXPECT_EQ(0, state.top());
	visited = 0;
	lua::walkTable(t, [&](const LuaTableEntry&) {
		// The next key is found even with these extra values on top of the stack.
		state.pushNumber(1);
		state.pushNumber(2);
		++visited;
	});
	EXPECT_EQ(6, visited);
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableWalkTest, ErrorsLeaveTheStackAsItWas)
{
	std::string error;
	try
	{
		lua::walkTable(t, [&](const LuaTableEntry& e) {
			// The first entry that is not a table makes valueTable throw in the middle of the
			// walk.
			if (e.valueType() != LuaState::TABLE)
				e.valueTable();
		});
	}
	catch (const lua::LuaException& e)
	{
		error = message(e);
	}
	EXPECT_NE(std::string::npos, error.find("Excepted type TABLE")) << error;
	EXPECT_EQ(0, state.top());
	// Exceptions that do not come from Lua pass through the walk unchanged.
	EXPECT_THROW(lua::walkTable(t, [](const LuaTableEntry&) { throw std::runtime_error("body"); }), std::runtime_error);
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableWalkTest, AnEmptyTableCallsNothing)
{
	int visited = 0;
	lua::walkTable(LuaTable(&state), [&](const LuaTableEntry&) { ++visited; });
	EXPECT_EQ(0, visited);
}
