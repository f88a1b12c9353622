#ifndef LINUX_LOCALGAMESERVICE_H
#define LINUX_LOCALGAMESERVICE_H

#include <online/leaderboards/linux/LocalGameServiceWindow.h>
#include <online/leaderboards/linux/LocalGameStore.h>
#include <online/leaderboards/GameService.h>

/**
 * The game service of this platform. There is no online leaderboard service here: the service
 * keeps the local player's results on this computer (LocalGameStore in the application-data
 * folder), for the leaderboards and achievements that the game defines (describeGame). The local
 * player is the computer's user and is signed in on the first request; every answer comes at
 * once. Its views and alerts are a modal window listing the results.
 */
class LocalGameService : public GameService
{
public:
	/** The player id of the local player. */
	static const char* const PLAYER_ID;

	/** window: where views and alerts are shown (not owned); null means the platform's own. */
	explicit LocalGameService(LocalGameServiceWindow* window = nullptr);

	bool isAvailable() override { return true; }
	void describeGame(const Catalogue& catalogue) override;
	bool isLocalPlayerAuthenticated() override { return m_authenticated; }
	lang::String localPlayerID() override;
	lang::String localPlayerAlias() override;
	/** Signs in and reads the saved results; the first sign-in is told to the observer. */
	void authenticateLocalPlayer(Completion done) override;
	void setAuthenticationObserver(std::function<void()> changed) override { m_observer = changed; }
	void loadCategories(CategoriesCompletion done) override;
	/** The local player is the only entry of a leaderboard, once there is a score. */
	void loadScores(const lang::String& category, int from, int count, ScoresCompletion done) override;
	/** Keeps the best score of a category of the game; a failed save fails the report. */
	void reportScore(const lang::String& category, int64_t value, Completion done) override;
	/** Keeps the highest progress (0 to 100) of an achievement of the game; a failed save fails the report. */
	void reportAchievement(const lang::String& identifier, double percentComplete, Completion done) override;
	void loadAchievements(AchievementsCompletion done) override;
	void loadAchievementDescriptions(DescriptionsCompletion done) override;
	/** Lists the results in the window; closed runs once the window is closed. */
	bool presentView(View view, std::function<void()> closed) override;
	/** The window is modal: it is always closed before anything could take it away. */
	void dismissView(View) override {}
	void showAlert(const lang::String& title, const lang::String& button) override;

	/** The text of a view. */
	lang::String viewText(View view) const;

private:
	LocalGameServiceWindow* m_window;
	bool m_authenticated;
	std::function<void()> m_observer;
	LocalGameStore m_store;
	Catalogue m_catalogue;

	bool isCategory(const lang::String& category) const;
	const AchievementDescription* findAchievement(const lang::String& identifier) const;
	/** Saves the store; on failure puts back the previous one and answers the error. */
	Error commit(const LocalGameStore& previous);
};

#endif
