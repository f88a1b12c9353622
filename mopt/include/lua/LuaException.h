#ifndef LUA_LUAEXCEPTION_H
#define LUA_LUAEXCEPTION_H

#include <lang/Exception.h>

namespace lua
{

/** Script errors and failures of the scripting bridge; the message carries the script call stack. */
class LuaException : public lang::Exception
{
public:
	LuaException() {}
	explicit LuaException(const lang::Format& message) : lang::Exception(message) {}
};

} // lua

#endif
