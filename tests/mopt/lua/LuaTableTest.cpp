/*
 * Tests the LuaTable handle: converting getters, type tests, raw setters, entry counts and the
 * lifetime of the reference behind a handle. SetUp publishes the fixture's table as the global t,
 * so scripts and C++ calls act on the same table, and a value written on one side can be checked
 * on the other. Handle calls must leave the Lua stack level, apart from those whose purpose is to
 * push a value.
 */
#include "LuaTestUtil.h"
#include <lua/LuaException.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <gtest/gtest.h>

using lua::LuaException;
using lua::LuaState;
using lua::LuaTable;
using luatest::message;
using luatest::run;

namespace
{

class LuaTableTest : public ::testing::Test
{
protected:
	LuaState state;
	// Declared after state so that its reference is released before the state is destroyed.
	LuaTable t{&state};

	void SetUp() override
	{
		state.globals().setTable("t", t);
		run(state,
			"t.zero = 0; t.digits = '12'; t.three = '3'; t.word = 'abc'; t.tenth = 0.1;"
			" t.big = 10000000; t.no = false; t.yes = true; t.sub = {x = 1}; t.fn = print;"
			" t[1] = 'one'; t[2] = 2; t[3] = 'text'; t[4] = {}; t.zeroed = 'a\\0b'");
	}

	std::string tableError(int index)
	{
		try
		{
			t.getTable(index);
		}
		catch (const LuaException& e)
		{
			return message(e);
		}
		// Ordinary text instead of a test failure; the comparison at the caller then fails and
		// shows it.
		return "no exception";
	}

	std::string tableError(const char* key)
	{
		try
		{
			t.getTable(key);
		}
		catch (const LuaException& e)
		{
			return message(e);
		}
		return "no exception";
	}
};

} // namespace

TEST_F(LuaTableTest, GettersConvert)
{
	struct Case
	{
		const char* key;
		float number;
		const char* string;
		bool boolean;
	};
	// Getters never raise for a wrong type but fall back to 0 or empty text, as the rows for
	// tables and booleans show. getBoolean follows Lua, where only nil and false are false, so 0
	// counts as true. Numbers become text with six significant digits, hence 1e+07, and text is
	// cut at a zero byte, so 'a\0b' reads as "a".
	const Case cases[] = {
		{"missing", 0, "", false},
		{"zero", 0, "0", true},
		{"digits", 12, "12", true},
		{"word", 0, "abc", true},
		{"tenth", 0.1f, "0.1", true},
		{"big", 1e7f, "1e+07", true},
		{"no", 0, "", false},
		{"yes", 0, "", true},
		{"sub", 0, "", true},
		{"zeroed", 0, "a", true},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.number, t.getNumber(c.key)) << c.key;
		EXPECT_EQ(c.number, t.getNumber(lang::String(c.key))) << c.key;
		EXPECT_EQ(lang::String(c.string), t.getString(c.key)) << c.key;
		EXPECT_EQ(c.boolean, t.getBoolean(c.key)) << c.key;
	}
	EXPECT_EQ(2.f, t.getNumber(2));
	EXPECT_EQ(lang::String("one"), t.getString(1));
	EXPECT_EQ(lang::String("2"), t.getString(2));
	// t[1] is the word 'one', which does not convert to a number.
	EXPECT_EQ(0.f, t.getNumber(1));
	// Reading a number as text leaves the number in the table.
	EXPECT_TRUE(t.isNumber("big"));
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableTest, TypeTests)
{
	EXPECT_TRUE(t.isString("zero"));
	EXPECT_TRUE(t.isString("word"));
	EXPECT_FALSE(t.isString("sub"));
	// The text '3' converts, so it passes as a number, just as zero passes as a string above.
	EXPECT_TRUE(t.isNumber("three"));
	EXPECT_FALSE(t.isNumber("word"));
	EXPECT_TRUE(t.isNumber(lang::String("zero")));
	EXPECT_TRUE(t.isNumber(2));
	EXPECT_FALSE(t.isNumber(1));
	EXPECT_TRUE(t.isBoolean("no"));
	EXPECT_FALSE(t.isBoolean("missing"));
	EXPECT_TRUE(t.isTable("sub"));
	EXPECT_TRUE(t.isTable(lang::String("sub")));
	EXPECT_TRUE(t.isTable(4));
	EXPECT_FALSE(t.isTable(3));
	EXPECT_FALSE(t.isTable("fn"));
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableTest, GetTable)
{
	EXPECT_EQ(1.f, t.getTable("sub").getNumber("x"));
	EXPECT_EQ(1.f, t.getTable(lang::String("sub")).getNumber("x"));
	EXPECT_EQ(0, t.getTable(4).size());
	EXPECT_EQ("Tried to get value missing from table, but type was NIL instead of TABLE", tableError("missing"));
	EXPECT_EQ("Tried to get value 3 from table, but type was STRING instead of TABLE", tableError(3));
	EXPECT_EQ("Tried to get value fn from table, but type was FUNCTION instead of TABLE", tableError("fn"));
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableTest, SettersAreRawAndRemove)
{
	// Installed only in this test, and after SetUp has filled the table, so that a write which is
	// not raw raises an error.
	run(state,
		"setmetatable(t, {__newindex = function() error('not raw') end,"
		" __index = function() return 5 end})");
	t.setBoolean("b", true);
	t.setBoolean(lang::String("b2"), false);
	t.setNumber("n", 1.5f);
	t.setNumber(7, 7.f);
	t.setString("s", "x");
	t.setString("s2", lang::String("y"));
	t.setString(8, lang::String("z"));
	// A null string stores nothing. The script below proves it by reading t.nothing as 5, which
	// __index supplies only for absent keys.
	t.setString("nothing", static_cast<const char*>(nullptr));
	LuaTable other(&state);
	t.setTable("o", other);
	t.setTable(lang::String("o2"), other);
	t.setTable(9, other);
	// Comparing tables with == tests identity, so o, o2 and 9 must all hold the very table behind
	// other and no copies of it.
	run(state,
		"ok = rawget(t, 'b') == true and rawget(t, 'b2') == false and rawget(t, 'n') == 1.5"
		" and rawget(t, 7) == 7 and rawget(t, 's') == 'x' and rawget(t, 's2') == 'y'"
		" and rawget(t, 8) == 'z' and rawget(t, 'o') == rawget(t, 9) and rawget(t, 'o2') == rawget(t, 'o')"
		" and t.nothing == 5 and t.missing == 5");
	EXPECT_TRUE(state.globals().getBoolean("ok"));
	// Metatables are ignored when reading as well.
	EXPECT_FALSE(t.isNumber("missing"));

	int before = t.size();
	// Both a null pointer and an empty handle remove the entry. Together with the removal of s
	// that makes three entries fewer.
	t.setTable("o", static_cast<const LuaTable*>(nullptr));
	LuaTable empty;
	t.setTable("o2", &empty);
	t.remove("s");
	EXPECT_EQ(before - 3, t.size());
	EXPECT_FALSE(t.isTable("o"));
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableTest, SizeCountsEveryEntry)
{
	LuaTable small(&state);
	small.setNumber(1, 1);
	small.setNumber(2, 2);
	small.setNumber(3, 3);
	small.setString("name", "x");
	// The length operator would answer 3, as it ignores the named entry.
	EXPECT_EQ(4, small.size());
	EXPECT_EQ(0, LuaTable(&state).size());
}

TEST_F(LuaTableTest, HandlesShareTablesAndOwnTheirReferences)
{
	lua_State* L = state.lua();
	LuaTable a(&state);
	{
		LuaTable b;
		b = a;
		LuaTable c(b); // copies take their own reference
		c.setNumber("x", 3);
		EXPECT_EQ(3.f, a.getNumber("x"));
		// The handles share one table, seen in the x set through c, but each holds a registry
		// reference of its own. Destroying b and c therefore must not release the one that a
		// holds.
		EXPECT_NE(a.reference(), b.reference());
		EXPECT_NE(b.reference(), c.reference());
	}
	EXPECT_EQ(3.f, a.getNumber("x"));
	// A full collection would free the table if the end of b and c had dropped the last reference.
	lua_gc(L, LUA_GCCOLLECT, 0);
	EXPECT_EQ(3.f, a.getNumber("x"));

	// Self-assignment must not release the reference before taking it again.
	a = a;
	EXPECT_EQ(3.f, a.getNumber("x"));
	LuaTable empty;
	a = empty;
	// An empty handle has no state and a negative reference.
	EXPECT_EQ(nullptr, a.state());
	EXPECT_LT(a.reference(), 0);

	// A handle keeps its table alive after the scripts forget it.
	LuaTable kept = t.getTable("sub");
	// Clearing t.sub removes the only reference from the scripts, so kept alone protects the table
	// from this collection.
	run(state, "t.sub = nil; collectgarbage()");
	EXPECT_EQ(1.f, kept.getNumber("x"));
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableTest, PushMemberLeavesTheValue)
{
	t.pushMember("word");
	EXPECT_EQ(1, state.top());
	EXPECT_STREQ("abc", state.toString(-1));
	state.pop(1);
}

TEST_F(LuaTableTest, ToTableTakesANewHandle)
{
	lua_getglobal(state.lua(), "t");
	LuaTable h = state.toTable(-1);
	EXPECT_EQ(1, state.top());
	state.pop(1);
	// Works after the pop because the handle does not depend on the stack slot it was made from.
	EXPECT_EQ(lang::String("abc"), h.getString("word"));
}
