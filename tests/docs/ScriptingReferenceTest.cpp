// docs/scripting.md names exactly the functions that scripts and the engine exchange: the native
// functions registered in the game table, in "res" and in "particles", and the script functions
// that native code calls by name. A function added, renamed or removed on either side without
// the reference fails here.
#include <script/GameLua.h>
#include <particles/Particles.h>
#include <game/LuaResources.h>
#include <lua/LuaState.h>
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

namespace
{

typedef std::set<std::string> Names;

const std::string SOURCE = MOPT_SOURCE_DIR;

std::string contentsOf(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

/** The names of the rows "| `name(...` of each "## " section of the reference, by heading. */
std::map<std::string, Names> documentedFunctions()
{
	std::map<std::string, Names> sections;
	std::istringstream lines(contentsOf(SOURCE + "/docs/scripting.md"));
	const std::regex row("^\\| `([A-Za-z_][A-Za-z0-9_]*)\\(");
	std::string heading;
	for (std::string line; std::getline(lines, line);)
	{
		std::smatch m;
		if (line.compare(0, 3, "## ") == 0)
			heading = line.substr(3);
		else if (std::regex_search(line, m, row))
			EXPECT_TRUE(sections[heading].insert(m[1].str()).second) << m[1] << " twice under " << heading;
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

/**
 * The script functions that native code calls: the string literals in the first argument of
 * every call(...) of the game's and the engine's sources (a choice like
 * call(active ? "gameResumed" : "gamePaused") gives both).
 */
Names calledByNativeCode()
{
	Names names;
	const std::regex literal("\"([A-Za-z_][A-Za-z0-9_]*)\"");
	for (const char* folder : {"source", "mopt"})
	{
		for (const auto& entry : std::filesystem::recursive_directory_iterator(SOURCE + "/" + folder))
		{
			const std::string extension = entry.path().extension().string();
			if (!entry.is_regular_file() || (extension != ".cpp" && extension != ".h"))
				continue;
			const std::string text = contentsOf(entry.path().string());
			for (size_t at = text.find("call("); at != std::string::npos; at = text.find("call(", at + 5))
			{
				// A member call: ".call(" or "->call(" or a bare "call(" (not lua_call, pcall, ...).
				const char before = at > 0 ? text[at - 1] : ' ';
				if (std::isalnum(static_cast<unsigned char>(before)) || before == '_')
					continue;
				int depth = 0;
				size_t end = at + 5;
				for (; end < text.size(); ++end)
				{
					const char c = text[end];
					if (c == '"')
						end = text.find('"', end + 1);
					else if (c == '(')
						++depth;
					else if (c == ')' && depth-- == 0)
						break;
					else if (c == ',' && depth == 0)
						break;
					if (end == std::string::npos)
						break;
				}
				const std::string first = text.substr(at + 5, end == std::string::npos ? 0 : end - at - 5);
				for (std::sregex_iterator m(first.begin(), first.end(), literal), none; m != none; ++m)
					names.insert((*m)[1].str());
			}
		}
	}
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
