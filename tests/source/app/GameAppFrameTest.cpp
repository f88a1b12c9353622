/*
 * Runs a started game application frame by frame and checks what each frame does with input,
 * sound, tilt and drawing. Input goes in through the app's event methods or through script fields,
 * frame() carries it out, and the result is read from the game table, the app state, the graphics
 * context's log or the calls recorded by the OS object. Most tests are tables of cases that share
 * one running app, so a case sets or clears whatever the one before it may have left. The
 * accelerometer reading and the orientation observer are global and are put back by the tests that
 * change them.
 */
#include "GameAppTestSupport.h"
#include <online/rating/GameAppiraterState.h>
#include <audio/AudioSession.h>
#include <game/LuaResources.h>
#include <pf/AccelerometerImpl.h>
#include <pf/WebViewOrientationDispatcher.h>

using framework::App;
using framework::TouchEvent;

namespace
{

class GameAppFrameTest : public gametest::GameAppTest
{
protected:
	void SetUp() override
	{
		GameAppTest::SetUp();
		// The scripts must be in place before start(), which runs them. The trace is cleared last,
		// so a test sees only the entries its own frames add.
		shipGame();
		start();
		clearTrace();
	}

	bool flag(const char* table, const char* key) { return game().getTable(table).getBoolean(key); }
	GameAppState& state() { return app->gameAppState(); }
};

/** Records the orientations the frame reports to the global observer. */
struct RecordingObserver : pf::OrientationObserver
{
	std::vector<int> turns;
	void onOrientationChanged(OrientationType o) override { turns.push_back(int(o)); }
};

} // namespace

TEST_F(GameAppFrameTest, OneFrameUpdatesThenClearsOpaqueThenDrawsInOneSceneAndPresents)
{
	context->log.clear();
	std::string seenAtClear;
	// Takes a copy of the trace at the moment of the clear. It holds "update" but not yet "draw",
	// which places the clear between the two.
	context->onClear = [&] { seenAtClear = trace(); };
	frame();
	EXPECT_EQ("update", seenAtClear);
	EXPECT_EQ("update, draw", trace());
	const std::vector<std::string> expected = {"begin scene", "clear ffffffff all", "end scene", "present"};
	EXPECT_EQ(expected, context->log);
}

TEST_F(GameAppFrameTest, KeysArePublishedForOneFrameWhileHoldFollowsTheFramework)
{
	// As the shell reports them: the event, then the framework's key-down state.
	auto press = [&](App::KeyType k) {
		app->keyDown(k);
		app->setKeyDown(k, true);
	};
	auto release = [&](App::KeyType k) {
		app->keyUp(k);
		app->setKeyDown(k, false);
	};
	// Pressed and released last for one frame, while hold stays until setKeyDown(k, false). The
	// second step has no input: pressed falls back to false and hold is still true.
	const struct
	{
		std::function<void()> input;
		bool pressed, released, hold;
	} steps[] = {
		{[&] {
			 press(App::KEY_BACK);
			 press(App::KEY_A);
		 },
			true, false, true},
		{[] {}, false, false, true},
		{[&] { release(App::KEY_BACK); }, false, true, false},
		{[] {}, false, false, false},
	};
	int n = 0;
	for (const auto& s : steps)
	{
		s.input();
		frame();
		EXPECT_EQ(s.pressed, flag("keyPressed", "KEY_BACK")) << n;
		EXPECT_EQ(s.released, flag("keyReleased", "KEY_BACK")) << n;
		EXPECT_EQ(s.hold, flag("keyHold", "KEY_BACK")) << n;
		// Only the frame's five keys are published.
		EXPECT_FALSE(flag("keyPressed", "A") || flag("keyHold", "A")) << n;
		++n;
	}
}

TEST_F(GameAppFrameTest, VolumeKeysStepTheMasterVolumeWithinItsRangeAndSaveIt)
{
	// A step is 0.1 and the result is held within 0 to 1: 0.95 + 0.1 gives 1, not 1.05, and 0.05 -
	// 0.1 gives 0. The last two cases ask for the step through the script's own key table instead
	// of a key event.
	const struct
	{
		float before;
		std::function<void()> press;
		float after;
	} cases[] = {
		{0.95f, [&] { app->keyDown(App::KEY_VOLUME_UP); }, 1.f},
		{0.05f, [&] { app->keyDown(App::KEY_VOLUME_DOWN); }, 0.f},
		{0.5f, [&] { run("keyPressed.ADD = true"); }, 0.6f},
		{0.5f, [&] { run("keyPressed.SUBTRACT = true"); }, 0.4f},
	};
	for (const auto& c : cases)
	{
		app->scriptResources()->setMasterVolume(c.before);
		c.press();
		frame();
		// Takes back the script's request, so that it cannot add a step to the next case.
		run("keyPressed.ADD = false keyPressed.SUBTRACT = false");
		EXPECT_FLOAT_EQ(c.after, app->scriptResources()->getMasterVolume()) << c.before;
		EXPECT_FLOAT_EQ(c.after, game().getTable("settings").getNumber("volume")) << c.before;
	}
}

TEST_F(GameAppFrameTest, VolumeStepsStayOnTheTenthsAndAreSavedAsTheyRead)
{
	app->scriptResources()->setMasterVolume(1.f);
	// Compared exactly, not with a tolerance. Plain float subtraction of 0.1 would already miss at
	// the second step, giving about 0.79999995 where 0.8f is expected, so each result has to land
	// on the nearest tenth.
	const float expected[] = {0.9f, 0.8f, 0.7f, 0.6f, 0.5f, 0.4f, 0.3f, 0.2f, 0.1f, 0.f};
	for (float volume : expected)
	{
		app->keyDown(App::KEY_VOLUME_DOWN);
		frame();
		app->keyUp(App::KEY_VOLUME_DOWN);
		EXPECT_EQ(volume, game().getTable("settings").getNumber("volume"));
	}
	for (int i = 0; i < 8; ++i)
	{
		run("keyPressed.ADD = true");
		frame();
	}
	EXPECT_EQ(0.8f, app->scriptResources()->getMasterVolume());
	// Saved as the player reads it.
	game().saveLuaFile("settings.lua", "settings", false);
	EXPECT_NE(std::string::npos, gametest::readFile(data + "/settings.lua").find("volume = 0.8\n"))
		<< gametest::readFile(data + "/settings.lua");
}

TEST_F(GameAppFrameTest, ASmoothWheelZoomEasesToItsTargetOverHalfASecond)
{
	// One wheel step from scale 1 aims at 1.2. After 0.25 s, half the time, the scale has covered
	// 0.175 of the 0.2, a share of 0.875 = 1 - 0.5^3, so the zoom starts fast and slows down.
	app->mouseWheel(1);
	EXPECT_FLOAT_EQ(1.f, state().previousScale);
	EXPECT_TRUE(flag("cursor", "wheelTriggered"));
	frame(0.25f);
	EXPECT_FLOAT_EQ(1.175f, state().scale);
	EXPECT_FALSE(flag("cursor", "wheelTriggered")); // seen by one frame only
	// The total is now 0.55 s, past the end of the zoom: the scale stops exactly at the target and
	// the elapsed time becomes -1.
	frame(0.3f);
	EXPECT_FLOAT_EQ(1.2f, state().scale);
	EXPECT_FLOAT_EQ(-1.f, state().smoothZoomElapsed);
}

TEST_F(GameAppFrameTest, AWheelStepWithoutSmoothZoomChangesTheScaleAtOnce)
{
	// Shift makes the step much finer, 0.005 instead of 0.1 at scale 0.5, and Control leaves the
	// scale alone. Zooming out at 0.01 goes no lower. At scale 2 three steps add 0.6.
	const struct
	{
		float scale;
		int steps;
		App::KeyType held;
		float after;
	} cases[] = {
		{0.5f, 1, App::KEY_NONE, 0.6f},
		{0.5f, 1, App::KEY_SHIFT, 0.505f},
		{0.5f, 1, App::KEY_CONTROL, 0.5f},
		{0.01f, -1, App::KEY_NONE, 0.01f},
		{2.f, 3, App::KEY_NONE, 2.6f},
	};
	for (const auto& c : cases)
	{
		state().smoothZoomEnabled = false;
		state().scale = c.scale;
		app->setKeyDown(c.held, true);
		app->mouseWheel(c.steps);
		app->setKeyDown(c.held, false);
		EXPECT_FLOAT_EQ(c.after, state().scale) << c.scale << " " << c.steps << " " << c.held;
		// The wheel value reaches the scripts in every case, even where the scale does not change.
		EXPECT_FLOAT_EQ(float(c.steps), game().getTable("cursor").getNumber("wheel"));
		EXPECT_TRUE(flag("cursor", "wheelTriggered"));
	}
}

TEST_F(GameAppFrameTest, TwoFingersPinchTheScaleFromWhereTheyStarted)
{
	// The scale follows the ratio of the finger distances: 100 pixels grow to 150, so 2 * 1.5 = 3.
	state().scale = 2.f;
	app->touchBegan(TouchEvent(1, 100, 100));
	app->touchBegan(TouchEvent(2, 200, 100));
	frame();
	app->touchMoved(TouchEvent(2, 250, 100));
	frame();
	EXPECT_FLOAT_EQ(3.f, state().scale);

	// A third finger ends the pinch; the next pair starts from the scale of that moment.
	app->touchBegan(TouchEvent(3, 0, 0));
	frame();
	app->touchEnded(TouchEvent(3, 0, 0));
	// Finger 2 moves before the frame that sees the new pair, so the pair starts at 300 pixels
	// with scale 3. Measured from the first pinch it would be 2 * 300 / 100 = 6.
	app->touchMoved(TouchEvent(2, 400, 100));
	frame();
	EXPECT_FLOAT_EQ(3.f, state().scale);

	// Two fingers that start at one point leave the scale alone for the whole gesture.
	app->touchEnded(TouchEvent(1, 0, 0));
	app->touchEnded(TouchEvent(2, 0, 0));
	frame();
	app->touchBegan(TouchEvent(4, 50, 50));
	app->touchBegan(TouchEvent(5, 50, 50));
	// This frame lets the pinch start at distance 0, which gives no ratio to scale by. The later
	// distance of 50 must not be used either.
	frame();
	app->touchMoved(TouchEvent(5, 90, 80));
	frame();
	EXPECT_FLOAT_EQ(3.f, state().scale);
}

TEST_F(GameAppFrameTest, TiltingPastThreeQuartersOfGravityTurnsTheScreen)
{
	RecordingObserver observer;
	pf::OrientationObserver* saved = gOrientationObserver;
	gOrientationObserver = &observer;
	// Turning to 3 needs more than 0.75, while -0.75 itself is enough to turn to 1. A tilt towards
	// the orientation already shown does nothing, as with -0.9 from orientation 1.
	const struct
	{
		gr::Context::OrientationType from;
		float y;
		int to; // -1: no turn
	} cases[] = {
		{gr::Context::ORIENTATION_1, 0.75f, -1},
		{gr::Context::ORIENTATION_1, 0.76f, 3},
		{gr::Context::ORIENTATION_1, -0.9f, -1},
		{gr::Context::ORIENTATION_3, -0.75f, 1},
		{gr::Context::ORIENTATION_3, -0.74f, -1},
		{gr::Context::ORIENTATION_0, -0.8f, 1},
	};
	for (const auto& c : cases)
	{
		context->currentOrientation = c.from;
		pf::AccelerometerImpl::sm_dataSmoothed = math::float3(0.f, c.y, 0.f);
		os.calls.clear();
		observer.turns.clear();
		gCurrentOrientation = int(c.from);
		frame();
		if (c.to < 0)
		{
			EXPECT_TRUE(os.calls.empty()) << c.from << " " << c.y;
			EXPECT_TRUE(observer.turns.empty());
			EXPECT_EQ(int(c.from), gCurrentOrientation);
		}
		else
		{
			EXPECT_EQ(std::vector<std::string>{"orientation " + std::to_string(c.to)}, os.calls)
				<< c.from << " " << c.y;
			EXPECT_EQ(std::vector<int>{c.to}, observer.turns);
			EXPECT_EQ(c.to, gCurrentOrientation);
		}
	}
	// The observer is a local of this test, so the global pointer must not outlive it.
	gOrientationObserver = saved;
	pf::AccelerometerImpl::sm_dataSmoothed = math::float3(0.f, 0.f, 0.f);
}

TEST_F(GameAppFrameTest, TheScriptsResolutionRequestIsCarriedOutOnTheHighResolutionDeviceOnly)
{
	// Only the exact text 'FULL' gives the full size; other text or nil gives 320x480. A request
	// that is carried out is cleared, but on another device model it stays pending. The string
	// 'yes' is not a boolean and so is no request.
	const struct
	{
		const char* fields;
		const char* call; // "" for none
		bool pendingAfter;
	} cases[] = {
		{"changeResolution = true wantedResolution = 'FULL'", "resolution 640x960", false},
		{"changeResolution = true wantedResolution = 'full'", "resolution 320x480", false},
		{"changeResolution = true wantedResolution = nil", "resolution 320x480", false},
		{"changeResolution = 'yes' wantedResolution = 'FULL'", "", false},
		{"deviceModel = 'iphone' changeResolution = true wantedResolution = 'FULL'", "", true},
	};
	for (const auto& c : cases)
	{
		// The fields run after the default device model, which lets the last case replace it.
		run(std::string("deviceModel = 'iphone4' ") + c.fields);
		os.calls.clear();
		frame();
		EXPECT_EQ(std::string(c.call).empty() ? std::vector<std::string>() : std::vector<std::string>{c.call}, os.calls)
			<< c.fields;
		EXPECT_EQ(c.pendingAfter, game().isBoolean("changeResolution") && game().getBoolean("changeResolution"))
			<< c.fields;
	}
}

TEST_F(GameAppFrameTest, ActivationReachesTheScriptsTheFrameworkTheAccelerometerAndTheRatingPrompt)
{
	app->touchBegan(TouchEvent(1, 5, 5));
	app->setKeyDown(App::KEY_A, true);
	app->activate(false);
	EXPECT_EQ("gamePaused", trace());
	EXPECT_EQ(0, app->touches().size());
	EXPECT_FALSE(app->isKeyDown(App::KEY_A));

	// A stopped accelerometer reads nothing: no tilt turns the screen.
	pf::AccelerometerImpl::sm_dataSmoothed = math::float3(0.f, -0.9f, 0.f);
	frame();
	EXPECT_TRUE(os.calls.empty());

	// Read from the saved state and compared as a difference, since earlier activations may have
	// been counted already.
	const int64_t usesBefore = GameAppiraterState::load().uses;
	clearTrace();
	app->activate(true);
	EXPECT_EQ("gameResumed", trace());
	EXPECT_EQ(usesBefore + 1, GameAppiraterState::load().uses);
	// The tilt is the same -0.9 as in the paused frame, so only the activation explains the turn.
	frame();
	EXPECT_EQ(std::vector<std::string>{"orientation 1"}, os.calls);
	pf::AccelerometerImpl::sm_dataSmoothed = math::float3(0.f, 0.f, 0.f);
}

TEST_F(GameAppFrameTest, AudioStartsWithActivationUnlessTheSettingsSwitchItOff)
{
	// Only a boolean false silences the game. A missing switch and the string 'no' both leave the
	// sound on.
	const struct
	{
		const char* settings;
		bool plays;
	} cases[] = {
		{"settings = {}", true}, // a new player's settings have no switch
		{"settings = { audioEnabled = true }", true},
		{"settings = { audioEnabled = false }", false},
		{"settings = { audioEnabled = 'no' }", true},
	};
	for (const auto& c : cases)
	{
		run(c.settings);
		EXPECT_TRUE(app->activateAudio(true)) << c.settings;
		// audioActive records the activation itself, so it is true even when the settings keep the
		// output silent.
		EXPECT_TRUE(state().audioActive);
		EXPECT_EQ(c.plays, audio::AudioSession::isActive()) << c.settings;
		EXPECT_TRUE(app->activateAudio(false));
		EXPECT_FALSE(state().audioActive);
		EXPECT_FALSE(audio::AudioSession::isActive()) << c.settings;
	}
}

TEST_F(GameAppFrameTest, WhileAudioIsActiveEachFrameRestartsTheOutputUnlessTheSettingsSwitchItOff)
{
	const struct
	{
		const char* settings;
		bool plays;
	} cases[] = {{"settings = {}", true}, {"settings = { audioEnabled = false }", false}};
	for (const auto& c : cases)
	{
		run(c.settings);
		app->activateAudio(true);
		app->scriptResources()->getResources().stopAudioOutput();
		// Makes sure the output is really stopped; otherwise a session still running would pass
		// for a restart.
		ASSERT_FALSE(audio::AudioSession::isActive());
		frame();
		EXPECT_EQ(c.plays, audio::AudioSession::isActive()) << c.settings;
		app->activateAudio(false);
	}
}

TEST_F(GameAppFrameTest, TheScreenIsClearedOpaqueInTheScriptsBackgroundColour)
{
	// 16 and 32 become hex 10 and 20, 300 is limited to 255 (ff), and the alpha in front is ff.
	run("setBGColor(16, 32, 300)");
	context->log.clear();
	frame();
	ASSERT_EQ(4u, context->log.size());
	EXPECT_EQ("clear ff1020ff all", context->log[1]);
}
