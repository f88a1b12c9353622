#include "BoundedRun.h"
#include <lauxlib.h>

namespace lua
{

namespace
{

/** Instructions between two calls of the count hook. */
const int STEP = 1000;

} // namespace

BoundedRun::BoundedRun(lua_State* lua, const LuaBudget& budget) :
	m_lua(lua),
	m_alloc(nullptr),
	m_allocData(nullptr),
	m_hook(nullptr),
	m_hookMask(0),
	m_hookCount(0),
	m_string(LUA_NOREF),
	m_stringMethods(LUA_NOREF),
	m_steps(budget.instructions / STEP > 0 ? budget.instructions / STEP : 1),
	m_limit((long long)budget.bytes),
	m_grown(0),
	m_spent(false)
{
	// Only these references allocate: the destructor, which must not throw, allocates nothing.
	lua_pushliteral(lua, "");
	lua_pushvalue(lua, -1);
	m_string = luaL_ref(lua, LUA_REGISTRYINDEX);
	if (!lua_getmetatable(lua, -1))
		lua_pushnil(lua);
	m_stringMethods = luaL_ref(lua, LUA_REGISTRYINDEX);
	lua_pushnil(lua);
	lua_setmetatable(lua, -2);
	lua_pop(lua, 1);

	m_alloc = lua_getallocf(lua, &m_allocData);
	lua_setallocf(lua, allocate, this);
	m_hook = lua_gethook(lua);
	m_hookMask = lua_gethookmask(lua);
	m_hookCount = lua_gethookcount(lua);
	lua_sethook(lua, countHook, LUA_MASKCOUNT, STEP);
}

BoundedRun::~BoundedRun()
{
	lua_sethook(m_lua, m_hook, m_hookMask, m_hookCount);
	lua_setallocf(m_lua, m_alloc, m_allocData);
	lua_rawgeti(m_lua, LUA_REGISTRYINDEX, m_string);
	lua_rawgeti(m_lua, LUA_REGISTRYINDEX, m_stringMethods);
	lua_setmetatable(m_lua, -2);
	lua_pop(m_lua, 1);
	luaL_unref(m_lua, LUA_REGISTRYINDEX, m_stringMethods);
	luaL_unref(m_lua, LUA_REGISTRYINDEX, m_string);
}

void* BoundedRun::allocate(void* data, void* block, size_t oldSize, size_t newSize)
{
	BoundedRun* run = static_cast<BoundedRun*>(data);
	if (newSize > oldSize)
	{
		const long long growth = (long long)(newSize - oldSize);
		if (run->m_spent || growth > run->m_limit - run->m_grown)
		{
			// The interpreter raises a memory error; the next instruction of the main thread stops the chunk.
			run->m_spent = true;
			lua_sethook(run->m_lua, countHook, LUA_MASKCOUNT, 1);
			return nullptr;
		}
	}
	void* result = run->m_alloc(run->m_allocData, block, oldSize, newSize);
	if (result != nullptr || newSize == 0)
		run->m_grown += (long long)newSize - (long long)oldSize;
	return result;
}

void BoundedRun::countHook(lua_State* lua, lua_Debug*)
{
	void* data = nullptr;
	if (lua_getallocf(lua, &data) != allocate)
	{
		// A thread made during a run that has ended: the budget is gone, and so goes the hook.
		lua_sethook(lua, nullptr, 0, 0);
		return;
	}
	BoundedRun* run = static_cast<BoundedRun*>(data);
	if (!run->m_spent && --run->m_steps > 0)
		return;
	run->m_spent = true;
	// From now on the hook comes at every instruction of this thread: a pcall that caught the stop
	// gets it again at once.
	lua_sethook(lua, countHook, LUA_MASKCOUNT, 1);
	// The stop is a memory error (the allocator refuses every growth now). lua_error would call
	// the handler of an xpcall, which would run here inside the hook, where no hook comes.
	lua_newuserdata(lua, 1);
	lua_error(lua); // not reached: the allocation above raised
}

} // lua
