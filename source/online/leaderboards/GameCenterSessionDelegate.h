#ifndef GAMECENTERSESSIONDELEGATE_H
#define GAMECENTERSESSIONDELEGATE_H

#include <online/leaderboards/GameService.h>

class GameCenter;

/**
 * The bridge's screen side: presents the service's leaderboard and achievement views over the
 * game and resumes the frame loop when they close, shows the error alerts of sign-in and of the
 * views, and watches the local player's sign-in state. One exists per bridge.
 */
class GameCenterSessionDelegate
{
public:
	GameCenterSessionDelegate();

	/** The bridge and the screen's orientation when it was made; no view is shown yet. */
	void setGameCenter(GameCenter* gameCenter, int orientation);
	/** The views need nothing when the screen turns. */
	void setOrientationType(int) {}

	void showAchievements();
	void showLeaderboard();
	/** The user closed a view: the frame loop resumes. Nothing when that view is not shown. */
	void achievementViewControllerDidFinish();
	void leaderboardViewControllerDidFinish();

	/**
	 * The error rules: "not supported" removes the service from the game; "cancelled" and
	 * "authentication in progress" are ignored; any other error is an alert when show is true.
	 */
	void showAlert(const GameService::Error& error, bool show);

	void registerForAuthenticationNotification();
	void removeAuthenticationNotification();
	/** The local player signed in or out. */
	void authenticationChanged();

	/** Takes away a view that is still shown, as if the user had closed it. */
	void closeOpenViews();
	/** Takes away a view that is still shown, leaving the frame loop as it is (at teardown). */
	void dismissOpenViews();

	bool showingLeaderboard() const { return m_showingLeaderboard; }
	bool showingAchievements() const { return m_showingAchievements; }

private:
	GameCenter* m_gc;
	int m_orientation;
	bool m_showingLeaderboard;
	bool m_showingAchievements;
	bool m_orientationChanged;

	void present(GameService::View view, bool& showing);
	void finish(bool& showing);

	GameCenterSessionDelegate(const GameCenterSessionDelegate&) = delete;
	GameCenterSessionDelegate& operator=(const GameCenterSessionDelegate&) = delete;
};

#endif
