#ifndef LUA_LUABUDGETEXCEPTION_H
#define LUA_LUABUDGETEXCEPTION_H

#include <lang/Exception.h>

namespace lua
{

/**
 * A chunk run under a lua::LuaBudget used it up and was stopped. Not a script error (no
 * lua::LuaException): nothing the chunk did counts, whatever it assigned before.
 */
class LuaBudgetException : public lang::Exception
{
public:
	LuaBudgetException() {}
	explicit LuaBudgetException(const lang::Format& message) : lang::Exception(message) {}
};

} // lua

#endif
