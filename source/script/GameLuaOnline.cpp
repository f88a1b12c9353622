#include <script/GameLua.h>
#include <online/leaderboards/GameCenter.h>
#include <online/ads/iAdDelegate.h>
#include <lang/Debug.h>
#include <lang/HashtableIterator.h>
#include <lua/LuaStackRestore.h>
#include <cmath>

// The game object's side of the leaderboard and achievement service and of the ad banner. The
// bridge's answers arrive here on the main thread between frames and become the table
// "gameCenter" and calls of the scripts' functions.

namespace
{

/** table[key] into out when it is a table. */
bool tableField(const lua::LuaTable& table, const lang::String& key, lua::LuaTable& out)
{
	if (!table.isTable(key))
		return false;
	out = table.getTable(key);
	return true;
}

/** Whether table[key] is the boolean true (not merely a true value). */
bool isTrue(const lua::LuaTable& table, const char* key) { return table.isBoolean(key) && table.getBoolean(key); }

/** A number from a script that must become an int: finite and within the 32-bit range. */
bool fitsInt(float value)
{
	return std::isfinite(value) && double(value) > -2147483649.0 && double(value) < 2147483648.0;
}

/** The string value of the walked table's current entry (value on top, key below). */
bool stringEntry(lua_State* L, lang::String& key, lang::String& value)
{
	if (lua_type(L, -2) != LUA_TSTRING || lua_type(L, -1) != LUA_TSTRING)
		return false;
	key = lua_tostring(L, -2);
	value = lua_tostring(L, -1);
	return true;
}

} // namespace

// ---- Script functions ----

void GameLua::initGameCenter()
{
	lang::Debug::printf("GameLua initGameCenter \n");
	if (m_gameCenter != nullptr)
		m_gameCenter->init();
}

void GameLua::showLeaderboards()
{
	lang::Debug::printf("GameLua showLeaderboards \n");
	if (m_gameCenter != nullptr)
		m_gameCenter->showLeaderboards();
}

void GameLua::showAchievements()
{
	lang::Debug::printf("GameLua showAchievements \n");
	if (m_gameCenter != nullptr)
		m_gameCenter->showAchievement();
}

void GameLua::postHighscore(lang::String category, float score)
{
	// Only a signed-in game reports scores. A score the service cannot take, or a category the
	// game does not define, is reported nowhere (it must not reach the service or its saved
	// scores) and the debug log says so: a frame is not ended for it.
	if (!isTrue(*this, "gameCenterEnabled") || m_gameCenter == nullptr)
		return;
	if (!GameCenter::isReportableScore(double(score)))
	{
		lang::Debug::printf("postHighscore: the score %g for %s is not a finite number within the 32-bit range: "
							"it is not reported\n",
			double(score), category.c_str());
		return;
	}
	bool known = false;
	if (isTable("leaderboards"))
	{
		lua_State* L = state()->lua();
		lua::LuaStackRestore restore(state());
		pushMember("leaderboards");
		const int table = lua_gettop(L);
		lua_pushnil(L);
		while (!known && lua_next(L, table) != 0)
		{
			known = lua_type(L, -1) == LUA_TSTRING && category == lang::String(lua_tostring(L, -1));
			lua_pop(L, 1);
		}
	}
	if (!known)
	{
		lang::Debug::printf("postHighscore: %s is not a leaderboard category of the game: the score is not reported\n",
			category.c_str());
		return;
	}
	m_gameCenter->postHighscore(category, double(score));
}

void GameLua::unlockAchievement(lang::String id, lang::String)
{
	if (!isTrue(*this, "gameCenterEnabled") || m_gameCenter == nullptr)
		return;
	lua::LuaTable gameCenter, achievements, achievement;
	if (!tableField(*this, "gameCenter", gameCenter) || !tableField(gameCenter, "achievements", achievements) ||
		!tableField(achievements, id, achievement))
		return;
	if (!achievement.isBoolean("completed") || achievement.getBoolean("completed"))
		return;
	m_gameCenter->unlockAchievement(id, 100.f);
}

void GameLua::getLeaderboardScoresForRange(lang::String category, float from, float count)
{
	lua::LuaTable gameCenter, leaderboards, entry;
	if (!tableField(*this, "gameCenter", gameCenter) || !tableField(gameCenter, "leaderboards", leaderboards) ||
		!tableField(leaderboards, category, entry))
		return;
	// A range the service cannot take loads nothing (the entry is not marked as loading).
	if (!fitsInt(from) || !fitsInt(count))
	{
		lang::Debug::printf("getLeaderboardScoresForRange: the range %g, %g of %s is not two finite numbers within "
							"the 32-bit range: nothing is loaded\n",
			double(from), double(count), category.c_str());
		return;
	}
	entry.setBoolean("loading", true);
	if (m_gameCenter != nullptr)
		m_gameCenter->getLeaderboardScoresForRange(category, int(from), int(count));
}

void GameLua::getLeaderboardScoresForPlayers() {}

void GameLua::enableiAds()
{
	lang::Debug::printf("Gamelua: enableiAds \n");
	if (m_iAd != nullptr)
		m_iAd->enableAds();
}

void GameLua::disableiAds()
{
	lang::Debug::printf("Gamelua: disableiAds \n");
	if (m_iAd != nullptr)
		m_iAd->disableAds();
}

void GameLua::ignoreAdRequest() {}

// ---- Results of the game-service bridge ----

void GameLua::prepareGameCenter(GameCenter* gameCenter, const lang::String& playerID, const lang::String& alias)
{
	m_gameCenter = gameCenter;
	setBoolean("gameCenterEnabled", true);
	lua::LuaTable table(state());
	setTable("gameCenter", table);
	table.setTable("achievements", lua::LuaTable(state()));
	table.setTable("leaderboards", lua::LuaTable(state()));
	table.setString("localPlayerID", playerID);
	table.setString("localPlayerAlias", alias);
	getLeaderboardCategories();
	getAchievements();
	call("enableGameCenter");
}

void GameLua::hideLoadingInitGameCenter() { call("hideLoadingInitGameCenter"); }

void GameLua::removeGameCenter()
{
	setBoolean("gameCenterEnabled", false);
	setNumber("localPlayerID", 0.f);
	call("disableGameCenter");
}

void GameLua::removeSupport()
{
	setBoolean("gameCenterEnabled", false);
	setNumber("localPlayerID", 0.f);
	setBoolean("gameCenterSupported", false);
	call("disableGameCenter");
}

void GameLua::getLeaderboardCategories()
{
	getTable("gameCenter").getTable("leaderboards").setBoolean("loading", true);
	if (m_gameCenter != nullptr)
		m_gameCenter->loadLeaderboardCategories();
}

void GameLua::getAchievements()
{
	getTable("gameCenter").getTable("achievements").setBoolean("loading", true);
	if (m_gameCenter != nullptr)
		m_gameCenter->loadAchievementMetaData();
}

void GameLua::setLeaderboardCategories(lang::Hashtable<lang::String, lang::String>& categories)
{
	lua::LuaTable leaderboards = getTable("gameCenter").getTable("leaderboards");
	leaderboards.setBoolean("loading", false);
	for (lang::HashtableIterator<lang::String, lang::String> it(categories); it.valid(); it.next())
	{
		lua::LuaTable entry(state());
		entry.setString("title", it.value());
		entry.setBoolean("posted", false);
		leaderboards.setTable(it.key(), entry);
		getLeaderboardScoresForRange(it.key(), 1.f, 1.f);
	}
}

void GameLua::setLeaderboardScores(
	lang::Array<ScoreData> scores, lang::String category, int range, int localRank, int localScore)
{
	lua::LuaTable gameCenter, leaderboards, entry;
	if (!tableField(*this, "gameCenter", gameCenter) || !tableField(gameCenter, "leaderboards", leaderboards) ||
		!tableField(leaderboards, category, entry))
		return;
	entry.setNumber("range", float(range));
	entry.setNumber("localRank", float(localRank));
	entry.setNumber("localScore", float(localScore));
	entry.setBoolean("loading", false);
	for (const ScoreData& score : scores)
	{
		lua::LuaTable row(state());
		row.setString("playerID", score.playerID);
		row.setString("alias", score.alias);
		row.setNumber("rank", float(score.rank));
		row.setNumber("score", float(score.score));
		row.setString("formattedValue", score.formattedValue);
		row.setString("category", score.category);
		entry.setTable(score.rank, row);
	}
	leaderboards.setTable(category, entry);
	if (isTrue(gameCenter, "safeToRefresh"))
		call("setIndicatorPositions");
}

void GameLua::highScoresPosted(lang::String category)
{
	lua::LuaTable gameCenter, leaderboards, entry;
	if (!tableField(*this, "gameCenter", gameCenter) || !tableField(gameCenter, "leaderboards", leaderboards) ||
		!tableField(leaderboards, category, entry))
		return;
	entry.setBoolean("posted", true);
	if (!isTable("leaderboards"))
		return;
	// The first string-keyed definition of the category asks for its top entry again.
	bool defined = false;
	{
		lua_State* L = state()->lua();
		lua::LuaStackRestore restore(state());
		pushMember("leaderboards");
		const int table = lua_gettop(L);
		lua_pushnil(L);
		lang::String key, value;
		while (!defined && lua_next(L, table) != 0)
		{
			defined = stringEntry(L, key, value) && value == category;
			lua_pop(L, 1);
		}
	}
	if (defined)
		getLeaderboardScoresForRange(category, 1.f, 1.f);
}

void GameLua::setAchievementMetaData(lang::Array<AchievementData> records)
{
	lua::LuaTable achievements = getTable("gameCenter").getTable("achievements");
	for (const AchievementData& record : records)
	{
		lua::LuaTable achievement(state());
		achievement.setString("title", record.title);
		achievement.setString("achievedText", record.achievedDescription);
		achievement.setBoolean("completed", false);
		achievements.setTable(record.identifier, achievement);
		if (!isTable("achievements"))
			continue;
		// The icon of the first string-keyed definition with this id that names one.
		lua_State* L = state()->lua();
		lua::LuaStackRestore restore(state());
		pushMember("achievements");
		const int table = lua_gettop(L);
		lua_pushnil(L);
		while (lua_next(L, table) != 0)
		{
			if (lua_type(L, -2) == LUA_TSTRING && lua_istable(L, -1))
			{
				lua::LuaTable definition = state()->toTable(-1);
				if (definition.isString("id") && definition.getString("id") == record.identifier &&
					definition.isString("icon"))
				{
					achievement.setString("icon", definition.getString("icon"));
					break;
				}
			}
			lua_pop(L, 1);
		}
	}
	if (m_gameCenter != nullptr)
		m_gameCenter->loadAchievements();
}

void GameLua::setAchievements(lang::Array<AchievementData> records)
{
	lua::LuaTable achievements = getTable("gameCenter").getTable("achievements");
	for (const AchievementData& record : records)
	{
		lua::LuaTable achievement;
		if (!tableField(achievements, record.identifier, achievement))
			continue;
		achievement.setBoolean("completed", record.completed);
		achievement.setBoolean("hidden", record.hidden);
		achievement.setNumber("percentComplete", record.percentComplete);
	}
	achievements.setBoolean("loading", false);
}

void GameLua::showAchievementPopUp(lang::String id)
{
	lua::LuaTable gameCenter, achievements, achievement;
	if (tableField(*this, "gameCenter", gameCenter) && tableField(gameCenter, "achievements", achievements) &&
		tableField(achievements, id, achievement))
		achievement.setBoolean("completed", true);
	call("showAchievementPopUp", id);
}

void GameLua::stopMainMenuAnimation(lang::String which)
{
	if (which == lang::String("leaderboard"))
		call("hideLoadingLeaderboards");
	else if (which == lang::String("achievement"))
		call("hideLoadingAchievements");
}
