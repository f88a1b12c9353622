#ifndef LUA_BOUNDEDRUN_H
#define LUA_BOUNDEDRUN_H

#include <lua/LuaBudget.h>
#include <lua.h>

namespace lua
{

/**
 * Scope of a chunk's run under a budget: a count hook, an allocator that refuses growth past the
 * budget, and strings without methods. Once the budget is spent every growth is refused and the
 * hook stops the chunk at each of its instructions, so that no pcall can catch the stop for good.
 * The destructor puts the hook, the allocator and the strings' metatable back as they were.
 */
class BoundedRun
{
public:
	BoundedRun(lua_State* lua, const LuaBudget& budget);
	~BoundedRun();

	/** Whether the chunk used up its budget. */
	bool spent() const { return m_spent; }

private:
	lua_State* m_lua;
	lua_Alloc m_alloc;
	void* m_allocData;
	lua_Hook m_hook;
	int m_hookMask;
	int m_hookCount;
	/** Registry references of a string and of the strings' metatable. */
	int m_string;
	int m_stringMethods;
	long m_steps;
	long long m_limit;
	/** Bytes allocated less bytes freed since the run began. */
	long long m_grown;
	bool m_spent;

	static void* allocate(void* data, void* block, size_t oldSize, size_t newSize);
	static void countHook(lua_State* lua, lua_Debug* where);

	BoundedRun(const BoundedRun&) = delete;
	BoundedRun& operator=(const BoundedRun&) = delete;
};

} // lua

#endif
