#ifndef LINUX_LOCALGAMESERVICE_H
#define LINUX_LOCALGAMESERVICE_H

#include <GameService.h>

/**
 * The game service of this platform. There is no online leaderboard service here; until the
 * local one exists, the service reports itself unavailable and answers every request with
 * "not supported".
 */
class LocalGameService : public GameService
{
public:
	bool isAvailable() override { return false; }
	bool isLocalPlayerAuthenticated() override { return false; }
	lang::String localPlayerID() override { return lang::String(); }
	lang::String localPlayerAlias() override { return lang::String(); }
	void authenticateLocalPlayer(Completion done) override;
	void setAuthenticationObserver(std::function<void()>) override {}
	void loadCategories(CategoriesCompletion done) override;
	void loadScores(const lang::String& category, int from, int count, ScoresCompletion done) override;
	void reportScore(const lang::String& category, int64_t value, Completion done) override;
	void reportAchievement(const lang::String& identifier, double percentComplete, Completion done) override;
	void loadAchievements(AchievementsCompletion done) override;
	void loadAchievementDescriptions(DescriptionsCompletion done) override;
	bool presentView(View, std::function<void()>) override { return false; }
	void dismissView(View) override {}
	void showAlert(const lang::String&, const lang::String&) override {}
};

#endif
