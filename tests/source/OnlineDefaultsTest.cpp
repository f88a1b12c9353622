/*
 * Checks the ad banner switch and the game-centre bridge when no test backend is installed. The
 * fixture clears both service overrides and the main queue before it makes the game. Each test
 * then builds its object on that game.
 */
#include "GameTestSupport.h"
#include <AdService.h>
#include <GameCenter.h>
#include <GameService.h>
#include <iAdDelegate.h>
#include <iAdSessionDelegate.h>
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
		// Drops jobs still queued while the game and app exist, since the base TearDown releases
		// both.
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
	EXPECT_EQ(nullptr, ads.sessionDelegate());
	EXPECT_FALSE(ads.enabled());
	EXPECT_EQ(0, framework::MainQueue::runPending());
}

TEST_F(OnlineDefaultsTest, TheBridgeIsBuiltWithThePlatformsOwnService)
{
	GameCenter bridge(app.get(), game.ptr(), &context);
	// Compares addresses: after setCurrent(nullptr), current() must return the platform's own
	// object.
	EXPECT_EQ(&GameService::platformService(), &GameService::current());
	bridge.firstInit();
	bridge.setOrientation(3);
	// Runs whatever is queued first, so the flag check also covers deferred work.
	framework::MainQueue::runPending();
	EXPECT_FALSE(game->isBoolean("gameCenterEnabled"));
}
