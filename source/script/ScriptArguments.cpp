#include <script/ScriptArguments.h>
#include <lua/LuaState.h>

lua::LuaTable tableOnTop(lua::LuaState* state)
{
	lua_State* lua = state->lua();
	const int top = lua_gettop(lua) > 0 ? lua_gettop(lua) : 1;
	if (lua_type(lua, top) != LUA_TTABLE)
		lua::LuaState::checkType(lua, top, lua::LuaState::TABLE);
	return state->toTable(top);
}
