#ifndef GAMECENTER_H
#define GAMECENTER_H

#include <online/leaderboards/GameService.h>
#include <online/MainThreadHandOff.h>
#include <framework/AppActivationListener.h>
#include <lang/String.h>

namespace framework
{
class App;
}
namespace gr
{
class Context;
}

class GameCenterSessionDelegate;
class LeaderboardResults;

/**
 * The bridge between the game object and the leaderboard and achievement service: signs the
 * local player in, reports scores and achievements, loads what the scripts show, and opens the
 * service's own views while the frame loop is paused. Every answer of the service reaches the
 * game object's results side (LeaderboardResults) on the main thread between frames; answers that
 * arrive after the bridge is gone are dropped. Owned by the application object, which keeps the
 * game object alive longer.
 *
 * Operations that talk to the service do nothing unless the local player is signed in (the
 * sign-in itself excepted).
 */
class GameCenter : private framework::AppActivationListener
{
public:
	/**
	 * Uses the service installed at this moment (GameService::current) and tells it the game's
	 * leaderboards and achievements from the scripts' tables "leaderboards" and "achievements".
	 * Watches sign-in changes when the service is available, and hands itself to the game object
	 * at once, so that the scripts can ask for a sign-in before any player is signed in.
	 */
	GameCenter(framework::App* app, LeaderboardResults* results, gr::Context* context);
	/** Stops watching the service; a view still shown is taken away. */
	virtual ~GameCenter();

	/** Whether the service in use exists on this system. */
	static bool isGameCenterAvailable();

	/** The sign-in at start-up: its failures show no alert. */
	void firstInit();
	/** The sign-in that the scripts ask for: its failures may show an alert. */
	void init();
	/** The screen turned (0 to 3); the service's views need nothing for it. */
	void setOrientation(int orientation);

	/** The local player is signed in: the game object publishes the player and starts its loads. */
	void enableGameCenter();

	/** Checks that the service answers, then pauses the frames and shows its achievement view. */
	void showAchievement();
	/** Checks that the service answers, then pauses the frames and shows its leaderboard view. */
	void showLeaderboards();

	void loadAchievements();
	void loadAchievementMetaData();
	void loadLeaderboardCategories();

	/** Reports the achievement's progress; on success the game object shows its pop-up. */
	void unlockAchievement(lang::String id, float percent);
	/**
	 * Reports the score, truncated toward zero to 32 bits; on success the game object marks the
	 * category posted. A value that is not finite or lies outside the 32-bit range raises
	 * lang::Exception and reports nothing.
	 */
	void postHighscore(lang::String category, double value);
	/** Loads the category's entries ranked from to from + count - 1 of all players, of all time. */
	void getLeaderboardScoresForRange(lang::String category, int from, int count);

	/**
	 * The service's one rule for the numbers it takes as 32-bit integers (scores, and the ranks of
	 * a range): finite, and within the 32-bit range once truncated toward zero.
	 */
	static bool isReportableScore(double value);

	/** The screen side of the bridge. */
	GameCenterSessionDelegate* sessionDelegate() const { return m_sessionDelegate; }

	// What the screen side works with.
	/** The service of the bridge's whole life. */
	GameService& service() const { return *m_service; }
	/** Brings the service's answers to the main thread while the bridge lives. */
	MainThreadHandOff& handOff() { return m_handOff; }
	/** Where the answers go. */
	LeaderboardResults* results() const { return m_results; }
	framework::App* app() const { return m_app; }
	gr::Context* context() const { return m_context; }

private:
	framework::App* m_app;
	LeaderboardResults* m_results;
	gr::Context* m_context;
	/** The service of the bridge's whole life: the platform's own is kept until the bridge goes. */
	GameService::Holder m_serviceHolder;
	GameService* m_service;
	GameCenterSessionDelegate* m_sessionDelegate;
	MainThreadHandOff m_handOff;

	bool signedIn();
	void authenticate(bool showAlert);
	void showView(const char* which, GameService::View view);

	/** A view that was never closed must not keep the frames stopped after a return. */
	void onBecomeActive() override;
	void onResignActive() override {}

	GameCenter(const GameCenter&) = delete;
	GameCenter& operator=(const GameCenter&) = delete;
};

#endif
