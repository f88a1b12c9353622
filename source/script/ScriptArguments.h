#ifndef SCRIPTARGUMENTS_H
#define SCRIPTARGUMENTS_H

#include <lua/LuaTable.h>

namespace lua
{
class LuaState;
}

/** The table on top of the script stack; the bridge's type error when something else is there. */
lua::LuaTable tableOnTop(lua::LuaState* state);

#endif
