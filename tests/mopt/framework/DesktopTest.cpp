/*
 * Runs the whole desktop shell with a small touch-drawing application, mostly without a window and
 * otherwise on SDL's off-screen driver. Input comes from a script file named in the options, from
 * pushed SDL events or from a hook called in each frame. Results are read back from screenshots, a
 * list of recorded calls, the file the application saves when deleted, and the status that run()
 * returns. The callbacks are free functions and the application is created inside run(), so they
 * share file-level variables, which the fixture resets before each test.
 */
#include "TouchDemoApp.h"
#include <framework/AppController.h>
#include <framework/IphoneOSInterface.h>
#include <framework/MyEAGLView.h>
#include <framework/linux/Desktop.h>
#include <gr/ogles/EAGLBackbuffer.h>
#include <io/AppDataOutputStream.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <lang/throwError.h>
#include <pf/AccelerometerImpl.h>
#include <framework/MainQueue.h>
#include <gtest/gtest.h>
#include <png.h>
#include <SDL.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>

using framework::App;
using framework::desktop::Desktop;
using framework::desktop::Options;
using fwtest::TouchDemoApp;

namespace
{

/** A desktop whose end of process returns, so that a test can look at it. */
class TestDesktop : public Desktop
{
public:
	// Lets a test falsify the width of the screen; a width of 0 makes the framebuffer impossible
	// to complete. It must be set before run(), which asks for the bounds at launch.
	float boundsWidth = SCREEN_POINTS_WIDTH;

	explicit TestDesktop(const Options& o) : Desktop(o) {}

	// Records the request and its status and returns to the caller. run() then leaves its loop and
	// returns the status, 1 after a frame that threw and 0 after a quit.
	void endProcess(int status) override
	{
		m_endRequested = true;
		m_endStatus = status;
	}
	void screenBounds(float& w, float& h) override
	{
		Desktop::screenBounds(w, h);
		w = boundsWidth;
	}
};

// A folder per test: ctest runs the tests of this program in parallel processes.
std::string tempFolder()
{
	const char* base = std::getenv("MOPT_TEST_TMP");
	std::string dir = std::string(base != nullptr ? base : "/tmp") + "/framework_desktop";
	mkdir(dir.c_str(), 0700);
	dir += std::string("/") + ::testing::UnitTest::GetInstance()->current_test_info()->name();
	mkdir(dir.c_str(), 0700);
	return dir;
}

/**
 * Makes the folder the working folder until the end of the scope. An input script's screenshot
 * line takes its file name as one word, which the test's folder (under the checkout, whose path
 * may hold blanks) is not: the scripts name their screenshots relative to it instead.
 */
class WorkingFolder
{
public:
	explicit WorkingFolder(const std::string& folder) : m_previous(std::filesystem::current_path())
	{
		std::filesystem::current_path(folder);
	}
	~WorkingFolder()
	{
		// The overload with an error code does not throw, which matters in a destructor that may
		// run while another exception is on its way.
		std::error_code ignored;
		std::filesystem::current_path(m_previous, ignored);
	}
	// A copy would put the old folder back a second time, at the end of its own scope.
	WorkingFolder(const WorkingFolder&) = delete;
	WorkingFolder& operator=(const WorkingFolder&) = delete;

private:
	std::filesystem::path m_previous;
};

// A decoded picture, rows from the top, one 0xAARRGGBB word per pixel. A picture that could not be
// read has size 0, so check the size before calling at(), which does no range check.
struct Picture
{
	int width = 0;
	int height = 0;
	std::vector<uint32_t> argb;

	uint32_t at(int x, int y) const { return argb[size_t(y) * width + x]; }
};

/** Whether a pixel of the 16-bit backbuffer shows the colour (each channel within its rounding). */
::testing::AssertionResult shows(uint32_t pixel, uint32_t colour)
{
	for (int shift = 0; shift < 32; shift += 8)
	{
		// Compares one byte of the word at a time, alpha included. A 5-bit channel has steps of
		// about 8 in 256, hence the allowed difference of 8 either way.
		const int d = int((pixel >> shift) & 0xFF) - int((colour >> shift) & 0xFF);
		if (d < -8 || d > 8)
			return ::testing::AssertionFailure() << std::hex << pixel << " is not " << colour;
	}
	return ::testing::AssertionSuccess();
}

Picture readPng(const std::string& path)
{
	png_image image = {};
	image.version = PNG_IMAGE_VERSION;
	Picture p;
	if (!png_image_begin_read_from_file(&image, path.c_str()))
		return p;
	image.format = PNG_FORMAT_BGRA; // little-endian words read as 0xAARRGGBB
	p.argb.resize(size_t(image.width) * image.height);
	// The 0 asks for rows without padding, which is what at() counts on. On failure an empty
	// picture is returned and not the half-filled one.
	if (!png_image_finish_read(&image, nullptr, p.argb.data(), 0, nullptr))
		return Picture();
	p.width = int(image.width);
	p.height = int(image.height);
	return p;
}

int s_orientation = 3;
int s_updates = 0;
std::vector<std::string> s_calls;

void configureOriented(App::Configuration& config, framework::OSInterface&) { config.orientation = s_orientation; }

/** The touch demo, logging keys and activation, saving a file when deleted, with hooks per frame. */
class ProbeApp : public TouchDemoApp
{
public:
	// Static because the application is created inside run(), so a test has no object to set it on
	// beforehand. It is called after the count goes up and before the demo's own update, so the
	// first frame sees s_updates at 1.
	static std::function<void(ProbeApp&, gr::Context*)> s_onUpdate;

	ProbeApp(framework::OSInterface* os, gr::Context* c) : TouchDemoApp(os, c) {}
	// Writes through the application data root, which is still set while the destructor runs. The
	// file thus shows whether the application was deleted: ending without teardown leaves none.
	~ProbeApp() override
	{
		io::AppDataOutputStream out("settings.lua");
		out.write("saved", 5);
		out.close();
	}
	// An exception thrown by the hook leaves here before the demo's update, but the frame has been
	// counted by then.
	void update(float dt, gr::Context* context, int third) override
	{
		++s_updates;
		if (s_onUpdate)
			s_onUpdate(*this, context);
		TouchDemoApp::update(dt, context, third);
	}
	// Key calls are only recorded. Activation and touches are passed on to App as well, because
	// the demo draws from the touch list that App keeps.
	void keyDown(KeyType k) override { s_calls.push_back(std::string("down ") + toString(k)); }
	void keyUp(KeyType k) override { s_calls.push_back(std::string("up ") + toString(k)); }
	void activate(bool active) override
	{
		s_calls.push_back(active ? "activate" : "deactivate");
		App::activate(active);
	}
	void touchBegan(const framework::TouchEvent& e) override
	{
		s_calls.push_back("began " + std::to_string(e.x) + "," + std::to_string(e.y));
		App::touchBegan(e);
	}
	void touchEnded(const framework::TouchEvent& e) override
	{
		s_calls.push_back("ended " + std::to_string(e.x) + "," + std::to_string(e.y));
		App::touchEnded(e);
	}
	static App* create(framework::OSInterface* os, gr::Context* c) { return new ProbeApp(os, c); }
};

std::function<void(ProbeApp&, gr::Context*)> ProbeApp::s_onUpdate;

class DesktopTest : public ::testing::Test
{
protected:
	std::string dir = tempFolder();
	Options options;

	void SetUp() override
	{
		options.headless = true;
		options.appDataFolder = dir;
		s_orientation = 3;
		s_updates = 0;
		s_calls.clear();
		ProbeApp::s_onUpdate = nullptr;
		// The folder outlasts a run, so a file saved by an earlier one could pass for a new one.
		std::remove((dir + "/settings.lua").c_str());
	}
	// Hooks capture local variables of their test by reference, so none may stay behind once the
	// test is over.
	void TearDown() override { ProbeApp::s_onUpdate = nullptr; }

	// Each line of a script starts with the number of the frame before which its event happens.
	// The stream is a temporary, so the file is complete and closed before a desktop reads it.
	// Call this before making the desktop, which reads the options when constructed.
	void script(const std::string& text)
	{
		options.script = dir + "/input.txt";
		std::ofstream(options.script) << text;
	}
};

} // namespace

TEST_F(DesktopTest, ScriptedTapsShowWhereTheyWereMadeInEveryOrientation)
{
	const WorkingFolder here(dir);
	for (int orientation = 0; orientation < 4; ++orientation)
	{
		s_orientation = orientation;
		const bool turned = orientation == 1 || orientation == 3;
		// Window pixels: the 320x480 backbuffer shown in a window of twice its size.
		const int ax = 200, ay = 300, bx = turned ? 700 : 500, by = turned ? 500 : 700;
		const std::string shotName = "taps" + std::to_string(orientation) + ".png", shot = dir + "/" + shotName;
		script("1 down 1 " + std::to_string(ax) + " " + std::to_string(ay) + "\n" + "2 down 2 " +
			std::to_string(bx - 40) + " " + std::to_string(by - 40) + "\n" + "3 move 2 " + std::to_string(bx) + " " +
			std::to_string(by) + "  # the second finger moves\n" + "4 screenshot " + shotName + "\n");
		options.frames = 6;
		TestDesktop desktop(options);
		EXPECT_EQ(desktop.run(&configureOriented, &ProbeApp::create), 0);
		EXPECT_FALSE(App::initialized()); // ended as the system ends it: the app was deleted

		const Picture p = readPng(shot);
		ASSERT_EQ(p.width, turned ? 480 : 320) << orientation;
		ASSERT_EQ(p.height, turned ? 320 : 480) << orientation;
		EXPECT_TRUE(shows(p.at(ax / 2, ay / 2), TouchDemoApp::FIRST_TOUCH)) << orientation;
		EXPECT_TRUE(shows(p.at(ax / 2 + TouchDemoApp::MARK, ay / 2 - TouchDemoApp::MARK), TouchDemoApp::FIRST_TOUCH));
		// A mark reaches MARK pixels from the touch on each side: the corner checked before still
		// belongs to it, and the pixel one further out does not.
		EXPECT_TRUE(shows(p.at(ax / 2 + TouchDemoApp::MARK + 1, ay / 2), TouchDemoApp::BACKGROUND));
		EXPECT_TRUE(shows(p.at(bx / 2, by / 2), TouchDemoApp::OTHER_TOUCH)) << orientation;
		// The second finger first went down 40 window pixels up and to the left. The corner of a
		// mark drawn there must be background again after the move.
		EXPECT_TRUE(shows(
			p.at((bx - 40) / 2 - TouchDemoApp::MARK, (by - 40) / 2 - TouchDemoApp::MARK), TouchDemoApp::BACKGROUND));
	}
}

TEST_F(DesktopTest, ResolutionChangeRebuildsTheBackbufferAtTheNewScale)
{
	GLuint published = 0;
	ProbeApp::s_onUpdate = [&](ProbeApp& app, gr::Context* context) {
		// The context is sideways, so 640x960 gives it a width of 960. The condition makes the
		// request happen once and not in every frame.
		if (context->width() != 960)
			app.osInterface()->setResolution(640, 960);
		published = EAGLBackbufferFrameBuffer;
	};
	const WorkingFolder here(dir);
	// The backbuffer now has as many pixels as the window, so touches are not halved. With the odd
	// coordinates 101 and 203, any scaling left over would move the mark.
	script("2 down 1 101 203\n3 screenshot scale2.png\n");
	options.frames = 4;
	TestDesktop desktop(options);
	EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 0);
	EXPECT_NE(published, 0u);
	const Picture p = readPng(dir + "/scale2.png");
	ASSERT_EQ(p.width, 960);
	ASSERT_EQ(p.height, 640);
	EXPECT_TRUE(shows(p.at(101, 203), TouchDemoApp::FIRST_TOUCH));
	EXPECT_TRUE(shows(p.at(101 + TouchDemoApp::MARK + 1, 203), TouchDemoApp::BACKGROUND));
}

TEST_F(DesktopTest, ResignAndActivateStopAndRestartFrames)
{
	script("1 press VOLUME_UP\n2 release VOLUME_UP\n2 resign\n5 activate\n");
	options.frames = 8;
	TestDesktop desktop(options);
	EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 0);
	// Frames 0 and 1 run, the resignation comes before frame 2, and the activation lets frames 5,
	// 6 and 7 run. Frames without an update still count towards the eight.
	EXPECT_EQ(s_updates, 2 + 3);
	const std::vector<std::string> expected = {
		"activate", "down VOLUME_UP", "up VOLUME_UP", "deactivate", "activate", "deactivate"};
	// Events of the same frame keep the order of the script: the key is released before the
	// resignation. The last "deactivate" comes from the termination at the end of the run.
	EXPECT_EQ(s_calls, expected);
}

TEST_F(DesktopTest, ScriptedQuitTerminatesNormallyAndTheAppSaves)
{
	script("3 quit\n");
	options.frames = 100;
	TestDesktop desktop(options);
	EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 0);
	// The quit comes before frame 3 runs, so only frames 0, 1 and 2 are counted.
	EXPECT_EQ(desktop.ticks(), 3);
	EXPECT_EQ(s_updates, 3);
	std::ifstream saved(dir + "/settings.lua");
	std::string text;
	saved >> text;
	EXPECT_EQ(text, "saved");
}

TEST_F(DesktopTest, AnExceptionFromAFrameEndsWithFailureAndNoSave)
{
	ProbeApp::s_onUpdate = [](ProbeApp&, gr::Context*) {
		if (s_updates == 2)
			lang::throwError(lang::Exception(lang::Format("broken")));
	};
	options.frames = 10;
	TestDesktop desktop(options);
	testing::internal::CaptureStderr();
	EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 1);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Exception from game: broken\n");
	EXPECT_EQ(s_updates, 2);
	EXPECT_TRUE(App::initialized()); // no teardown ran
	// With no teardown the object is still registered, so the test deletes it for the sake of
	// whatever runs next in this process.
	App::deleteApp();
}

TEST_F(DesktopTest, ScriptedAccelerometerReadingsArriveThirtyTimesASecond)
{
	pf::AccelerometerImpl::sm_dataSmoothed = math::float3(0, 0, 0);
	// One line is enough: the reading stays in force for all later samples until another replaces
	// it.
	script("0 accel 0 1 0\n");
	options.frames = 6; // 1/60 s each: samples at frames 0, 2 and 4
	TestDesktop desktop(options);
	EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 0);
	// Orientation 3 swaps x and y.
	EXPECT_FLOAT_EQ(pf::AccelerometerImpl::sm_dataSmoothed.x, 1.0f - 0.8f * 0.8f * 0.8f);
	EXPECT_FLOAT_EQ(pf::AccelerometerImpl::sm_dataSmoothed.y, 0.0f);
}

TEST_F(DesktopTest, AnIncompleteBackbufferIsAClearErrorAtLaunch)
{
	TestDesktop desktop(options);
	desktop.boundsWidth = 0; // a zero-sized framebuffer cannot be complete
	try
	{
		desktop.run(&TouchDemoApp::configure, &ProbeApp::create);
		FAIL() << "launch went on";
	}
	catch (const lang::Throwable& e)
	{
		EXPECT_STREQ(e.getMessage().format().c_str(), "Failed to make a complete framebuffer of 0x480 pixels");
	}
	// The launch failed while the view was being made, before the callback that creates the
	// application.
	EXPECT_FALSE(App::initialized());
}

namespace
{

// Starts from a zeroed event, so a field that the callback leaves alone is 0, such as a key's
// repeat count. SDL copies the event into its queue, so a local variable will do.
void push(Uint32 type, std::function<void(SDL_Event&)> fill)
{
	SDL_Event e = {};
	e.type = type;
	fill(e);
	SDL_PushEvent(&e);
}

void pushWindowEvent(Uint8 event)
{
	push(SDL_WINDOWEVENT, [event](SDL_Event& e) { e.window.event = event; });
}

} // namespace

// A window on SDL's off-screen driver (no display needed): its events become the life cycle,
// touches and keys.
TEST_F(DesktopTest, WindowEventsBecomeLifeCycleTouchesAndKeys)
{
	const char* driver = std::getenv("SDL_VIDEODRIVER");
	// Copied into a string, because setenv may make the pointer that getenv returned invalid.
	const std::string savedDriver = driver != nullptr ? driver : "";
	setenv("SDL_VIDEODRIVER", "offscreen", 1);
	options.headless = false;
	options.timeStep = 1.0 / 60;
	// Only an upper limit, so that a lost quit event ends the test as a failure instead of leaving
	// it running for ever.
	options.frames = 200;
	// Events pushed in one frame are handled before the next, so each case builds on the effects
	// of the one before it.
	ProbeApp::s_onUpdate = [](ProbeApp&, gr::Context*) {
		switch (s_updates)
		{
		case 1:
			push(SDL_MOUSEBUTTONDOWN, [](SDL_Event& e) {
				e.button.button = SDL_BUTTON_LEFT;
				e.button.x = 200;
				e.button.y = 300;
			});
			break;
		case 2:
			push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_ESCAPE; });
			// The repeat of a key that is held down must not reach the application: the expected
			// list has a single "down KEY_BACK".
			push(SDL_KEYDOWN, [](SDL_Event& e) {
				e.key.keysym.sym = SDLK_ESCAPE;
				e.key.repeat = 1;
			});
			push(SDL_KEYUP, [](SDL_Event& e) { e.key.keysym.sym = SDLK_ESCAPE; });
			push(SDL_MOUSEBUTTONUP, [](SDL_Event& e) {
				e.button.button = SDL_BUTTON_LEFT;
				e.button.x = 300;
				e.button.y = 100;
			});
			break;
		case 3:
			pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
			// Runs between frames while inactive: the window comes back, then closes.
			framework::MainQueue::post([] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); });
			break;
		case 4: push(SDL_QUIT, [](SDL_Event&) {}); break;
		}
	};
	{
		// The inner scope ends the desktop, and its window with it, before the driver variable is
		// put back.
		TestDesktop desktop(options);
		EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 0);
		EXPECT_LT(desktop.ticks(), 200);
	}
	if (savedDriver.empty())
		unsetenv("SDL_VIDEODRIVER");
	else
		setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
	// The window is 960x640 for the 480x320 backbuffer: touches land on half the window's pixels.
	const std::vector<std::string> expected = {"activate", "began 100,150", "down LBUTTON", "down KEY_BACK",
		"up KEY_BACK", "ended 150,50", "up LBUTTON", "deactivate", "activate", "deactivate"};
	EXPECT_EQ(s_calls, expected);
	EXPECT_EQ(s_updates, 4);
}

namespace
{

int s_bits = 16;
bool s_depth = false;

void configureBackbuffer(App::Configuration& config, framework::OSInterface&)
{
	config.bits = s_bits;
	config.depthbuffer = s_depth;
}

} // namespace

TEST_F(DesktopTest, BackbufferFollowsColourDepthAndDepthBufferChoice)
{
	const struct
	{
		int bits;
		bool depth;
	} cases[] = {{16, false}, {32, true}, {24, false}};
	// Only a depth of 32 gives 8-bit channels; 24 gets the 16-bit buffer just as 16 does. The
	// depth buffer is chosen independently of that.
	for (const auto& c : cases)
	{
		s_bits = c.bits;
		s_depth = c.depth;
		bool is32 = false;
		GLuint depthBuffer = 0;
		ProbeApp::s_onUpdate = [&](ProbeApp&, gr::Context*) {
			// The view has to be asked during a frame, as it is gone once run() has terminated the
			// application. The hook therefore copies the values out.
			framework::MyEAGLView* view = framework::AppController::current()->view();
			is32 = view->is32Bit();
			depthBuffer = view->depthRenderbuffer();
		};
		options.frames = 2;
		// Requested through the options and not a script, so the full path can be used even if it
		// holds blanks. Frame 1 is the last of the two.
		options.screenshots = {{1, dir + "/bits.png"}};
		TestDesktop desktop(options);
		EXPECT_EQ(desktop.run(&configureBackbuffer, &ProbeApp::create), 0);
		EXPECT_EQ(is32, c.bits == 32) << c.bits;
		EXPECT_EQ(depthBuffer != 0, c.depth) << c.bits;
		const Picture p = readPng(dir + "/bits.png");
		ASSERT_GT(p.width, 0);
		// Only the 8-bit channels keep the background's exact colour.
		EXPECT_EQ(p.at(100, 100) == TouchDemoApp::BACKGROUND, c.bits == 32) << std::hex << p.at(100, 100);
		EXPECT_TRUE(shows(p.at(100, 100), TouchDemoApp::BACKGROUND));
	}
}

TEST_F(DesktopTest, AQuitAskedForByTheAppEndsNormallyWithoutSaving)
{
	ProbeApp::s_onUpdate = [](ProbeApp& app, gr::Context*) {
		if (s_updates == 2)
			app.quit(0);
	};
	options.frames = 10;
	TestDesktop desktop(options);
	EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 0);
	EXPECT_EQ(s_updates, 2);
	EXPECT_TRUE(App::initialized()); // no teardown ran
	// Must come before deleteApp(), since the destructor is what writes the file.
	EXPECT_FALSE(std::ifstream(dir + "/settings.lua").is_open());
	App::deleteApp();
}

TEST_F(DesktopTest, ScriptEventsAfterTheLastFrameAreRefused)
{
	script("2 press KEY_BACK\n5 quit\n");
	options.frames = 5; // frames 0 to 4
	try
	{
		// The script is checked when the desktop is constructed, before anything is launched.
		// Frames count from 0, so five frames end with number 4, and the quit at 5 needs the six
		// frames set further down.
		TestDesktop desktop(options);
		FAIL() << "an event that never happens was accepted";
	}
	catch (const io::IOException& e)
	{
		EXPECT_EQ(std::string(e.getMessage().format().c_str()),
			"Input script " + options.script + ": an event at frame 5 comes after the last frame (5 frames run)");
	}
	options.frames = 6;
	TestDesktop desktop(options);
	EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 0);
}

namespace
{

/** Sets environment variables for a scope and puts the old values back. */
class ScopedEnvironment
{
public:
	// A null value removes the variable for the scope. The old value is saved before the change,
	// so list each name only once.
	ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values)
	{
		for (const auto& v : values)
		{
			const char* old = std::getenv(v.first);
			m_saved.push_back({v.first, old != nullptr, old != nullptr ? old : ""});
			if (v.second != nullptr)
				setenv(v.first, v.second, 1);
			else
				unsetenv(v.first);
		}
	}
	~ScopedEnvironment()
	{
		for (const Saved& s : m_saved)
		{
			if (s.set)
				setenv(s.name.c_str(), s.value.c_str(), 1);
			else
				unsetenv(s.name.c_str());
		}
	}

private:
	struct Saved
	{
		std::string name;
		// Tells a variable that was not set from one that was set to an empty value, so that each
		// is put back as it was.
		bool set;
		std::string value;
	};
	std::vector<Saved> m_saved;
};

} // namespace

TEST_F(DesktopTest, WithoutADisplayAWindowIsRefusedWithAClearMessage)
{
	// The SDL driver variable has to go too: a value such as "offscreen" would allow a window
	// without any display.
	ScopedEnvironment noDisplay({{"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}, {"SDL_VIDEODRIVER", nullptr},
		{"XDG_RUNTIME_DIR", nullptr}});
	options.headless = false;
	options.frames = 3;
	TestDesktop desktop(options);
	// Nothing but our message: SDL is not asked to look for a display (the Wayland library would
	// complain about XDG_RUNTIME_DIR on the way).
	testing::internal::CaptureStderr();
	try
	{
		desktop.run(&TouchDemoApp::configure, &ProbeApp::create);
		// ADD_FAILURE and not FAIL, which would return from the test and leave the capture of
		// standard error open.
		ADD_FAILURE() << "an invisible window was made";
	}
	catch (const lang::Throwable& e)
	{
		EXPECT_EQ(std::string(e.getMessage().format().c_str()),
			"No display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set): use --headless to run without a "
			"window");
	}
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
	EXPECT_FALSE(App::initialized());
}

// A virtual game controller on SDL's off-screen driver: opened when it comes, closed when it goes
// and when the desktop ends.
TEST_F(DesktopTest, GameControllersAreClosedWhenRemovedAndAtTheEnd)
{
	ScopedEnvironment offscreen({{"SDL_VIDEODRIVER", "offscreen"}});
	options.headless = false;
	options.timeStep = 1.0 / 60;
	options.frames = 20;
	SDL_JoystickID first = -1;
	SDL_JoystickID second = -1;
	std::vector<int> open;
	// The hook is written before the desktop exists, so it goes through this pointer, which is set
	// just before run().
	TestDesktop* running = nullptr;
	// Finds the device by its instance id, which stays the same, whereas its index can shift when
	// another device goes.
	auto detach = [](SDL_JoystickID instance) {
		for (int i = 0; i < SDL_NumJoysticks(); ++i)
			if (SDL_JoystickGetDeviceInstanceID(i) == instance)
				SDL_JoystickDetachVirtual(i);
	};
	ProbeApp::s_onUpdate = [&](ProbeApp&, gr::Context*) {
		// Noted before this frame attaches or detaches anything. Frame 1 therefore notes 0 and
		// frame 3 notes 2, and the removal made in frame 3 shows only in later entries, down to 1
		// in the last.
		open.push_back(running->openGameControllers());
		if (s_updates == 1)
		{
			// Attaching returns a device index, which is turned into an instance id at once. The
			// numbers ask for 6 axes, 15 buttons and no hats.
			first =
				SDL_JoystickGetDeviceInstanceID(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0));
			second =
				SDL_JoystickGetDeviceInstanceID(SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 0));
		}
		if (s_updates == 3)
			detach(first);
	};
	{
		TestDesktop desktop(options);
		running = &desktop;
		EXPECT_EQ(desktop.run(&TouchDemoApp::configure, &ProbeApp::create), 0);
		ASSERT_GE(second, 0);
		// The run is over but the desktop still exists, and so the second controller is still
		// open. Closing it is left to the destructor, as the check after this scope shows.
		EXPECT_NE(SDL_GameControllerFromInstanceID(second), nullptr);
	}
	EXPECT_EQ(SDL_GameControllerFromInstanceID(second), nullptr);
	ASSERT_GE(open.size(), 4u);
	EXPECT_EQ(open[0], 0);
	EXPECT_EQ(open[2], 2);
	EXPECT_EQ(open.back(), 1);
	// The desktop closes controllers but does not detach the virtual device, which belongs to this
	// test.
	detach(second);
}
