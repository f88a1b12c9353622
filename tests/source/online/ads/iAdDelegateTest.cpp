/*
 * Drives the ad glue from both ends: scripts or direct calls switch ads on and off, while a
 * scripted service raises banner events at moments the test picks. Events take effect only once
 * pump has run the main queue, so a step raises, pumps and then reads the service log, the
 * delegate or the frame state. Covered are the banner's place and movement, the pause of the
 * frames during an ad action, and events that come too late.
 */
#include "OnlineTestSupport.h"
#include <online/ads/iAdSessionDelegate.h>
#include <algorithm>

using onlinetest::OnlineTest;

namespace
{

class iAdDelegateTest : public OnlineTest
{
protected:
	// Hands the delegate to the game as well, so that script calls such as enableiAds have
	// something to reach.
	void makeAds()
	{
		ads.reset(new iAdDelegate(framework::App::get(), game.ptr()));
		game->prepareiAd(ads.get());
	}

	// Needs a banner to have been made, since back() on an empty vector is undefined. The
	// reference goes stale when another banner is added and the vector grows, so tests that use a
	// banner's events later copy them.
	AdService::BannerEvents& events() { return adService.madeEvents.back(); }
	ScriptedAdService::Banner* banner() { return adService.current; }
};

} // namespace

TEST_F(iAdDelegateTest, TheScriptsSwitchOneBannerOnAndOff)
{
	makeAds();
	EXPECT_TRUE(ads->iAdsSupported());
	ads->setOrientation();
	run("enableiAds() enableiAds()");
	// The second enable adds nothing. The one banner waits at -32, its own height of 32 outside
	// the view.
	EXPECT_EQ((std::vector<std::string>{"banner landscape", "banner at -32"}), adService.log);
	ASSERT_NE(nullptr, banner());
	EXPECT_FLOAT_EQ(32.f, banner()->layout.centerX) << "orientation 3 on 4.3";
	EXPECT_FLOAT_EQ(240.f, banner()->layout.centerY);

	adService.log.clear();
	run("disableiAds() disableiAds()");
	EXPECT_EQ((std::vector<std::string>{"banner removed"}), adService.log);
	EXPECT_EQ(nullptr, ads->sessionDelegate());

	// The requests of other editions do nothing.
	adService.log.clear();
	run("showAdvertisement() hideAdvertisement() requestAd() requestInterstitial() showInterstitial()\n"
		"requestVideoAd() showVideoAdvertisement() requestAndShowVideo()");
	EXPECT_TRUE(adService.log.empty());
	EXPECT_EQ(nullptr, ads->sessionDelegate());
}

TEST_F(iAdDelegateTest, OlderSystemsGetTheNarrowBanner)
{
	adService.version = "4.1";
	makeAds();
	ads->enableAds();
	EXPECT_EQ("banner 480x32", adService.log.front());
	EXPECT_FLOAT_EQ(14.f, banner()->layout.centerX);
}

TEST_F(iAdDelegateTest, TheBannerSlidesInWithAnAdAndOutWhenAdsFail)
{
	makeAds();
	ads->enableAds();
	testing::internal::CaptureStderr();
	const struct
	{
		const char* event;
		bool loaded;
		const char* moved;
		bool showing;
	} steps[] = {
		{"fail", false, nullptr, false}, // hidden: nothing to hide
		{"load", true, "banner at 0 animated", true},
		{"load", true, nullptr, true}, // already in view
		{"fail", true, nullptr, true}, // an ad is still loaded
		{"fail", false, "banner at -32 animated", false},
		{"load", true, "banner at 0 animated", true},
	};
	for (const auto& step : steps)
	{
		SCOPED_TRACE(step.event);
		adService.log.clear();
		// Set before the event because a failure hides the banner only when no ad is loaded: the
		// fourth step fails with an ad loaded and the banner stays.
		banner()->loaded = step.loaded;
		if (std::string(step.event) == "load")
			events().didLoadAd();
		else
			events().didFailToReceiveAd("No inventory");
		EXPECT_TRUE(adService.log.empty()) << "events wait for the main thread";
		pump();
		EXPECT_EQ(step.moved ? std::vector<std::string>{step.moved} : std::vector<std::string>(), adService.log);
		EXPECT_EQ(step.showing, ads->sessionDelegate()->showingAd());
	}
	const std::string err = testing::internal::GetCapturedStderr();
	EXPECT_NE(std::string::npos, err.find("iAd: Did receive ad.\n"));
	EXPECT_NE(std::string::npos, err.find("iAd: Did fail to receive ad\n"));
}

TEST_F(iAdDelegateTest, TheBannerFollowsTheScreenWhileAdsAreOn)
{
	makeAds();
	ads->enableAds();
	controller->context()->setOrientation(gr::Context::ORIENTATION_1);
	ads->setOrientation();
	EXPECT_FLOAT_EQ(288.f, banner()->layout.centerX);
	EXPECT_GT(banner()->layout.angle, 0.f);
}

TEST_F(iAdDelegateTest, AnAdActionPausesTheFramesAndLeavesAHiddenBanner)
{
	makeAds();
	ads->enableAds();
	events().didLoadAd();
	events().actionBegins();
	pump();
	EXPECT_FALSE(framesRunning());

	shellLog.clear();
	adService.log.clear();
	events().actionFinished();
	pump();
	EXPECT_TRUE(framesRunning());
	// The end of an action throws the old banner away and makes a new hidden one, so showingAd is
	// false although an ad was in view before. From here events() means the new banner.
	EXPECT_EQ((std::vector<std::string>{"banner removed", "banner landscape", "banner at -32"}), adService.log);
	EXPECT_NE(nullptr, banner());
	EXPECT_FALSE(ads->sessionDelegate()->showingAd());
	EXPECT_NE(shellLog.end(), std::find(shellLog.begin(), shellLog.end(), "status bar 4"));

	// The rebuilt banner works like the first.
	events().didLoadAd();
	pump();
	EXPECT_TRUE(ads->sessionDelegate()->showingAd());
}

TEST_F(iAdDelegateTest, AnActionThatNeverEndsDoesNotKeepTheFramesStopped)
{
	// Back from the background: the frames run again and the action's late end changes nothing.
	makeAds();
	ads->enableAds();
	// A copy, because the return to the foreground makes another banner and events() would then
	// mean that one.
	AdService::BannerEvents first = events();
	first.actionBegins();
	pump();
	ASSERT_FALSE(framesRunning());
	controller->applicationWillResignActive();
	controller->applicationDidBecomeActive();
	EXPECT_TRUE(framesRunning());
	// Coming back ended the action and rebuilt the banner, which makes two sets of events. If the
	// late end below still counted, there would be a third.
	EXPECT_EQ(2u, adService.madeEvents.size());
	controller->applicationWillResignActive();
	first.actionFinished();
	pump();
	EXPECT_EQ(2u, adService.madeEvents.size());
	controller->applicationDidBecomeActive();
	EXPECT_TRUE(framesRunning());

	// Ads switched off during an action.
	events().actionBegins();
	pump();
	ASSERT_FALSE(framesRunning());
	run("disableiAds()");
	// No pump comes before this check: switching ads off resumes the frames within the call
	// itself.
	EXPECT_TRUE(framesRunning());
}

TEST_F(iAdDelegateTest, EventsAfterTheBannerOrTheGlueIsGoneAreDropped)
{
	makeAds();
	ads->enableAds();
	AdService::BannerEvents first = events();
	ads->disableAds();
	first.didLoadAd();
	first.actionBegins();
	pump();
	EXPECT_TRUE(framesRunning());

	ads->enableAds();
	AdService::BannerEvents second = events();
	second.actionBegins();
	pump();
	// Destroys the delegate in the middle of an action. The copied events outlive it, so what they
	// raise must be dropped and not reach the dead object.
	ads.reset();
	second.actionFinished();
	second.didLoadAd();
	pump();
	EXPECT_FALSE(framesRunning()) << "the application is closing: nothing resumes";
	EXPECT_EQ(nullptr, banner());
}
