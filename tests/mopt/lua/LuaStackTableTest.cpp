/*
 * Compares table access through stack slots with access through LuaTable handles, so that both
 * give the same answers, errors and stack effects. The fixture's table carries a metatable whose
 * __index returns 5 and whose __newindex raises an error, so access that ran metamethods would
 * show up as a wrong value or an exception. The tests open a LuaStackRestore before making a
 * LuaStackTable, because the stack table takes a slot that must be dropped again when the scope
 * ends.
 */
#include "LuaTestUtil.h"
#include <lua/LuaException.h>
#include <lua/LuaStackTable.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <gtest/gtest.h>
#include <string>

using lua::LuaStackKey;
using lua::LuaStackRestore;
using lua::LuaStackTable;
using lua::LuaState;
using lua::LuaTable;
using luatest::message;
using luatest::run;

namespace
{

class LuaStackTableTest : public ::testing::Test
{
protected:
	LuaState state;
	// Built from state, so it must be declared after it; it is then also destroyed first, while
	// the state still exists.
	LuaTable t{&state};

	void SetUp() override
	{
		state.globals().setTable("t", t);
		// setmetatable has to come last: with __newindex in place, the assignments before it would
		// raise 'not raw'.
		run(state,
			"t.zero = 0; t.digits = '12'; t.word = 'abc'; t.tenth = 0.1; t.no = false; t.yes = true;"
			" t.one = 1; t.sub = {x = 1}; t.fn = print; t.zeroed = 'a\\0b';"
			" setmetatable(t, {__index = function() return 5 end, __newindex = function() error('not raw') end})");
	}

	lua_State* lua() { return state.lua(); }

	template <class Read>
	std::string errorOf(Read read)
	{
		try
		{
			read();
		}
		catch (const lua::LuaException& e)
		{
			return message(e);
		}
		return "no exception";
	}
};

} // namespace

TEST_F(LuaStackTableTest, ReadsAnswerAsTheTableHandlesDo)
{
	const char* const keys[] = {
		"missing", "zero", "digits", "word", "tenth", "no", "yes", "one", "sub", "fn", "zeroed"};
	LuaStackRestore restore(lua());
	const LuaStackTable s(lua(), t);
	ASSERT_TRUE(s.valid());
	// Taken after s has pushed its table, so the check in the loop covers the reads alone.
	const int top = state.top();
	for (const char* key : keys)
	{
		EXPECT_EQ(t.isNumber(key), s.isNumber(key)) << key;
		EXPECT_EQ(t.getNumber(key), s.getNumber(key)) << key;
		EXPECT_EQ(t.isString(key), s.isString(key)) << key;
		EXPECT_EQ(t.getString(key), s.getString(lang::String(key))) << key;
		EXPECT_EQ(t.isBoolean(key), s.isBoolean(key)) << key;
		EXPECT_EQ(t.getBoolean(key), s.getBoolean(key)) << key;
		EXPECT_EQ(t.isTable(key), s.isTable(key)) << key;
		// Unlike getBoolean, which counts zero and text as true, isTrue accepts the boolean true
		// and nothing else.
		EXPECT_EQ(std::string(key) == "yes", s.isTrue(key)) << key;
		EXPECT_EQ(top, state.top()) << key;
	}
	// Reading a number as text leaves the number in the table.
	EXPECT_TRUE(s.isNumber("zero") && !s.equals("zero", "0"));
}

TEST_F(LuaStackTableTest, TablesOfFieldsAreFoundOrRefusedAsByTheHandles)
{
	LuaStackRestore restore(lua());
	const LuaStackTable s(lua(), t);
	const int top = state.top();
	// A refused lookup leaves the stack level, while the successful one below keeps its table in
	// the next slot.
	EXPECT_FALSE(s.findTable("word").valid());
	EXPECT_FALSE(s.findTable("missing").valid());
	EXPECT_EQ(top, state.top());
	const LuaStackTable sub = s.findTable("sub");
	ASSERT_TRUE(sub.valid());
	EXPECT_EQ(top + 1, sub.index());
	EXPECT_EQ(1.f, sub.getNumber("x"));
	EXPECT_EQ(1.f, s.getTable(lang::String("sub")).getNumber("x"));
	for (const char* key : {"missing", "fn", "word"})
		EXPECT_EQ(errorOf([&] { t.getTable(key); }), errorOf([&] { s.getTable(key); })) << key;
	// The loop shows only that both messages agree; this fixes the wording.
	EXPECT_EQ(
		"Tried to get value fn from table, but type was FUNCTION instead of TABLE", errorOf([&] { s.getTable("fn"); }));
	// An empty handle is no table.
	EXPECT_FALSE(LuaStackTable(lua(), LuaTable()).valid());
	EXPECT_FALSE(LuaStackTable().valid());
	EXPECT_FALSE(LuaStackTable::at(lua(), -1).valid());
}

TEST_F(LuaStackTableTest, SettersAreRawAndKeysCanBePushedOnce)
{
	LuaTable other(&state);
	state.globals().setTable("other", other);
	{
		LuaStackRestore restore(lua());
		LuaStackTable s(lua(), t);
		// One pushed key serves both s and o, which is why it is made before either uses it.
		const LuaStackKey x(lua(), "x");
		s.setNumber("n", 1.5f);
		s.setBoolean(lang::String("b"), false);
		s.setNumber(x, 2);
		LuaStackTable o(lua(), other);
		o.setNumber(x, 3);
		s.setTable("o", o);
		s.setTable("sub", LuaStackTable());
		// The key is absent, so nothing is stored. A read through __index would have found 5 and
		// copied it.
		s.copyString(s, "copied");
	}
	EXPECT_EQ(0, state.top());
	run(state,
		"ok = rawget(t, 'n') == 1.5 and rawget(t, 'b') == false and rawget(t, 'x') == 2"
		" and rawget(t, 'o') == other and other.x == 3 and rawget(t, 'sub') == nil and rawget(t, 'copied') == nil");
	EXPECT_TRUE(state.globals().getBoolean("ok"));
}

TEST_F(LuaStackTableTest, CopiedStringsKeepEveryByteAndNumbersBecomeText)
{
	LuaTable copy(&state);
	state.globals().setTable("copy", copy);
	LuaStackRestore restore(lua());
	const LuaStackTable from(lua(), t);
	LuaStackTable to(lua(), copy);
	const int top = state.top();
	struct Case
	{
		const char* key;
		bool copied;
	};
	const Case cases[] = {
		{"zeroed", true}, {"word", true}, {"tenth", true}, {"yes", false}, {"sub", false}, {"missing", false}};
	for (const Case& c : cases)
		EXPECT_EQ(c.copied, to.copyString(from, c.key)) << c.key;
	EXPECT_EQ(top, state.top());
	lang::String zeroed;
	// The length is given because a plain C string would end at the zero byte.
	zeroed.assign("a\0b", 3);
	EXPECT_TRUE(to.equals("zeroed", zeroed));
	EXPECT_FALSE(to.equals("zeroed", "a"));
	EXPECT_TRUE(to.equals("tenth", "0.1"));
	EXPECT_TRUE(from.isNumber("tenth") && !from.equals("tenth", "0.1"));
	EXPECT_EQ(3, copy.size()); // zeroed, word and tenth
}
