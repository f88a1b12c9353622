// docs/scripting.md names exactly the functions that scripts and the engine exchange: the native
// functions registered in the game table, in "res" and in "particles", and the script functions
// that native code calls by name. A function added, renamed or removed on either side without
// the reference fails here.
#include "ReferenceText.h"
#include <script/GameLua.h>
#include <particles/Particles.h>
#include <game/LuaResources.h>
#include <lua/LuaState.h>
#include <gtest/gtest.h>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{

typedef std::set<std::string> Names;

/** The names of the rows "| `name(...` of each "## " section of the reference, by heading. */
std::map<std::string, Names> documentedFunctions()
{
	std::map<std::string, Names> sections;
	std::istringstream lines(reference::text());
	const std::regex row("^\\| `([A-Za-z_][A-Za-z0-9_]*)\\(");
	std::string heading;
	for (std::string line; std::getline(lines, line);)
	{
		std::smatch m;
		if (line.compare(0, 3, "## ") == 0)
		{
			heading = line.substr(3);
		}
		else if (std::regex_search(line, m, row))
		{
			EXPECT_TRUE(sections[heading].insert(m[1].str()).second) << m[1] << " twice under " << heading;
		}
	}
	return sections;
}

/** The string keys of a script table whose values are functions. */
Names functionsOf(lua::LuaState& state, const lua::LuaTable& table)
{
	Names names;
	lua_State* lua = state.lua();
	lua::LuaStackRestore restore(lua);
	lua::LuaState::pushTable(lua, &table);
	const int index = lua_gettop(lua);
	lua_pushnil(lua);
	while (lua_next(lua, index) != 0)
	{
		if (lua_type(lua, -2) == LUA_TSTRING && lua_type(lua, -1) == LUA_TFUNCTION)
			names.insert(lua_tostring(lua, -2));
		lua_pop(lua, 1);
	}
	return names;
}

/** The script functions that native code calls by name. */
Names calledByNativeCode()
{
	Names names;
	for (const reference::CallSite& site : reference::nativeCallSites())
		names.insert(site.names.begin(), site.names.end());
	return names;
}

std::string listed(const Names& names)
{
	std::string text;
	for (const std::string& name : names)
		text += " " + name;
	return text;
}

/** Fails with the names that only one side has. */
void expectSameNames(const Names& registered, const Names& documented, const std::string& what)
{
	Names missing, extra;
	for (const std::string& name : registered)
		if (!documented.count(name))
			missing.insert(name);
	for (const std::string& name : documented)
		if (!registered.count(name))
			extra.insert(name);
	EXPECT_TRUE(missing.empty()) << what << ": not in docs/scripting.md:" << listed(missing);
	EXPECT_TRUE(extra.empty()) << what << ": in docs/scripting.md but not in the program:" << listed(extra);
}

TEST(ScriptingReference, NamesEveryFunctionThatScriptsAndTheEngineExchange)
{
	std::map<std::string, Names> documented = documentedFunctions();

	Names gameTable;
	for (const lang::String& name : GameLua::scriptFunctionNames())
		gameTable.insert(name.c_str());
	ASSERT_GT(gameTable.size(), 100u);
	expectSameNames(gameTable, documented["The game table's functions"], "the game table");

	lua::LuaState state;
	lang::Ptr<game::LuaResources> res = new game::LuaResources(&state, nullptr);
	lang::Ptr<Particles> particles = new Particles(&state, nullptr, nullptr);
	expectSameNames(functionsOf(state, *res), documented["The resource table \"res\""], "\"res\"");
	expectSameNames(functionsOf(state, *particles), documented["The particle table \"particles\""], "\"particles\"");

	const Names called = calledByNativeCode();
	ASSERT_TRUE(called.count("update") && called.count("gamePaused")) << listed(called);
	expectSameNames(called, documented["Functions the engine calls"], "functions native code calls");
}

} // namespace
