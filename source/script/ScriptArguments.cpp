#include <script/ScriptArguments.h>
#include <lua/LuaState.h>

lua::LuaTable tableOnTop(lua::LuaState* state)
{
	// With nothing on the stack, the type error names position 1.
	const int top = state->top() > 0 ? state->top() : 1;
	return state->toTable(top);
}
