/*
 * Tracks, with one flag per view, whether a service screen is holding the game's frames stopped.
 * present sets the flag, and finish clears it and resumes the frames, so the end of a view counts
 * once however it is reported. Sign-in changes arrive through an observer and either enable the
 * bridge or withdraw it from the results object. setGameCenter must run first, since this work
 * goes through m_gc.
 */
#include <online/leaderboards/GameCenterSessionDelegate.h>
#include <online/FramePause.h>
#include <online/leaderboards/GameCenter.h>
#include <online/leaderboards/LeaderboardResults.h>
#include <lang/Debug.h>

GameCenterSessionDelegate::GameCenterSessionDelegate() :
	m_gc(nullptr),
	m_orientation(0),
	m_showingLeaderboard(false),
	m_showingAchievements(false),
	m_orientationChanged(false)
{
}

void GameCenterSessionDelegate::setGameCenter(GameCenter* gameCenter, int orientation)
{
	m_gc = gameCenter;
	m_orientation = orientation;
	m_showingLeaderboard = false;
	m_showingAchievements = false;
	m_orientationChanged = false;
}

void GameCenterSessionDelegate::showAchievements() { present(GameService::ACHIEVEMENT_VIEW, m_showingAchievements); }

void GameCenterSessionDelegate::showLeaderboard() { present(GameService::LEADERBOARD_VIEW, m_showingLeaderboard); }

void GameCenterSessionDelegate::present(GameService::View view, bool& showing)
{
	// Set before the service is called, so that a close reported straight away is not ignored by
	// finish.
	showing = true;
	m_orientationChanged = false;
	const bool shown = m_gc->service().presentView(view, m_gc->handOff().deliver<>([this, view]() {
		if (view == GameService::LEADERBOARD_VIEW)
			leaderboardViewControllerDidFinish();
		else
			achievementViewControllerDidFinish();
	}));
	// The frames were stopped for the view: a view that cannot be shown must not keep them so.
	if (!shown)
		finish(showing);
}

void GameCenterSessionDelegate::achievementViewControllerDidFinish() { finish(m_showingAchievements); }

void GameCenterSessionDelegate::leaderboardViewControllerDidFinish() { finish(m_showingLeaderboard); }

void GameCenterSessionDelegate::finish(bool& showing)
{
	// A repeated or late close ends here, which keeps the frames from being resumed twice for one
	// showing.
	if (!showing)
		return;
	showing = false;
	FramePause::resume(m_gc->app(), m_gc->context());
}

void GameCenterSessionDelegate::closeOpenViews()
{
	if (m_showingAchievements)
	{
		m_gc->service().dismissView(GameService::ACHIEVEMENT_VIEW);
		// dismissView does not run the closed function, so the end of the view has to be reported
		// here.
		achievementViewControllerDidFinish();
	}
	if (m_showingLeaderboard)
	{
		m_gc->service().dismissView(GameService::LEADERBOARD_VIEW);
		leaderboardViewControllerDidFinish();
	}
}

void GameCenterSessionDelegate::dismissOpenViews()
{
	if (m_showingAchievements)
		m_gc->service().dismissView(GameService::ACHIEVEMENT_VIEW);
	if (m_showingLeaderboard)
		m_gc->service().dismissView(GameService::LEADERBOARD_VIEW);
	// With both flags cleared, a later finish does nothing and cannot resume the frames.
	m_showingAchievements = false;
	m_showingLeaderboard = false;
}

void GameCenterSessionDelegate::showAlert(const GameService::Error& error, bool show)
{
	// Tested before show is looked at, so the silent sign-in at start-up also removes an
	// unsupported service.
	if (error.isService(GameService::Error::NOT_SUPPORTED))
	{
		removeAuthenticationNotification();
		m_gc->results()->removeSupport();
		return;
	}
	if (error.isService(GameService::Error::CANCELLED) ||
		error.isService(GameService::Error::AUTHENTICATION_IN_PROGRESS))
		return;
	if (show)
		m_gc->service().showAlert(error.description, "OK");
}

void GameCenterSessionDelegate::registerForAuthenticationNotification()
{
	// The service may call its observer from any thread; the hand-off moves the call to the main
	// thread and drops it once the bridge is gone.
	m_gc->service().setAuthenticationObserver(m_gc->handOff().deliver<>([this]() { authenticationChanged(); }));
}

void GameCenterSessionDelegate::removeAuthenticationNotification()
{
	m_gc->service().setAuthenticationObserver(std::function<void()>());
}

void GameCenterSessionDelegate::authenticationChanged()
{
	// The notice carries no state, so the current one is read here; several queued notices all act
	// on the latest state.
	if (m_gc->service().isLocalPlayerAuthenticated())
	{
		lang::Debug::printf("authentication changed to enabled!\n");
		m_gc->enableGameCenter();
	}
	else
	{
		lang::Debug::printf("authentication changed to disabled!\n");
		m_gc->results()->removeGameCenter();
		// The signed-in branch hides the loading display through enableGameCenter, so it is hidden
		// after either outcome.
		m_gc->results()->hideLoadingInitGameCenter();
	}
}
