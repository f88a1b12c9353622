#include <script/GameLua.h>
#include <online/analytics/GameFlurry.h>
#include <lang/Debug.h>
#include <lua/LuaState.h>

void GameLua::logFlurryEvent(lang::String name)
{
	lang::Debug::printf("Analytics event: %s\n", name.c_str());
	GameFlurry::logEvent(name);
}

void GameLua::logFlurryEventWithParam(lang::String name, lang::String key, lang::String value)
{
	lang::Debug::printf("Analytics event: %s (%s = %s)\n", name.c_str(), key.c_str(), value.c_str());
	GameFlurry::logEvent(name, key, value);
}

void GameLua::logFlurryEventWithParams(lang::String name, lang::String table)
{
	lang::Debug::printf("Analytics event: %s\n", name.c_str());
	// A field that is not a table raises the script error here, before anything is logged.
	const lua::LuaTable source = getTable(table);

	// Only entries whose key and value are both strings count (numbers do not).
	AnalyticsClient::Parameters parameters;
	lua_State* L = state()->lua();
	lua::LuaStackRestore restore(state());
	lua::LuaState::pushTable(L, &source);
	const int at = lua_gettop(L);
	lua_pushnil(L);
	while (lua_next(L, at) != 0)
	{
		if (lua_type(L, -2) == LUA_TSTRING && lua_type(L, -1) == LUA_TSTRING)
		{
			const lang::String key(lua_tostring(L, -2));
			const lang::String value(lua_tostring(L, -1));
			lang::Debug::printf("Param: %s = %s\n", key.c_str(), value.c_str());
			parameters[key] = value;
		}
		lua_pop(L, 1);
	}
	GameFlurry::logEvent(name, parameters);
}
