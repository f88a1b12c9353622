// Cost of the scripting bridge against the same work written with the raw C API.
#include <lua/LuaObject.h>
#include <lua/LuaState.h>
#include <lua/LuaTable.h>
#include <io/ByteArrayInputStream.h>
#include <benchmark/benchmark.h>
#include <lauxlib.h>
#include <string>

namespace
{

// Times three kinds of crossing between C++ and Lua, each through the lua:: classes and again
// through plain lua_ calls: a script calling a native function, C++ calling a script function, and
// writing then reading a table field. Fixture compiles the script with the target's table as its
// environment, so the script's add finds whichever function is stored there. The raw loops keep
// the Lua stack level by hand.
class Target : public lua::LuaObject
{
public:
	explicit Target(lua::LuaState* state) : lua::LuaObject(state) { registerMethod("add", this, &Target::add); }
	float add(float a, float b) { return a + b; }
};

int rawAdd(lua_State* L)
{
	lua_pushnumber(L, luaL_checknumber(L, 1) + luaL_checknumber(L, 2));
	return 1;
}

void run(lua::LuaState& state, const std::string& code, lua::LuaTable* env)
{
	io::ByteArrayInputStream in(code.data(), int(code.size()));
	state.compile(&in, int(code.size()), "bench", env);
}

// One call of loop enters add 1000 times, which spreads the cost of entering loop itself thin; f
// only hands back its argument, leaving the call as the cost.
const char* const LOOP = "function loop() local s = 0 for i = 1, 1000 do s = add(s, 1) end return s end\n"
						 "function f(x) return x end";

/** A state with the object's table as the scripts' environment; add is typed or raw. */
struct Fixture
{
	// Must stay declared before target, which is constructed with its address and destroyed first.
	lua::LuaState state;
	Target target{&state};

	explicit Fixture(bool rawAddFunction)
	{
		if (rawAddFunction)
		{
			lua_State* L = state.lua();
			lua::LuaState::pushTable(L, &target);
			lua_pushcfunction(L, rawAdd);
			// Replaces the typed add under the same key, so the same script reaches rawAdd; this
			// pops the function, and the table is popped next.
			lua_setfield(L, -2, "add");
			lua_pop(L, 1);
		}
		run(state, LOOP, &target);
	}
};

void BM_TypedNativeCall_Bridge(benchmark::State& st)
{
	Fixture fx(false);
	for (auto _ : st)
	{
		// Lives for one pass, so that values left by the push and the call do not pile up on the
		// stack.
		lua::LuaStackRestore restore(&fx.state);
		fx.target.pushMember("loop");
		fx.state.call(0, 1);
	}
	st.SetItemsProcessed(st.iterations() * 1000);
}

void BM_TypedNativeCall_Raw(benchmark::State& st)
{
	Fixture fx(true);
	lua_State* L = fx.state.lua();
	for (auto _ : st)
	{
		lua::LuaState::pushTable(L, &fx.target);
		lua_getfield(L, -1, "loop");
		lua_call(L, 0, 1);
		// The result and the table; lua_call has already removed the function.
		lua_pop(L, 2);
	}
	st.SetItemsProcessed(st.iterations() * 1000);
}

void BM_ScriptCall_Bridge(benchmark::State& st)
{
	Fixture fx(false);
	for (auto _ : st)
		fx.target.call("f", 1.5f);
}

void BM_ScriptCall_Raw(benchmark::State& st)
{
	Fixture fx(false);
	lua_State* L = fx.state.lua();
	int ref = fx.target.reference();
	for (auto _ : st)
	{
		lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
		lua_pushstring(L, "f");
		lua_rawget(L, -2);
		lua_pushnumber(L, 1.5f);
		// No results are kept, so only the table is left to pop.
		lua_call(L, 1, 0);
		lua_pop(L, 1);
	}
}

void BM_TableGetSet_Bridge(benchmark::State& st)
{
	lua::LuaState state;
	lua::LuaTable table(&state);
	float v = 0;
	for (auto _ : st)
	{
		table.setNumber("volume", v);
		// Each pass stores what the last one computed. From 16777216 on, adding 1 no longer
		// changes a float, but the work stays the same.
		v = table.getNumber("volume") + 1;
	}
	benchmark::DoNotOptimize(v);
}

void BM_TableGetSet_Raw(benchmark::State& st)
{
	lua::LuaState state;
	lua::LuaTable table(&state);
	lua_State* L = state.lua();
	int ref = table.reference();
	float v = 0;
	for (auto _ : st)
	{
		lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
		lua_pushstring(L, "volume");
		lua_pushnumber(L, v);
		lua_rawset(L, -3);
		lua_pop(L, 1);
		lua_rawgeti(L, LUA_REGISTRYINDEX, ref);
		lua_pushstring(L, "volume");
		lua_rawget(L, -2);
		v = lua_tonumber(L, -1) + 1;
		lua_pop(L, 2);
	}
	benchmark::DoNotOptimize(v);
}

} // namespace

BENCHMARK(BM_TypedNativeCall_Bridge);
BENCHMARK(BM_TypedNativeCall_Raw);
BENCHMARK(BM_ScriptCall_Bridge);
BENCHMARK(BM_ScriptCall_Raw);
BENCHMARK(BM_TableGetSet_Bridge);
BENCHMARK(BM_TableGetSet_Raw);
