/*
 * Tests the bridge between a native object and Lua: scripts call the object's registered members,
 * and native code calls functions stored in the object's table. Most scripts run with that table
 * as their environment, so their globals become its fields, which the tests then read back from
 * C++. Errors are followed across the boundary in both directions, including through pcall and
 * coroutines. Many tests end by checking that the interpreter's stack is empty, since a leftover
 * value would pile up with further calls.
 */
#include "LuaTestUtil.h"
#include <lua/LuaException.h>
#include <lua/LuaObject.h>
#include <lua/LuaState.h>
#include <io/IOException.h>
#include <lang/Debug.h>
#include <gtest/gtest.h>
#include <string>

using lua::LuaException;
using lua::LuaObject;
using lua::LuaState;
using lua::LuaTable;
using luatest::message;
using luatest::run;

namespace
{

/** A native object with members of the typed and raw forms. */
class Sample : public LuaObject
{
public:
	// Raised by named and nothing, so a test can tell whether a member's body was reached.
	int calls = 0;
	std::string log;

	explicit Sample(LuaState* state) : LuaObject(state)
	{
		// Members registered this way get their arguments checked and converted from the script's
		// values; those under registerLuaMethod work on the Lua stack themselves.
		registerMethod("named", this, &Sample::named);
		registerMethod("flag", this, &Sample::flag);
		registerMethod("half", this, &Sample::half);
		registerMethod("greet", this, &Sample::greet);
		registerMethod("nothing", this, &Sample::nothing);
		registerMethod("many", this, &Sample::many);
		registerMethod("count", this, &Sample::count);
		registerMethod("fail", this, &Sample::fail);
		registerMethod("callBack", this, &Sample::callBack);
		registerLuaMethod("pair", this, &Sample::pair);
		registerLuaMethod("raw", this, &Sample::raw);
	}

	void named(lang::String s, float f)
	{
		++calls;
		log += std::string(s.c_str()) + ":" + std::to_string(int(f));
	}
	bool flag(bool b) { return !b; }
	float half(float f) { return f / 2; }
	lang::String greet(lang::String a, lang::String b) { return a + "," + b; }
	void nothing() { ++calls; }
	void many(lang::String s, float a, float b, float c, float d, float e, float f, bool g, bool h)
	{
		log = std::string(s.c_str()) + std::to_string(int(a + b + c + d + e + f)) + (g ? "T" : "F") + (h ? "T" : "F");
	}
	float count() const { return float(calls); }
	void fail(lang::String kind)
	{
		// The "{1}" in the argument must come through formatting as plain text; the tests expect
		// "Failed to open x{1}". Any other kind throws an int, which is no exception class at all.
		if (kind == lang::String("io"))
			lang::throwError(io::IOException(lang::Format("Failed to open {0}", "x{1}")));
		throw 42;
	}
	// Lets a script re-enter the interpreter through native code, so that an exception has to
	// cross several script and native layers.
	void callBack(lang::String name) { call(name.c_str()); }
	int pair(LuaState* state)
	{
		// Reads the first argument and leaves two results on the stack; the returned 2 says how
		// many there are. pair(1) gives 2 and "second".
		state->pushNumber(state->toNumber(1) + 1);
		state->pushString("second");
		return 2;
	}
	int raw(LuaState* state)
	{
		// Errors of the interpreter itself inside a raw member unwind as usual.
		lua_pushstring(state->lua(), "raised by the interpreter");
		// lua_error doesn't return; the return statement only satisfies the signature.
		return lua_error(state->lua());
	}
};

class LuaObjectTest : public ::testing::Test
{
protected:
	LuaState state;
	// Built from the state's address, so it must be declared after the state, and it is destroyed
	// before it.
	Sample obj{&state};

	void SetUp() override
	{
		// Makes the table a global, because the script below runs without an environment of its
		// own and has to find obj there.
		state.globals().setTable("obj", obj);
		// Scripts run with the object's table as their environment and reach the libraries.
		run(state, "setmetatable(obj, {__index = _G})");
	}

	// Runs code that should define f in the object's table, then calls f, and returns the message
	// of a LuaException from either step. Other exception types pass through. An f from an earlier
	// call stays in the table if the code doesn't replace it.
	std::string errorOf(const std::string& code)
	{
		try
		{
			run(state, code, &obj);
			obj.call("f");
		}
		catch (const LuaException& e)
		{
			return message(e);
		}
		return "no exception";
	}
};

} // namespace

TEST_F(LuaObjectTest, TableHoldsObjectGlobalsAndItself)
{
	lua_State* L = state.lua();
	// Drops the values pushed below, which the test doesn't pop itself.
	lua::LuaStackRestore restore(L);
	LuaState::pushTable(L, &obj);
	// Each push moves the table one place down: it is at -1 here, at -2 for "this" and at -3 for
	// "_G". The raw read avoids the __index fallback set up by the fixture.
	lua_rawgeti(L, -1, 0);
	EXPECT_EQ(static_cast<LuaObject*>(&obj), lua_touserdata(L, -1));
	lua_getfield(L, -2, "this");
	EXPECT_TRUE(lua_rawequal(L, -1, -3));
	lua_getfield(L, -3, "_G");
	EXPECT_TRUE(lua_rawequal(L, -1, LUA_GLOBALSINDEX));
}

TEST_F(LuaObjectTest, TypedMembersTakeExactTypes)
{
	// A surplus argument such as 'extra' is ignored. select('#', ...) counts results: none for a
	// void member, one for flag. Two calls of named and one of nothing make count() return 3.
	run(state,
		"named('a', 3) named('b', 4, 'extra') r1 = flag(false) r2 = half(5)"
		" r3 = greet('x', 'y') n = select('#', nothing()) nb = select('#', flag(true))"
		" c = count()",
		&obj);
	EXPECT_EQ("a:3b:4", obj.log);
	EXPECT_TRUE(obj.getBoolean("r1"));
	EXPECT_EQ(2.5f, obj.getNumber("r2"));
	EXPECT_EQ(lang::String("x,y"), obj.getString("r3"));
	EXPECT_EQ(0.f, obj.getNumber("n"));
	EXPECT_EQ(1.f, obj.getNumber("nb"));
	EXPECT_EQ(3.f, obj.getNumber("c"));
	// Nine arguments of mixed types: 1 to 6 add up to 21, and the flags give "TF".
	run(state, "many('m', 1, 2, 3, 4, 5, 6, true, false)", &obj);
	EXPECT_EQ("m21TF", obj.log);
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaObjectTest, WrongArgumentsThrowWithCallStack)
{
	struct Case
	{
		const char* code;
		const char* message;
	};
	// Positions count the script's arguments from 1, and the first mismatch is the one reported. A
	// missing argument is INVALID, while an explicit nil is NIL. The number 1 isn't taken as a
	// string, nor '2' as a number, although Lua itself would convert them.
	const Case cases[] = {
		{"function f()\n named('a', 'b')\nend",
			"Excepted type NUMBER at stack position 2 but found STRING\nCall stack:\nt.lua(2)\n(end)\n"},
		{"function f()\n named('a')\nend",
			"Excepted type NUMBER at stack position 2 but found INVALID\nCall stack:\nt.lua(2)\n(end)\n"},
		{"function f() named(1, 2) end",
			"Excepted type STRING at stack position 1 but found NUMBER\nCall stack:\nt.lua(1)\n(end)\n"},
		{"function f() half('2') end",
			"Excepted type NUMBER at stack position 1 but found STRING\nCall stack:\nt.lua(1)\n(end)\n"},
		{"function f() flag(nil) end",
			"Excepted type BOOLEAN at stack position 1 but found NIL\nCall stack:\nt.lua(1)\n(end)\n"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.message, errorOf(c.code)) << c.code;
	EXPECT_EQ(0, obj.calls); // the member never ran
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaObjectTest, RawMembersUseTheStack)
{
	run(state, "a, b = pair(1)", &obj);
	EXPECT_EQ(2.f, obj.getNumber("a"));
	EXPECT_EQ(lang::String("second"), obj.getString("b"));
	std::string m = errorOf("function f() raw() end");
	EXPECT_EQ("raised by the interpreter (call stack not available)", m);
}

TEST_F(LuaObjectTest, CallPassesArguments)
{
	run(state, "function g(s, t, n, b) got = s .. t .. n .. tostring(b) end", &obj);
	// The script needs tostring only for the boolean, since Lua's concatenation accepts strings
	// and numbers.
	obj.call("g", lang::String("a"), "b", 1.5f, true);
	EXPECT_EQ(lang::String("ab1.5true"), obj.getString("got"));
	EXPECT_EQ(0, state.top());

	// This code defines no f, so the call reaches a nil value.
	EXPECT_EQ("attempt to call a nil value (call stack not available)", errorOf("x = 1"));
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaObjectTest, CallingAFieldThatHoldsNoFunctionNamesItInTheDebugLog)
{
	// The third field is a table with a __call metamethod: it can be called like a function, so it
	// must run and log nothing.
	run(state, "notAFunction = 3 callable = setmetatable({}, {__call = function() called = true end})", &obj);
	const struct
	{
		const char* name;
		const char* logged;
	} cases[] = {
		{"missing",
			"Native code calls the script function \"missing\", but the table holds NIL, not a function, "
			"under that name\n"},
		{"notAFunction",
			"Native code calls the script function \"notAFunction\", but the table holds NUMBER, not a "
			"function, under that name\n"},
		{"callable", ""},
	};
	for (const auto& c : cases)
	{
		// Capturing starts before the debug log is switched on and ends after it is off, so the
		// text holds this call's output alone. The exception is caught in between to make sure
		// both are undone.
		testing::internal::CaptureStderr();
		lang::Debug::setEnabled(true);
		std::string error;
		try
		{
			obj.call(c.name);
		}
		catch (const LuaException& e)
		{
			error = message(e);
		}
		lang::Debug::setEnabled(false);
		const std::string log = testing::internal::GetCapturedStderr();
		// The line comes first; the interpreter's own error is raised as before.
		if (*c.logged != 0)
		{
			EXPECT_EQ(0u, log.find(c.logged)) << log;
			EXPECT_NE(std::string::npos, error.find("attempt to call")) << error;
		}
		else
		{
			EXPECT_EQ("", log);
			EXPECT_EQ("", error);
		}
	}
	EXPECT_TRUE(obj.getBoolean("called"));
}

TEST_F(LuaObjectTest, NativeExceptionsKeepTheirType)
{
	run(state,
		"function f() fail('io') end\nfunction g() fail('int') end\n"
		"function h() return pcall(fail, 'io') end\n"
		"function nested() callBack('f') end",
		&obj);
	try
	{
		obj.call("f");
		FAIL() << "no exception";
	}
	catch (const io::IOException& e)
	{
		EXPECT_EQ("Failed to open x{1}", message(e));
	}
	EXPECT_THROW(obj.call("g"), int);
	// Here the exception passes from fail through f, callBack and nested, and must still arrive
	// with its own type.
	EXPECT_THROW(obj.call("nested"), io::IOException);

	// A script may catch it; it sees the message.
	run(state, "ok, e = h()", &obj);
	EXPECT_FALSE(obj.getBoolean("ok"));
	EXPECT_EQ(lang::String("Failed to open x{1}"), obj.getString("e"));
	// The caught exception does not come back with a later error.
	EXPECT_THROW(run(state, "missing()", &obj), LuaException);
	EXPECT_EQ(0, state.top());
}

TEST_F(LuaObjectTest, CoroutinesCallTypedMembersOnly)
{
	// The first call logs 4 and yields half(4), so r is 2; the second resumes with y = 6. The raw
	// member is refused inside a coroutine with an error that names it, while the typed member's
	// exception arrives as its message.
	run(state,
		"co = coroutine.wrap(function(x) named('co', x); local y = coroutine.yield(half(x));"
		" named('co', y) end)\n"
		"r = co(4); co(6)\n"
		"ok, e = coroutine.resume(coroutine.create(function() pair(1) end))\n"
		"ok2, e2 = coroutine.resume(coroutine.create(function() fail('io') end))",
		&obj);
	EXPECT_EQ("co:4co:6", obj.log);
	EXPECT_EQ(2.f, obj.getNumber("r"));
	EXPECT_FALSE(obj.getBoolean("ok"));
	EXPECT_NE(-1, obj.getString("e").indexOf("coroutine"));
	EXPECT_FALSE(obj.getBoolean("ok2"));
	EXPECT_EQ(lang::String("Failed to open x{1}"), obj.getString("e2"));
	// error() inside a coroutine carries the coroutine's call stack.
	run(state, "ok3, e3 = coroutine.resume(coroutine.create(function()\n error('in co')\n end))", &obj);
	EXPECT_EQ(lang::String("in co\nCall stack:\nt.lua(2)\n(end)\n"), obj.getString("e3"));
	// The main thread must still raise errors normally after the failures inside coroutines.
	EXPECT_THROW(run(state, "error('after')", &obj), LuaException);
}

TEST_F(LuaObjectTest, StaysHealthyAfterManyErrors)
{
	// The braces and the backslash in scriptErr's text check that a message isn't treated as a
	// format. In caught, each pcall returns false, so all three errors are raised and caught in
	// one call.
	run(state,
		"function libErr() local t = nil; return t.x end\n"
		"function scriptErr() error('e{0}\\\\') end\n"
		"function typeErr() named('a', 'b') end\n"
		"function ioErr() fail('io') end\n"
		"function caught() return pcall(ioErr) or pcall(scriptErr) or pcall(libErr) end\n"
		"function coErr() return coroutine.resume(coroutine.create(typeErr)) end\n"
		"function deep(n) if n == 0 then return ioErr() end return deep(n - 1) end\n"
		"function ok(a) return a + 1 end",
		&obj);
	for (int i = 0; i < 1000; ++i)
	{
		switch (i % 7)
		{
		case 0: EXPECT_THROW(obj.call("libErr"), LuaException); break;
		case 1: EXPECT_THROW(obj.call("scriptErr"), LuaException); break;
		case 2: EXPECT_THROW(obj.call("typeErr"), LuaException); break;
		case 3: EXPECT_THROW(obj.call("ioErr"), io::IOException); break;
		case 4: EXPECT_NO_THROW(obj.call("caught")); break;
		case 5: EXPECT_NO_THROW(obj.call("coErr")); break;
		// The depth varies from 0 to 49, so the exception starts at different points of the
		// recursion.
		case 6: EXPECT_THROW(obj.call("deep", float(i % 50)), io::IOException); break;
		}
	}
	// With 1000 rounds, even one value left behind by a single kind of error would show here.
	EXPECT_EQ(0, state.top());
	EXPECT_EQ(0, lua_status(state.lua()));
	lua::LuaStackRestore restore(&state);
	// Pushes the function without calling it; with 41 as its one argument, the call leaves 42 on
	// top as its one result.
	obj.pushMember("ok");
	state.pushNumber(41);
	state.call(1, 1);
	EXPECT_EQ(42.f, state.toNumber(-1));
}
