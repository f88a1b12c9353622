/*
 * Answers the game service's requests with empty results and an error that notSupported makes for
 * each answer. Each request calls its completion before it returns, on the caller's thread, so a
 * caller must be ready for the answer while still inside its own request.
 */
#include "LocalGameService.h"

namespace
{

GameService::Error notSupported()
{
	return GameService::Error::service(GameService::Error::NOT_SUPPORTED, "The game service is not supported.");
}

} // namespace

void LocalGameService::authenticateLocalPlayer(Completion done)
{
	done(notSupported());
}

void LocalGameService::loadCategories(CategoriesCompletion done)
{
	done(lang::Array<lang::String>(), lang::Array<lang::String>(), notSupported());
}

void LocalGameService::loadScores(const lang::String&, int, int, ScoresCompletion done)
{
	done(lang::Array<Score>(), 0, Score(), notSupported());
}

void LocalGameService::reportScore(const lang::String&, int64_t, Completion done)
{
	done(notSupported());
}

void LocalGameService::reportAchievement(const lang::String&, double, Completion done)
{
	done(notSupported());
}

void LocalGameService::loadAchievements(AchievementsCompletion done)
{
	done(false, lang::Array<Achievement>(), notSupported());
}

void LocalGameService::loadAchievementDescriptions(DescriptionsCompletion done)
{
	done(false, lang::Array<AchievementDescription>(), notSupported());
}

// Built on the first call and kept until the program ends; callers share it and must not delete
// it.
GameService& GameService::platformService()
{
	static LocalGameService service;
	return service;
}
