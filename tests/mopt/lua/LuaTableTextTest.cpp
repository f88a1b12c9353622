/*
 * Checks the text form of tables: what the writer produces, what it refuses, and that reading the
 * text gives back an equal table. Fixed cases pin the layout and the number format, and random
 * tables then test the round trip with sameTable as the judge. The random generator keeps to what
 * the text form can hold, so any difference it finds is a failure and not a known limit.
 */
#include "LuaTestUtil.h"
#include <lua/LuaException.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include <random>

using lua::LuaException;
using lua::LuaState;
using lua::LuaTable;
using luatest::message;
using luatest::run;
using luatest::text;

namespace
{

class LuaTableTextTest : public ::testing::Test
{
protected:
	LuaState state;

	/** The text of the global table expression made by code ("t = ..."). */
	std::string textOf(const std::string& expression)
	{
		// The expression is pasted into a statement, so a case can append more statements after a
		// semicolon, such as "{}; t.t = t" to build a cycle.
		run(state, "t = " + expression);
		return text(state.globals().getTable("t"));
	}

	std::string writeError(const std::string& expression)
	{
		try
		{
			textOf(expression);
		}
		catch (const LuaException& e)
		{
			// The writer may fail deep inside nested tables and must still leave nothing on the
			// stack.
			EXPECT_EQ(0, state.top());
			return message(e);
		}
		return "no exception";
	}
};

/** Deep equality of the values at a and b (absolute indices); tables by their entries. */
bool sameValue(lua_State* L, int a, int b)
{
	// Both indices must be absolute, because the pushes below would shift relative ones. Types are
	// compared first, so the number 10 and the text "10" differ.
	if (lua_type(L, a) != lua_type(L, b))
		return false;
	if (lua_type(L, a) == LUA_TNUMBER)
	{
		float x = lua_tonumber(L, a), y = lua_tonumber(L, b);
		// NaN is unequal to itself, so two NaNs need a case of their own to count as the same
		// value.
		return x == y || (std::isnan(x) && std::isnan(y));
	}
	if (lua_type(L, a) != LUA_TTABLE)
		return lua_rawequal(L, a, b) != 0;
	// Counts the entries of a up and those of b down, which catches keys that only b has. With a =
	// {x = 1} and b = {x = 1, y = 2} the lookups succeed, but the count ends at 1 - 2 = -1.
	int count = 0;
	lua_pushnil(L);
	while (lua_next(L, a))
	{
		++count;
		// The key is copied because lua_rawget replaces it, and lua_next still needs the original
		// to go on.
		lua_pushvalue(L, -2);
		lua_rawget(L, b);
		bool same = sameValue(L, lua_gettop(L) - 1, lua_gettop(L));
		// Drops the two values and leaves the key on top for lua_next.
		lua_pop(L, 2);
		if (!same)
		{
			// Leaving the loop early means the key has to be popped here, which lua_next does
			// itself at the end of a table.
			lua_pop(L, 1);
			return false;
		}
	}
	lua_pushnil(L);
	while (lua_next(L, b))
	{
		--count;
		lua_pop(L, 1);
	}
	return count == 0;
}

bool sameTable(const LuaTable& a, const LuaTable& b)
{
	lua_State* L = a.state()->lua();
	lua::LuaStackRestore restore(L);
	LuaState::pushTable(L, &a);
	LuaState::pushTable(L, &b);
	return sameValue(L, lua_gettop(L) - 1, lua_gettop(L));
}

/** Random tables within what the text form keeps: records with name keys at the top. */
class RandomTables
{
public:
	// The seed alone decides the tables, so a seed shown by a failing test can be run again.
	RandomTables(lua_State* L, unsigned seed) : m_lua(L), m_random(seed) {}

	/** Pushes a random record (top level: name keys only). */
	void pushRecord(int depth, bool top)
	{
		lua_newtable(m_lua);
		int n = pick(6);
		for (int i = 0; i < n; ++i)
		{
			// At the top level the writer refuses keys that are not names, so free bytes are used
			// only further down. A repeated key overwrites the earlier entry, so n is an upper
			// bound.
			std::string key = top || pick(2) ? name() : bytes(true);
			lua_pushlstring(m_lua, key.data(), key.size());
			pushValue(depth);
			lua_rawset(m_lua, -3);
		}
	}

private:
	lua_State* m_lua;
	std::mt19937 m_random;

	int pick(int n) { return int(m_random() % unsigned(n)); }

	std::string name()
	{
		static const char* const names[] = {"a", "volume", "_x1", "inf", "nan", "level_12", "G"};
		// The digit at the end also keeps the result from being a Lua keyword.
		return names[pick(7)] + std::to_string(pick(3));
	}

	std::string bytes(bool key)
	{
		static const char* const special[] = {"10", "2.5", " 7 ", "0x10", "a b", "end", "\"", "\\", "1e5", "-3"};
		// Half of the free keys look like numbers or need quotes or escapes; they have to come
		// back as the same strings.
		if (key && pick(2))
			return special[pick(10)];
		std::string s;
		int len = pick(8);
		for (int i = 0; i < len; ++i)
			s += char(pick(256));
		return s;
	}

	void pushValue(int depth)
	{
		// From depth 3 on only the first four cases can be drawn, which are plain values, so the
		// recursion ends.
		switch (pick(depth < 3 ? 6 : 4))
		{
		case 0: lua_pushboolean(m_lua, pick(2)); break;
		case 1:
		{
			unsigned bits = unsigned(m_random());
			float f;
			std::memcpy(&f, &bits, sizeof(f));
			// Half of the numbers are arbitrary bit patterns, which include infinities, NaNs and
			// denormals. The others are eighths between -125 and 125, which a float holds exactly.
			lua_pushnumber(m_lua, pick(2) ? f : float(pick(2001) - 1000) / 8);
			break;
		}
		case 2:
		case 3:
		{
			std::string s = bytes(false);
			lua_pushlstring(m_lua, s.data(), s.size());
			break;
		}
		case 4: pushRecord(depth + 1, false); break;
		default:
		{
			lua_newtable(m_lua);
			int n = pick(5);
			// Lists count up from 1 without gaps and hold no named entries, as a table mixing both
			// cannot be written.
			for (int i = 1; i <= n; ++i)
			{
				pushValue(depth + 1);
				lua_rawseti(m_lua, -2, i);
			}
			break;
		}
		}
	}
};

} // namespace

TEST_F(LuaTableTextTest, WritesTheLineFormat)
{
	struct Case
	{
		const char* expression;
		const char* text;
	};
	// Lists stay on one line, while named entries take a line each with a comma and end in an
	// empty line. Functions are written as nil, and _G is skipped at any level, which leaves {_G =
	// 1, [1] = 2} a pure list. Control bytes get three digits: byte 1 followed by the character 2
	// becomes \0012, where a shorter escape would swallow the 2.
	const Case cases[] = {
		{"{audioEnabled = true}", "audioEnabled = true\n"},
		{"{volume = 0.8}", "volume = 0.8\n"},
		{"{x = {10, 20}}", "x = {\n    10,20\n}\n"},
		{"{r = {b = false}}", "r = {\n    b = false,\n\n}\n"},
		{"{e = {}}", "e = {\n\n}\n"},
		{"{r = {['10'] = 'ten'}}", "r = {\n    [\"10\"] = \"ten\",\n\n}\n"},
		{"{r = {l = {1}}}", "r = {\n    l = {\n        1\n    },\n\n}\n"},
		{"{f = print}", "f = nil\n"},
		{"{_G = _G}", ""},
		{"{r = {_G = 1, [1] = 2}}", "r = {\n    2\n}\n"},
		{"{s = 'say \"hi\"\\\\ \\n\\0\\0012\\r'}", "s = \"say \\\"hi\\\"\\\\ \\n\\000\\0012\\r\"\n"},
		{"{r = {['a b'] = 1}}", "r = {\n    [\"a b\"] = 1,\n\n}\n"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.text, textOf(c.expression)) << c.expression;
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableTextTest, NumbersReadBackToTheSameFloat)
{
	struct Case
	{
		float value;
		const char* text;
	};
	// Six digits are used where they read back exactly, and more where they do not: 16777216 needs
	// eight. The literal 16777217 is already rounded to that value, as a float has 24 significant
	// bits. Infinity has no Lua literal and is written as a division by zero.
	const Case cases[] = {
		{100.f, "100"},
		{0.8f, "0.8"},
		{-0.5f, "-0.5"},
		{1e7f, "1e+07"},
		{0.1234567f, "0.1234567"},
		{16777217.f, "16777216"},
		{3.4028235e38f, "3.4028235e+38"},
		{1e-45f, "1.4013e-45"},
		{INFINITY, "1/0"},
		{-INFINITY, "-1/0"},
	};
	for (const Case& c : cases)
	{
		LuaTable t(&state);
		t.setNumber("n", c.value);
		std::string written = text(t);
		EXPECT_EQ(std::string("n = ") + c.text + "\n", written);
		LuaTable back(&state);
		luatest::read(back, written);
		EXPECT_EQ(c.value, back.getNumber("n")) << c.text;
	}
	LuaTable t(&state);
	t.setNumber("n", NAN);
	LuaTable back(&state);
	luatest::read(back, text(t));
	// Tested apart from the table of cases because NaN never compares equal.
	EXPECT_TRUE(std::isnan(back.getNumber("n")));
}

TEST_F(LuaTableTextTest, RefusesWhatCannotReadBack)
{
	struct Case
	{
		const char* expression;
		const char* message;
	};
	// The last expression nests 101 tables below t. The limit itself is covered by the deepest
	// nesting test.
	const Case cases[] = {
		{"{}; t.t = t", "Cannot write a table that contains itself"},
		{"{a = {}}; t.a.b = {c = t.a}", "Cannot write a table that contains itself"},
		{"{r = {1, 2, 3, x = 4}}", "Cannot write a table with both list and named entries"},
		{"{r = {x = 4, [true] = 1}}", "Cannot write a table with both list and named entries"},
		{"{1, 2}", "Cannot write list entries at the top level of a table"},
		{"{['a b'] = 1}", "Cannot write the key \"a b\" at the top level of a table"},
		{"{['10'] = 1}", "Cannot write the key \"10\" at the top level of a table"},
		{"{['end'] = 1}", "Cannot write the key \"end\" at the top level of a table"},
		{"{}; local x = t; for i = 1, 101 do x.n = {}; x = x.n end",
			"Cannot write tables nested deeper than 100 levels"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.message, writeError(c.expression)) << c.expression;

	// A table reached twice on different paths is no cycle.
	EXPECT_NO_THROW(textOf("{}; local s = {1}; t.a = s; t.b = s"));
}

TEST_F(LuaTableTextTest, DeepestNestingReadsBack)
{
	// t and the 99 tables below it make exactly 100 levels, the most that can be written.
	run(state, "t = {}; local x = t; for i = 1, 99 do x.n = {}; x = x.n end; x.v = 1");
	LuaTable t = state.globals().getTable("t");
	LuaTable back(&state);
	luatest::read(back, text(t));
	EXPECT_TRUE(sameTable(t, back));
}

TEST_F(LuaTableTextTest, ReadMergesAndReportsErrors)
{
	LuaTable settings(&state);
	settings.setBoolean("audioEnabled", true);
	settings.setNumber("volume", 1);
	// Reading runs the text with the table as its environment, so keys that the text does not name
	// keep their values.
	luatest::read(settings, "volume = 0.5\n");
	EXPECT_TRUE(settings.getBoolean("audioEnabled"));
	EXPECT_EQ(0.5f, settings.getNumber("volume"));

	// Invalid text assigns nothing; a run-time error keeps the assignments before it.
	EXPECT_THROW(luatest::read(settings, "volume = 0.25\nx = = 1\n"), LuaException);
	EXPECT_EQ(0.5f, settings.getNumber("volume"));
	// y is nil, so indexing it fails at run time, after volume has been assigned.
	EXPECT_THROW(luatest::read(settings, "volume = 0.25\nx = y.z\n"), LuaException);
	EXPECT_EQ(0.25f, settings.getNumber("volume"));
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaTableTextTest, RandomTablesRoundTrip)
{
	lua_State* L = state.lua();
	for (unsigned seed = 1; seed <= 300; ++seed)
	{
		RandomTables random(L, seed);
		random.pushRecord(0, true);
		// The handle must be taken before the pop, since afterwards nothing else refers to the
		// table.
		LuaTable original = state.toTable(-1);
		state.pop(1);
		std::string written = text(original);
		LuaTable back(&state);
		luatest::read(back, written);
		ASSERT_TRUE(sameTable(original, back)) << "seed " << seed << ":\n" << written;
	}
	EXPECT_EQ(0, state.top());
}
