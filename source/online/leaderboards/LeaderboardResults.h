#ifndef LEADERBOARDRESULTS_H
#define LEADERBOARDRESULTS_H

#include <online/leaderboards/GameService.h>
#include <lang/Array.h>
#include <lang/HashTable.h>
#include <lang/String.h>
#include <cstdint>

class GameCenter;

/**
 * Where the leaderboard bridge (GameCenter) sends what it learns: the game's side of the
 * leaderboard and achievement service. The bridge asks it for the game's catalogue when it is
 * made and hands every answer of the service to it on the main thread, between frames. The game
 * table implements it; the bridge knows nothing else of the game.
 */
class LeaderboardResults
{
public:
	/** One leaderboard row as the bridge hands it over. */
	struct ScoreData
	{
		lang::String playerID;
		lang::String alias;
		int32_t rank = 0;
		int32_t score = 0;
		lang::String formattedValue;
		lang::String category;
	};

	/** One achievement as the bridge hands it over: its description or the player's progress. */
	struct AchievementData
	{
		lang::String identifier;
		lang::String title;
		lang::String achievedDescription;
		bool completed = false;
		bool hidden = false;
		float percentComplete = 0;
	};

	/** The game's own leaderboards and achievements, which the bridge tells the service. */
	virtual GameService::Catalogue catalogue() = 0;
	/** The bridge the results come from (null when it goes). */
	virtual void prepareGameCenter(GameCenter* gameCenter) = 0;
	/** A player signed in. */
	virtual void prepareGameCenter(GameCenter* gameCenter, const lang::String& playerID, const lang::String& alias) = 0;
	virtual void hideLoadingInitGameCenter() = 0;
	/** The service is not supported on this system. */
	virtual void removeSupport() = 0;
	/** The player signed out. */
	virtual void removeGameCenter() = 0;
	/** The leaderboard categories and their titles. */
	virtual void setLeaderboardCategories(lang::Hashtable<lang::String, lang::String>& categories) = 0;
	/** A range of a category's rows, its number of entries, and the local player's rank and score. */
	virtual void setLeaderboardScores(
		lang::Array<ScoreData> scores, lang::String category, int range, int localRank, int localScore) = 0;
	/** A score of the category was reported. */
	virtual void highScoresPosted(lang::String category) = 0;
	/** The achievements' descriptions. */
	virtual void setAchievementMetaData(lang::Array<AchievementData> achievements) = 0;
	/** The local player's progress on the achievements. */
	virtual void setAchievements(lang::Array<AchievementData> achievements) = 0;
	/** An achievement was reported complete. */
	virtual void showAchievementPopUp(lang::String id) = 0;
	/** The service answered whether it can show the view ("leaderboard" or "achievement"). */
	virtual void stopMainMenuAnimation(lang::String which) = 0;

protected:
	~LeaderboardResults() = default;
};

#endif
