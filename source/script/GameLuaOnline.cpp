/*
 * Carries requests from the scripts to the leaderboard and achievement service, and its answers
 * back into script tables. The work runs as a chain: prepareGameCenter builds the table
 * "gameCenter" and starts two loads. The categories' answer makes an entry for each category and
 * asks for its top score; the achievements' answer makes their entries and then asks for the
 * player's progress. Later answers fill in entries made by that chain, so the order matters: some
 * functions take the tables for granted, while those using tableField return quietly when a level
 * is missing.
 */
#include <script/GameLua.h>
#include <online/leaderboards/GameCenter.h>
#include <online/ads/iAdDelegate.h>
#include <lang/Debug.h>
#include <lang/HashtableIterator.h>
#include <lua/LuaState.h>
#include <lua/LuaTableWalk.h>

// The game object's side of the leaderboard and achievement service and of the ad banner. The
// bridge's answers arrive here on the main thread between frames and become the table
// "gameCenter" and calls of the scripts' functions.

namespace
{

/** table[key] into out when it is a table. */
bool tableField(const lua::LuaTable& table, const lang::String& key, lua::LuaTable& out)
{
	// On false, out keeps what it held before. Callers join several of these calls with "||", so
	// the walk down the nested tables stops at the first level that is missing and no later table
	// is read from an unset one.
	if (!table.isTable(key))
		return false;
	out = table.getTable(key);
	return true;
}

/** Whether table[key] is the boolean true (not merely a true value). */
bool isTrue(const lua::LuaTable& table, const char* key) { return table.isBoolean(key) && table.getBoolean(key); }

} // namespace

// ---- Script functions ----

void GameLua::initGameCenter()
{
	lang::Debug::printf("GameLua initGameCenter \n");
	// With no service set, the request ends here and leaves only the log line.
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
	// The test comes before any use of the number, since infinity and not-a-number have no 32-bit
	// value to send.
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
		// The values are compared, not the keys: with leaderboards = {Easy = "lb.easy"} the
		// category "lb.easy" is known and "Easy" is not. Each visit overwrites known, so the walk
		// has to stop at the match; another entry after it would set known back to false.
		lua::walkTable(getTable("leaderboards"), [&](const lua::LuaTableEntry& entry) {
			known = entry.valueType() == lua::LuaState::STRING && category == entry.valueString();
			return !known;
		});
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
	// Only an achievement the service has described can be unlocked, because
	// setAchievementMetaData is what creates these entries. The function's second argument is not
	// used.
	lua::LuaTable gameCenter, achievements, achievement;
	if (!tableField(*this, "gameCenter", gameCenter) || !tableField(gameCenter, "achievements", achievements) ||
		!tableField(achievements, id, achievement))
		return;
	// A missing flag, or one that is not a boolean, counts as not unlockable. This function leaves
	// the flag false; setAchievements or showAchievementPopUp turns it true, and from then on
	// further calls stop here.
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
	if (!GameCenter::isReportableScore(double(from)) || !GameCenter::isReportableScore(double(count)))
	{
		lang::Debug::printf("getLeaderboardScoresForRange: the range %g, %g of %s is not two finite numbers within "
							"the 32-bit range: nothing is loaded\n",
			double(from), double(count), category.c_str());
		return;
	}
	// Set before the request goes out and cleared by setLeaderboardScores when the answer arrives,
	// so scripts can tell old rows from awaited ones. The range test above also makes the int
	// conversions below well defined; they cut toward zero, so 1.9 asks from 1.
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

// Several advertisement names in the script table share this empty function. Scripts that call
// them find a function that does nothing, where a missing name would be nil and calling it a Lua
// error.
void GameLua::ignoreAdRequest() {}

// ---- Results of the game-service bridge ----

GameService::Catalogue GameLua::catalogue()
{
	// Built from the game's own top-level tables "leaderboards" and "achievements", which the
	// scripts define, and not from the tables of the same names inside "gameCenter", which hold
	// the service's answers.
	GameService::Catalogue catalogue;
	if (isTable("leaderboards"))
	{
		lua::walkTable(getTable("leaderboards"), [&](const lua::LuaTableEntry& entry) {
			if (entry.valueType() != lua::LuaState::STRING)
				return;
			// categories and categoryTitles run in parallel, so an entry adds to both or to
			// neither. Easy = "lb.easy" gives the category "lb.easy" with the title "Easy"; a
			// plain list entry has no string key, and its value serves as the title too.
			catalogue.categories.add(entry.valueString());
			catalogue.categoryTitles.add(
				entry.keyType() == lua::LuaState::STRING ? entry.keyString() : entry.valueString());
		});
	}
	if (isTable("achievements"))
	{
		lua::walkTable(getTable("achievements"), [&](const lua::LuaTableEntry& entry) {
			if (entry.valueType() != lua::LuaState::TABLE)
				return;
			// The id is read as the scripts read it, through a metatable's __index too.
			lua_State* lua = entry.state()->lua();
			lua_getfield(lua, entry.valueIndex(), "id");
			// lua_type is strict here: lua_isstring would also accept a number such as 7 as an id.
			if (lua_type(lua, -1) != LUA_TSTRING)
				return;
			GameService::AchievementDescription description;
			description.identifier = lua_tostring(lua, -1);
			description.title = entry.keyType() == lua::LuaState::STRING ? entry.keyString() : description.identifier;
			catalogue.achievements.add(description);
		});
	}
	return catalogue;
}

void GameLua::prepareGameCenter(GameCenter* gameCenter, const lang::String& playerID, const lang::String& alias)
{
	m_gameCenter = gameCenter;
	setBoolean("gameCenterEnabled", true);
	lua::LuaTable table(state());
	// The table is stored first and filled afterwards. This relies on a LuaTable being a handle to
	// the Lua table and not a copy, so that later writes through it show in "gameCenter".
	setTable("gameCenter", table);
	table.setTable("achievements", lua::LuaTable(state()));
	table.setTable("leaderboards", lua::LuaTable(state()));
	table.setString("localPlayerID", playerID);
	table.setString("localPlayerAlias", alias);
	// Both subtables must exist by now, because the two loads mark them without testing for them.
	// The script function is called last, when it can find the finished table with its loading
	// flags set.
	getLeaderboardCategories();
	getAchievements();
	call("enableGameCenter");
}

void GameLua::hideLoadingInitGameCenter() { call("hideLoadingInitGameCenter"); }

void GameLua::removeGameCenter()
{
	// The service pointer and the table "gameCenter" stay as they are. The cleared flag is what
	// makes postHighscore and unlockAchievement return early from now on.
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
	// This flag spans two answers: setAchievementMetaData leaves it set and asks for the progress,
	// and setAchievements clears it.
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
		// The entry has to be stored before its scores are requested: getLeaderboardScoresForRange
		// looks it up by category and would return without asking if it were not there. The range
		// 1, 1 asks for one row starting at rank 1.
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
		// Rows are keyed by rank, beside the named fields. Ranks 11 to 13 land at entry[11] to
		// entry[13]; a row already held for one of those ranks is replaced, and rows of other
		// ranks stay.
		entry.setTable(score.rank, row);
	}
	leaderboards.setTable(category, entry);
	// Without this flag as a boolean true the new scores are stored all the same, and only the
	// call to the scripts is left out.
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
	// The inner entry is the walk's current pair and hides the leaderboard entry of the same name
	// outside. A string key is required here, whereas postHighscore accepts a category under any
	// key.
	lua::walkTable(getTable("leaderboards"), [&](const lua::LuaTableEntry& entry) {
		defined = entry.keyType() == lua::LuaState::STRING && entry.valueType() == lua::LuaState::STRING &&
			entry.valueString() == category;
		return !defined;
	});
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
		// Replaces an earlier entry of the same id, so completed starts again at false until the
		// progress arrives. The icon is added after storing, through the same handle.
		achievements.setTable(record.identifier, achievement);
		if (!isTable("achievements"))
			continue;
		// The icon of the first string-keyed definition with this id that names one.
		lua::walkTable(getTable("achievements"), [&](const lua::LuaTableEntry& entry) {
			if (entry.keyType() != lua::LuaState::STRING || entry.valueType() != lua::LuaState::TABLE)
				return true;
			const lua::LuaTable definition = entry.valueTable();
			if (!definition.isString("id") || definition.getString("id") != record.identifier ||
				!definition.isString("icon"))
				return true;
			achievement.setString("icon", definition.getString("icon"));
			return false;
		});
	}
	// Asked for only after the loop, because setAchievements skips an id that has no entry yet.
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
	// The entry is marked first, so the called function already reads it as completed. The call is
	// made even when no entry was found.
	call("showAchievementPopUp", id);
}

void GameLua::stopMainMenuAnimation(lang::String which)
{
	if (which == lang::String("leaderboard"))
		call("hideLoadingLeaderboards");
	else if (which == lang::String("achievement"))
		call("hideLoadingAchievements");
}
