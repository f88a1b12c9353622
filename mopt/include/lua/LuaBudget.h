#ifndef LUA_LUABUDGET_H
#define LUA_LUABUDGET_H

#include <cstddef>

namespace lua
{

/**
 * The bounds of a chunk that is data from outside (a save file), run by LuaState::compile: the
 * virtual-machine instructions it may execute and the bytes by which it may grow the interpreter's
 * memory. A chunk that passes either is stopped (lua::LuaBudgetException), also when it catches
 * errors with pcall or runs a coroutine it made.
 *
 * Native functions run where the count does not reach: only what they allocate is bounded. So
 * while the chunk runs, strings have no methods (an empty string repeated two thousand million
 * times takes seconds without allocating a byte), and a chunk that must be bounded should have an
 * environment without native functions, as a table read from a save has.
 */
struct LuaBudget
{
	/** Instructions the chunk may execute, counted in steps of a thousand. */
	long instructions;
	/** Bytes by which the chunk may grow the memory; what it frees counts back. */
	size_t bytes;
};

} // lua

#endif
