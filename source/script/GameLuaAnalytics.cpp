#include <script/GameLua.h>
#include <online/analytics/GameFlurry.h>
#include <lang/Debug.h>
#include <lua/LuaState.h>
#include <lua/LuaTableWalk.h>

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
	lua::walkTable(source, [&](const lua::LuaTableEntry& entry) {
		if (entry.keyType() != lua::LuaState::STRING || entry.valueType() != lua::LuaState::STRING)
			return;
		const lang::String key = entry.keyString();
		const lang::String value = entry.valueString();
		lang::Debug::printf("Param: %s = %s\n", key.c_str(), value.c_str());
		parameters[key] = value;
	});
	GameFlurry::logEvent(name, parameters);
}
