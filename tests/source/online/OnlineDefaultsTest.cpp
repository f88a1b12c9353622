/*
 * Runs the ad and sign-in glue against the services the program falls back on when a test installs
 * none. The fixture resets both service overrides and empties the main queue before it builds the
 * game, so no queued answer of an earlier test leaks in. Service answers travel through that
 * queue, which the tests drain by hand with runPending.
 */
#include "GameTestSupport.h"
#include <online/ads/AdService.h>
#include <online/leaderboards/GameCenter.h>
#include <online/leaderboards/GameService.h>
#include <online/ads/iAdDelegate.h>
#include <online/ads/iAdSessionDelegate.h>
#include <framework/MainQueue.h>

using gametest::GameTest;

namespace
{

/** The program's own backends: nothing installed in their place. */
class OnlineDefaultsTest : public GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		GameService::setCurrent(nullptr);
		AdService::setCurrent(nullptr);
		framework::MainQueue::clear();
		makeGame();
	}
	void TearDown() override
	{
		// Emptied before the base class tears the game down, so no queued call is left to run
		// against a game that is gone.
		framework::MainQueue::clear();
		GameTest::TearDown();
	}
};

} // namespace

TEST_F(OnlineDefaultsTest, TheProgramHasNoAdsAndItsBannerSwitchDoesNothingVisible)
{
	iAdDelegate ads(app.get(), game.ptr());
	EXPECT_FALSE(ads.iAdsSupported());
	ads.setOrientation();
	ads.enableAds();
	ASSERT_NE(nullptr, ads.sessionDelegate());
	EXPECT_EQ(nullptr, ads.sessionDelegate()->banner());
	EXPECT_FALSE(ads.sessionDelegate()->showingAd());
	ads.setOrientation();
	ads.disableAds();
	// The session delegate exists only between enableAds and disableAds, even though no banner was
	// made for it.
	EXPECT_EQ(nullptr, ads.sessionDelegate());
	EXPECT_FALSE(ads.enabled());
	EXPECT_EQ(0, framework::MainQueue::runPending());
}

TEST_F(OnlineDefaultsTest, TheBridgeSignsTheLocalPlayerInWithThePlatformsOwnService)
{
	// Twice, as two application objects of one process would: the service of a bridge that is
	// gone keeps no player signed in for the next one.
	for (int round = 0; round < 2; ++round)
	{
		SCOPED_TRACE(round);
		makeGame();
		run("calls = ''\n"
			"function enableGameCenter() calls = calls .. 'enable;' end\n"
			"function hideLoadingInitGameCenter() calls = calls .. 'hide;' end");
		GameCenter bridge(app.get(), game.ptr(), &context);
		EXPECT_EQ(&GameService::platformService(), &GameService::current());
		EXPECT_TRUE(GameCenter::isGameCenterAvailable());
		EXPECT_FALSE(GameService::current().isLocalPlayerAuthenticated());
		bridge.firstInit();
		bridge.setOrientation(3);
		EXPECT_FALSE(game->isBoolean("gameCenterEnabled")) << "answers wait for the main thread";
		framework::MainQueue::runPending();
		EXPECT_TRUE(game->getBoolean("gameCenterEnabled"));
		// The order counts: the scripts learn that the service is on before they are told to hide
		// their loading sign.
		EXPECT_STREQ("enable;hide;", game->getString("calls").c_str());
	}
}
