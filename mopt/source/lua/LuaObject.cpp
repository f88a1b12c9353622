#include <lua/LuaObject.h>
#include <lang/Debug.h>
#include <lauxlib.h>

namespace lua
{

LuaObject::LuaObject(LuaState* state) : LuaTable(state)
{
	lua_State* lua = state->lua();
	LuaStackRestore restore(lua);
	LuaState::pushTable(lua, this);
	lua_pushlightuserdata(lua, this);
	lua_rawseti(lua, -2, 0);
	lua_pushstring(lua, "_G");
	lua_pushvalue(lua, LUA_GLOBALSINDEX);
	lua_rawset(lua, -3);
	lua_pushstring(lua, "this");
	lua_pushvalue(lua, -2);
	lua_rawset(lua, -3);
}

LuaObject::~LuaObject() {}

void LuaObject::registerClosure(const char* name, const LuaFunctor* functor, lua_CFunction dispatch)
{
	lua_State* lua = state()->lua();
	LuaStackRestore restore(lua);
	LuaState::pushTable(lua, this);
	lua_pushstring(lua, name);
	lua_pushlightuserdata(lua, functor->object);
	lua_pushlightuserdata(lua, functor->method[0]);
	lua_pushlightuserdata(lua, functor->method[1]);
	lua_pushcclosure(lua, dispatch, 3);
	// Raw: the object's table has no metatable, so this is the plain assignment.
	lua_rawset(lua, -3);
}

void LuaObject::reportUncallable(const char* name) const
{
	lua_State* lua = state()->lua();
	// A table or userdata with a __call metamethod is called as a function.
	if (luaL_getmetafield(lua, -1, "__call"))
	{
		lua_pop(lua, 1);
		return;
	}
	lang::Debug::printf("Native code calls the script function \"%s\", but the table holds %s, not a function, "
						"under that name\n",
		name, LuaState::toString(LuaState::Type(lua_type(lua, -1))));
}

} // lua
