// The game table's diagnostics (printing, deliberate failures, the globals' names) and its
// game parameters.
#include <script/GameLua.h>
#include <lua/LuaStackTable.h>
#include <lua/LuaState.h>
#include <lua/LuaTableWalk.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/throwError.h>

// Passing the text through "%s" keeps a percent sign in it literal. No line end is added.
void GameLua::print(lang::String text) { lang::Debug::printf("%s", text.c_str()); }

void GameLua::throwException(lang::String) { lang::throwError(lang::Exception()); }

void GameLua::printGlobals()
{
	// The walk covers this table itself. Functions are left out by value type, and keys other than
	// strings and numbers print nothing.
	lua::walkTable(*this, [](const lua::LuaTableEntry& entry) {
		if (entry.valueType() == lua::LuaState::FUNCTION)
			return;
		if (entry.keyType() == lua::LuaState::STRING)
			lang::Debug::printf("Name: %s\n", entry.keyString().c_str());
		else if (entry.keyType() == lua::LuaState::NUMBER)
			lang::Debug::printf("Number: %f\n", double(entry.keyNumber()));
	});
}

int GameLua::setGameParameters(lua::LuaState* state)
{
	// The size is tested first, because index -1 names nothing on an empty stack.
	if (state->top() < 1 || !state->isTable(-1))
		return 0;
	const lua::LuaStackTable parameters = lua::LuaStackTable::at(state->lua(), -1);
	// A missing or non-boolean field leaves the setting as it was.
	if (parameters.isBoolean("deterministicPhysics"))
		m_deterministicPhysics = parameters.getBoolean("deterministicPhysics");
	return 0;
}
