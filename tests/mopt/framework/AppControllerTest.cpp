/*
 * Drives an application controller against a recording host and a recording application, which
 * append lines to one shared log, and compares that log with the expected order of calls. Tests go
 * through launch, activation, frames, requests made through the OS interface, and termination.
 * Time comes from a number in the host that the tests move by hand, so each measured step is known
 * in advance. The two launch callbacks are free functions and reach the log through file-level
 * variables, which the fixture sets anew before each test.
 */
#include "Fakes.h"
#include <audio/AudioSession.h>
#include <framework/AppActivationListener.h>
#include <framework/AppController.h>
#include <framework/IphoneOSInterface.h>
#include <framework/MainQueue.h>
#include <hgr/Globals.h>
#include <io/AppDataOutputStream.h>
#include <lang/Exception.h>
#include <lang/throwError.h>
#include <pf/Accelerometer.h>
#include <pf/AccelerometerImpl.h>
#include <pf/IconBadge.h>
#include <support/DebugLogCapture.h>
#include <gtest/gtest.h>
#include <algorithm>
#include <stdexcept>

using framework::App;
using framework::AppController;
using fwtest::Log;
using fwtest::RecordingApp;
using fwtest::RecordingHost;

namespace
{

Log* s_log = nullptr;
// Minus one leaves the orientation that the controller passed in; a value from 0 up replaces it.
// It is read during launch, so a test must set it before that.
int s_configuredOrientation = -1;

void configure(App::Configuration& config, framework::OSInterface&)
{
	// Logged before the fields are overwritten, so the line shows what the controller had filled
	// in by itself, for instance orientation 3 and width 320.
	s_log->push_back(
		"configure, orientation " + std::to_string(config.orientation) + ", width " + std::to_string(config.width));
	// The shell must not take the size back from here.
	config.width = 1;
	config.height = 1;
	config.orientation = s_configuredOrientation >= 0 ? s_configuredOrientation : config.orientation;
}

App* init(framework::OSInterface* os, gr::Context*)
{
	s_log->push_back("init");
	// The pointer is not kept here: the tests reach the object through App::get(), and termination
	// deletes it.
	return new RecordingApp(os, s_log);
}

class AppControllerTest : public ::testing::Test
{
protected:
	// The declaration order matters: the host holds a pointer to the log and the controller one to
	// the host. Members are destroyed in reverse, so whatever either still logs on its way out has
	// a log to go to.
	Log log;
	RecordingHost host{&log};
	AppController controller{&host};

	void SetUp() override
	{
		// Each test has its own fixture object and so its own log. Without this the callbacks
		// would write into the log of a test that has ended.
		s_log = &log;
		s_configuredOrientation = -1;
	}

	// Drops the lines of the launch itself, so a test that compares the whole log sees only what
	// happened afterwards. Frames do not run yet: that takes an activation.
	void launch()
	{
		controller.applicationDidFinishLaunching(&configure, &init);
		log.clear();
	}

	// Call only after launch, as there is no application object before it. The cast holds because
	// init() creates nothing but a RecordingApp.
	RecordingApp& app() { return *static_cast<RecordingApp*>(App::get()); }
	framework::IphoneOSInterface& os() { return *controller.osInterface(); }

	/** Runs one frame with the clock advanced by `micros`. */
	void frameAfter(int64_t micros)
	{
		host.now += micros;
		controller.update();
	}

	// Counts frames that reached the application since the log was last cleared, by the exact line
	// written for each. Other lines, such as those of an activation, do not match.
	int updates() const
	{
		return int(std::count_if(log.begin(), log.end(), [](const std::string& s) { return s == "update 3"; }));
	}
};

} // namespace

TEST_F(AppControllerTest, LaunchBuildsEverythingInOrderAndInitLast)
{
	controller.applicationDidFinishLaunching(&configure, &init);
	// The view and the context get 320x480 although configure() wrote 1x1: the size comes from the
	// screen bounds, read first. The orientation, in contrast, is taken back from the
	// configuration. The application comes last, when the window and the context exist.
	const Log expected = {
		"screen bounds",
		"documents folder",
		"accelerometer interval 100/3000",
		"bundle path",
		"configure, orientation 3, width 320",
		"view 320x480 bits 16",
		"status bar 4",
		"context 320x480 orientation 3",
		"native size 640x960",
		"show window",
		"init",
		"app created",
	};
	EXPECT_EQ(log, expected);
	EXPECT_STREQ(io::AppDataOutputStream::rootPath().c_str(), "/home/u/docs");
	EXPECT_STREQ(os().getDefaultDataPath().c_str(), "/bundle");
	EXPECT_EQ(controller.app(), App::get());
	// Launching alone starts no frames; they wait for applicationDidBecomeActive().
	EXPECT_FALSE(controller.framesRunning());
	ASSERT_NE(hgr::Globals::instance(), nullptr);
	EXPECT_NE(hgr::Globals::instance()->defaultResourceManager.ptr(), nullptr);
}

TEST_F(AppControllerTest, LaunchLowersTheIconBadgeByOneWhenAboveZero)
{
	const struct
	{
		int before;
		int after;
	} cases[] = {{3, 2}, {1, 0}, {0, 0}};
	for (const auto& c : cases)
	{
		// Every case launches a controller of its own and terminates it, so that the next launch
		// starts with no application left over. The case {0, 0} shows that the count does not go
		// below zero.
		AppController launched(&host);
		pf::IconBadge::setNumber(c.before);
		launched.applicationDidFinishLaunching(&configure, &init);
		EXPECT_EQ(pf::IconBadge::number(), c.after) << c.before;
		launched.applicationWillTerminate();
	}
}

TEST_F(AppControllerTest, LaunchNotesItsNotificationAndLeavesTheAudioSessionInactive)
{
	const struct
	{
		const char* notification;
		const char* logged;
	} cases[] = {
		{"Your towers are waiting",
			"Received Notification while launching: Your towers are waiting\n"
			"UIApplication launching with options...\n"},
		{nullptr, "UIApplication launching with options...\n"},
	};
	for (const auto& c : cases)
	{
		AppController launched(&host);
		// Switched on first, so that finding it off afterwards proves that the launch did it.
		audio::AudioSession::setActive(true);
		AppController::LaunchOptions options;
		options.notificationAlertBody = c.notification;
		// Declared outside the capture's scope: the text is copied out while the capture still
		// exists and compared after it has ended.
		std::string logged;
		{
			fixture::DebugLogCapture capture;
			launched.applicationDidFinishLaunching(&configure, &init, options);
			logged = capture.text();
		}
		// Only the start of the text is compared, cut to the length of the expected part, because
		// the launch may log more after these lines.
		EXPECT_EQ(c.logged, logged.substr(0, std::string(c.logged).size())) << logged;
		EXPECT_FALSE(audio::AudioSession::isActive());
		launched.applicationWillTerminate();
	}
}

TEST_F(AppControllerTest, StatusBarFollowsTheConfiguredOrientation)
{
	// Pairs of context orientation and status bar orientation. They are not in step (1 gives 3, 3
	// gives 4), and an orientation outside 0 to 3 gives 0.
	const int map[][2] = {{0, 1}, {1, 3}, {2, 2}, {3, 4}};
	for (const auto& m : map)
		EXPECT_EQ(AppController::statusBarOrientation(m[0]), m[1]);
	EXPECT_EQ(AppController::statusBarOrientation(4), 0);
	s_configuredOrientation = 1;
	controller.applicationDidFinishLaunching(&configure, &init);
	EXPECT_NE(std::find(log.begin(), log.end(), "status bar 3"), log.end());
	EXPECT_NE(std::find(log.begin(), log.end(), "context 320x480 orientation 1"), log.end());
}

TEST_F(AppControllerTest, NoFrameBeforeTheFirstActivation)
{
	launch();
	frameAfter(16000);
	EXPECT_EQ(updates(), 0);
	controller.applicationDidBecomeActive();
	EXPECT_EQ(log, (Log{"activate 1", "activateAudio 1"}));
	frameAfter(16000);
	EXPECT_EQ(updates(), 1);
}

// The step in seconds is held between 0 and 0.1: 250000 microseconds give 0.1 and not 0.25, and a
// negative difference gives 0. The last case, minus 10^12 microseconds, does not fit in 32 bits,
// so the LL suffix is needed for the product.
TEST(AppControllerTimeStep, ClampedTable)
{
	const struct
	{
		int64_t micros;
		float dt;
	} cases[] = {
		{0, 0.0f},
		{16667, 0.016667f},
		{100000, 0.1f},
		{250000, 0.1f},
		{-5000, 0.0f},
		{-1000000000LL * 1000, 0.0f},
	};
	for (const auto& c : cases)
		EXPECT_NEAR(AppController::timeStep(c.micros), c.dt, 1e-6f) << c.micros;
}

TEST_F(AppControllerTest, FramesGetTheMeasuredStepAndAdvanceTheContextClock)
{
	launch();
	controller.applicationDidBecomeActive();
	frameAfter(250000);
	frameAfter(16667);
	host.now -= 1000000; // the wall clock went backwards
	controller.update();
	ASSERT_EQ(app().steps.size(), 3u);
	EXPECT_FLOAT_EQ(app().steps[0], 0.1f);
	EXPECT_NEAR(app().steps[1], 0.016667f, 1e-6f);
	EXPECT_EQ(app().steps[2], 0.0f);
	// The context's clock adds up the clamped steps, 0.1 + 0.016667 + 0, and not the time that
	// passed on the host's clock.
	EXPECT_NEAR(host.context->time(), 0.116667f, 1e-6f);
}

TEST_F(AppControllerTest, ContextNotReadySkipsTheFrameAndLosesItsTime)
{
	launch();
	controller.applicationDidBecomeActive();
	// The skipped frame still takes its time stamp. Its 50 ms are gone, so the next frame gets
	// 0.02 and not 0.07.
	host.context->isReady = false;
	frameAfter(50000);
	EXPECT_EQ(updates(), 0);
	EXPECT_EQ(host.context->time(), 0.0f);
	EXPECT_FALSE(controller.insideUpdate());
	host.context->isReady = true;
	frameAfter(20000);
	ASSERT_EQ(app().steps.size(), 1u);
	EXPECT_NEAR(app().steps[0], 0.02f, 1e-6f);
}

TEST_F(AppControllerTest, AFrameRequestedWhileOneRunsIsDropped)
{
	launch();
	controller.applicationDidBecomeActive();
	int nested = 0;
	app().onUpdate = [&] {
		// The counter lets only the first frame ask for another one inside itself; the second
		// frame would otherwise nest as well.
		if (nested++ == 0)
		{
			host.now += 40000;
			controller.update(); // dropped: does not run and does not take the time
		}
	};
	frameAfter(10000);
	EXPECT_EQ(updates(), 1);
	EXPECT_FALSE(controller.insideUpdate());
	frameAfter(10000);
	ASSERT_EQ(app().steps.size(), 2u);
	// The dropped request left the time stamp alone, so its 40000 microseconds count towards the
	// next frame: 40000 + 10000 give 0.05 s.
	EXPECT_NEAR(app().steps[1], 0.05f, 1e-6f);
}

TEST_F(AppControllerTest, ResignStopsFramesAndBecomingActiveRestartsThem)
{
	launch();
	controller.applicationDidBecomeActive();
	frameAfter(10000);
	log.clear();
	controller.applicationWillResignActive();
	EXPECT_EQ(log, (Log{"activate 0", "activateAudio 0"}));
	EXPECT_FALSE(controller.framesRunning());
	frameAfter(10000); // a request already on its way
	EXPECT_EQ(updates(), 0);
	host.now += 5000000;
	controller.applicationDidBecomeActive();
	frameAfter(8000);
	// Clearing the log does not clear the recorded steps: the first is from before the pause, the
	// second from after it.
	ASSERT_EQ(app().steps.size(), 2u);
	EXPECT_NEAR(app().steps[1], 0.008f, 1e-6f); // counted from the activation, not the pause
}

TEST_F(AppControllerTest, ActivationListenersAreToldInOrderUntilTheyAreRemoved)
{
	struct Listener : framework::AppActivationListener
	{
		Log* log;
		const char* name;
		Listener(Log* l, const char* n) : log(l), name(n) {}
		void onBecomeActive() override { log->push_back(std::string(name) + " active"); }
		void onResignActive() override { log->push_back(std::string(name) + " resigned"); }
	};
	Listener first(&log, "first"), second(&log, "second");
	// Not listed beyond this test, whatever fails.
	struct Unlist
	{
		Listener* listeners[2];
		~Unlist()
		{
			for (Listener* listener : listeners)
				framework::AppActivationListeners::remove(listener);
		}
	} unlist{{&first, &second}};
	framework::AppActivationListeners::add(&first);
	framework::AppActivationListeners::add(&second);
	// Adding a listener twice lists it twice: "first" is told again after "second", on becoming
	// active and on resigning alike.
	framework::AppActivationListeners::add(&first);
	launch();
	controller.applicationDidBecomeActive();
	controller.applicationWillResignActive();
	framework::AppActivationListeners::remove(&first);
	framework::AppActivationListeners::remove(&first); // no longer listed: nothing
	controller.applicationDidBecomeActive();
	framework::AppActivationListeners::remove(&second);
	controller.applicationWillResignActive();
	// Keeps only the listeners' lines. The blank in front of the word matters: the application's
	// own "activate 1" has none there and is left out.
	const Log told = [&] {
		Log lines;
		for (const std::string& line : log)
			if (line.find(" active") != std::string::npos || line.find(" resigned") != std::string::npos)
				lines.push_back(line);
		return lines;
	}();
	EXPECT_EQ(told,
		(Log{"first active", "second active", "first active", "first resigned", "second resigned", "first resigned",
			"second active"}));
}

TEST_F(AppControllerTest, StartTwiceActivatesTwiceButRunsOneFrameLoop)
{
	launch();
	controller.startUpdate();
	controller.startUpdate();
	// Each start tells the application again, even if frames already run, but one update still
	// gives one frame. A second stop is harmless too.
	EXPECT_EQ(log, (Log{"activate 1", "activateAudio 1", "activate 1", "activateAudio 1"}));
	frameAfter(1000);
	EXPECT_EQ(updates(), 1);
	controller.stopUpdate();
	controller.stopUpdate();
	frameAfter(1000);
	EXPECT_EQ(updates(), 1);
}

// There are two separate conditions for frames: the system's activation and the application's own
// stop request. Both must allow them, and activation does not clear the request.
TEST_F(AppControllerTest, FramesStoppedOnRequestOutlastInactivity)
{
	launch();
	controller.applicationDidBecomeActive();
	os().stopUpdate();
	EXPECT_TRUE(os().updateStopped());
	controller.applicationWillResignActive();
	controller.applicationDidBecomeActive();
	EXPECT_FALSE(controller.framesRunning());
	os().startUpdate();
	EXPECT_TRUE(controller.framesRunning());

	// A start request while inactive only clears the request; becoming active starts frames.
	os().stopUpdate();
	controller.applicationWillResignActive();
	os().startUpdate();
	EXPECT_FALSE(os().updateStopped());
	EXPECT_FALSE(controller.framesRunning());
	controller.applicationDidBecomeActive();
	EXPECT_TRUE(controller.framesRunning());
}

TEST_F(AppControllerTest, QuitEndsTheProcessWithStatusZeroAfterTheFrameWithoutDeletingTheApp)
{
	launch();
	controller.applicationDidBecomeActive();
	// The code 5 is not handed on: the process ends with status 0. The recording host only notes
	// the end and returns, so the test can look at the state left behind.
	app().onUpdate = [&] { app().quit(5); };
	frameAfter(1000);
	EXPECT_EQ(log.back(), "end process 0");
	EXPECT_NE(std::find(log.begin(), log.end(), "update 3"), log.end());
	// No teardown: the application object is not deleted, so it saves nothing.
	EXPECT_EQ(std::find(log.begin(), log.end(), "app deleted"), log.end());
	EXPECT_TRUE(App::initialized());
	EXPECT_FALSE(controller.terminated());
}

TEST_F(AppControllerTest, AnExceptionFromAFrameIsReportedAndEndsTheProcessWithFailure)
{
	launch();
	controller.applicationDidBecomeActive();
	const struct
	{
		std::function<void()> thrower;
		const char* message;
	} cases[] = {
		{[] { lang::throwError(lang::Exception(lang::Format("script {0} failed", "x.lua"))); },
			"Exception from game: script x.lua failed\n"},
		{[] { throw std::runtime_error("not ours"); }, "Unknown exception from game!\n"},
	};
	// One line on standard error, whether the debug log (which writes there too) is on or not.
	for (const bool debugLog : {false, true})
	{
		for (const auto& c : cases)
		{
			// All cases use one controller, so the statuses of the case before must go first. That
			// it can run again also needs insideUpdate() to be false after an exception, or the
			// next frame would be dropped.
			host.endStatuses.clear();
			app().onUpdate = c.thrower;
			std::string written;
			if (debugLog)
			{
				fixture::DebugLogCapture capture;
				frameAfter(1000);
				written = capture.text();
			}
			else
			{
				testing::internal::CaptureStderr();
				frameAfter(1000);
				written = testing::internal::GetCapturedStderr();
			}
			if (debugLog)
			{
				// The debug log tells more (the exception's making), but the failure only once.
				const size_t at = written.find(c.message);
				EXPECT_NE(at, std::string::npos) << written;
				// If the first search found nothing, at + 1 wraps round to 0 and this search finds
				// nothing either, so only the first check fails.
				EXPECT_EQ(written.find(c.message, at + 1), std::string::npos) << written;
			}
			else
			{
				EXPECT_EQ(written, c.message);
			}
			EXPECT_EQ(host.endStatuses, std::vector<int>{1});
			EXPECT_FALSE(controller.insideUpdate());
		}
	}
}

TEST_F(AppControllerTest, TerminationDeletesTheAppBeforeTheContextAndTheWindowLast)
{
	launch();
	controller.applicationDidBecomeActive();
	log.clear();
	controller.applicationWillTerminate();
	// The application is told of its deactivation while it still exists, and is deleted while the
	// context is still there for its destructor to use.
	const Log expected = {"activate 0", "activateAudio 0", "app deleted", "context deleted", "release window"};
	EXPECT_EQ(log, expected); // the scene resources no longer hold the context
	EXPECT_EQ(hgr::Globals::instance(), nullptr);
	EXPECT_FALSE(App::initialized());
	EXPECT_STREQ(io::AppDataOutputStream::rootPath().c_str(), "");
	EXPECT_EQ(AppController::current(), nullptr);
	EXPECT_EQ(controller.config().orientation, 0);
}

TEST_F(AppControllerTest, TerminationWhileStoppedOnRequestDoesNotDeactivateAgain)
{
	launch();
	controller.applicationDidBecomeActive();
	os().stopUpdate();
	log.clear();
	controller.applicationWillTerminate();
	EXPECT_EQ(log.front(), "app deleted");
}

TEST_F(AppControllerTest, SetOrientationChangesStatusBarContextAndTellsTheApp)
{
	launch();
	// Asking for the orientation that the context already has does nothing. A real change goes to
	// the status bar, then the context, and tells the application last, when both are up to date.
	os().setOrientation(gr::Context::ORIENTATION_3); // already the context's
	EXPECT_TRUE(log.empty());
	os().setOrientation(gr::Context::ORIENTATION_0);
	os().setOrientation(gr::Context::ORIENTATION_3);
	const Log expected = {"status bar 1", "context orientation 0", "orientationChanged", "status bar 4",
		"context orientation 3", "orientationChanged"};
	EXPECT_EQ(log, expected);
}

TEST_F(AppControllerTest, SetResolutionWithoutAViewResetsTheContextAndTellsTheApp)
{
	launch();
	os().setResolution(640, 960);
	// The size is passed on as given, not swapped for the sideways orientation, and the
	// application hears of it after the reset.
	EXPECT_EQ(log, (Log{"context reset 640x960", "resolutionChanged"}));
}

TEST_F(AppControllerTest, FixedAnswersAndSleep)
{
	launch();
	EXPECT_TRUE(os().isFullscreen());
	EXPECT_TRUE(os().captureMouse(true));
	EXPECT_FALSE(os().isMouseCaptured());
	EXPECT_FALSE(os().isSilentProfile());
	os().allowSleep(false);
	// The two flags are opposites: forbidding sleep means disabling the idle timer.
	EXPECT_TRUE(host.idleTimerDisabled);
	os().allowSleep(true);
	EXPECT_FALSE(host.idleTimerDisabled);
}

TEST_F(AppControllerTest, NoticesPostedDuringAFrameAreHandledAfterIt)
{
	launch();
	controller.applicationDidBecomeActive();
	// A video that ends at once: its end notice restarts frames only after the stop has happened.
	app().onUpdate = [&] {
		os().stopUpdate();
		// Posting only queues the start. Called directly it would run inside the frame; queued, it
		// waits for runPending(), which returns how many notices it handled.
		framework::MainQueue::post([&] { os().startUpdate(); });
	};
	frameAfter(1000);
	EXPECT_FALSE(controller.framesRunning());
	// Without this the next frame would stop the frames again and post a second notice.
	app().onUpdate = nullptr;
	EXPECT_EQ(framework::MainQueue::runPending(), 1);
	EXPECT_TRUE(controller.framesRunning());
	frameAfter(1000);
	EXPECT_EQ(updates(), 2);
}

TEST_F(AppControllerTest, AccelerometerSamplesFollowTheContextOrientation)
{
	// These are static and outlast a test, so they are zeroed before anything is measured.
	pf::AccelerometerImpl::sm_data = math::float3(0, 0, 0);
	pf::AccelerometerImpl::sm_dataSmoothed = math::float3(0, 0, 0);
	controller.accelerometerDidAccelerate(1, 0, 0); // before launch: no context, dropped
	EXPECT_EQ(pf::AccelerometerImpl::sm_data.x, 0.0f);
	launch(); // orientation 3 swaps x and y
	controller.accelerometerDidAccelerate(0, 1, 0);
	EXPECT_EQ(pf::AccelerometerImpl::sm_data.x, 1.0f);
	EXPECT_EQ(pf::AccelerometerImpl::sm_data.y, 0.0f);
}
