// The desktop's window on SDL's off-screen driver (no display needed), where software GL presents
// through the window's own pixels: what the window shows, its title, its scale, full screen, the
// pace of its frames and what it shows when exposed; and full screen on an X server of the test's
// own without a window manager.
#include "TouchDemoApp.h"
#include <framework/linux/Desktop.h>
#include <gr/RenderState2D.h>
#include <lang/String.h>
#include <gtest/gtest.h>
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <cstdlib>
#include <functional>
#include <signal.h>
#include <sys/prctl.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>

using framework::App;
using framework::desktop::Desktop;
using framework::desktop::Options;

namespace
{

/** A desktop whose end of process returns, with a hook at every frame. */
class WindowDesktop : public Desktop
{
public:
	std::function<void(WindowDesktop&, int)> onFrame;

	explicit WindowDesktop(const Options& o) : Desktop(o) {}
	void endProcess(int status) override
	{
		m_endRequested = true;
		m_endStatus = status;
	}
};

WindowDesktop* s_desktop = nullptr;
int s_frames = 0;
std::string s_name;
std::string s_configuredName;
std::vector<std::string> s_keys;
/** Called when the game is made active (true) or inactive (false). */
std::function<void(bool)> s_onActivate;

/** Tiles of colours that differ in every 8 by 8 block, so that any turn or shift shows. */
class PatternApp : public fwtest::TouchDemoApp
{
public:
	PatternApp(framework::OSInterface* os, gr::Context* c) : TouchDemoApp(os, c) {}

	void update(float, gr::Context* context, int) override
	{
		{
			gr::Context::RenderScene scene(context);
			gr::RenderState2D* state = context->getRenderState2D();
			const gr::Rect all = state->clipRect;
			for (int y = 0; y < context->height(); y += 8)
				for (int x = 0; x < context->width(); x += 8)
				{
					state->clipRect = gr::Rect(x, y, x + 8, y + 8);
					context->clear(0xFF000000u | uint32_t(x * 13 % 256) << 16 | uint32_t(y * 7 % 256) << 8 |
							uint32_t((x + y) % 256),
						true, false, false);
				}
			state->clipRect = all;
			context->present();
		}
		if (s_desktop != nullptr && s_desktop->onFrame)
			s_desktop->onFrame(*s_desktop, ++s_frames);
	}
	void keyDown(KeyType k) override { s_keys.push_back(toString(k)); }
	lang::String displayName() const override { return lang::String(s_name.c_str()); }

	static void configure(Configuration& config, framework::OSInterface& os)
	{
		TouchDemoApp::configure(config, os);
		config.name = s_configuredName.c_str();
	}
	static App* create(framework::OSInterface* os, gr::Context* c) { return new PatternApp(os, c); }
};

/** The colour of frame k (from 1), exact in 565 (its five bits widened as GL widens them): red counts the frames. */
uint32_t frameColour(int k) { return uint32_t(k << 3 | k >> 2) << 16 | 0xFFu; }

int s_presentFrames = 0;

/** Fills each of its first s_presentFrames frames with that frame's colour; later frames present nothing. */
class CountingApp : public PatternApp
{
public:
	CountingApp(framework::OSInterface* os, gr::Context* c) : PatternApp(os, c) {}

	void update(float, gr::Context* context, int) override
	{
		if (s_frames < s_presentFrames)
		{
			gr::Context::RenderScene scene(context);
			context->clear(0xFF000000u | frameColour(s_frames + 1), true, false, false);
			context->present();
		}
		if (s_desktop != nullptr && s_desktop->onFrame)
			s_desktop->onFrame(*s_desktop, ++s_frames);
	}
	void activate(bool active) override
	{
		PatternApp::activate(active);
		if (s_onActivate)
			s_onActivate(active);
	}
	static App* create(framework::OSInterface* os, gr::Context* c) { return new CountingApp(os, c); }
};

class DesktopWindowTest : public ::testing::Test
{
protected:
	Options options;
	std::string savedDriver;

	void SetUp() override
	{
		const char* driver = std::getenv("SDL_VIDEODRIVER");
		savedDriver = driver != nullptr ? driver : "";
		setenv("SDL_VIDEODRIVER", "offscreen", 1);
		options.headless = false;
		options.timeStep = 1.0 / 60;
		options.frames = 8;
		const char* base = std::getenv("MOPT_TEST_TMP");
		options.appDataFolder = base != nullptr ? base : "/tmp";
		s_frames = 0;
		s_presentFrames = 0;
		s_name.clear();
		s_configuredName.clear();
		s_keys.clear();
		s_onActivate = nullptr;
	}
	void TearDown() override
	{
		s_desktop = nullptr;
		s_onActivate = nullptr;
		if (savedDriver.empty())
			unsetenv("SDL_VIDEODRIVER");
		else
			setenv("SDL_VIDEODRIVER", savedDriver.c_str(), 1);
	}

	void run(const std::function<void(WindowDesktop&, int)>& onFrame,
		framework::AppController::InitFunction create = &PatternApp::create)
	{
		WindowDesktop desktop(options);
		desktop.onFrame = onFrame;
		s_desktop = &desktop;
		EXPECT_EQ(desktop.run(&PatternApp::configure, create), 0);
		s_desktop = nullptr;
	}
};

/** The window's pixel (0xRRGGBB) at (x, y) of its surface. */
uint32_t windowPixel(SDL_Window* window, int x, int y)
{
	SDL_Surface* s = SDL_GetWindowSurface(window);
	const uint32_t p = static_cast<const uint32_t*>(s->pixels)[size_t(y) * size_t(s->pitch / 4) + size_t(x)];
	Uint8 r = 0, g = 0, b = 0;
	SDL_GetRGB(p, s->format, &r, &g, &b);
	return uint32_t(r) << 16 | uint32_t(g) << 8 | b;
}

/** Queues key down and up, as the player's press. */
void press(SDL_Keycode key, Uint16 mod)
{
	for (Uint32 type : {SDL_KEYDOWN, SDL_KEYUP})
	{
		SDL_Event e = {};
		e.type = type;
		e.key.keysym.sym = key;
		e.key.keysym.mod = mod;
		SDL_PushEvent(&e);
	}
}

/** Queues a window event. */
void pushWindowEvent(SDL_Window* window, Uint8 event)
{
	SDL_Event e = {};
	e.type = SDL_WINDOWEVENT;
	e.window.windowID = SDL_GetWindowID(window);
	e.window.event = event;
	SDL_PushEvent(&e);
}

/**
 * An X server of the test's own (Xvfb, 1280x800) with no window manager; DISPLAY names it while
 * it runs. Not started where Xvfb is not installed. SDL's video starts afresh on it, and afresh
 * after it (the tests before and after it in the process use another driver).
 */
class XServer
{
public:
	XServer() : m_pid(-1)
	{
		const char* display = std::getenv("DISPLAY");
		m_savedDisplay = display != nullptr ? display : "";
		int ready[2];
		if (::access("/usr/bin/Xvfb", X_OK) != 0 || ::pipe(ready) != 0)
			return;
		m_pid = ::fork();
		if (m_pid == 0)
		{
			::close(ready[0]);
			// The server ends with the test, however the test ends.
			::prctl(PR_SET_PDEATHSIG, SIGTERM);
			const std::string fd = std::to_string(ready[1]);
			::execl("/usr/bin/Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
				"tcp", static_cast<char*>(nullptr));
			::_exit(127);
		}
		::close(ready[1]);
		// The server writes its display number once it takes connections.
		std::string number;
		char c = 0;
		while (m_pid > 0 && ::read(ready[0], &c, 1) == 1 && c != '\n')
			number += c;
		::close(ready[0]);
		if (number.empty())
			stop();
		else
			setenv("DISPLAY", (":" + number).c_str(), 1);
		SDL_Quit();
	}
	~XServer()
	{
		SDL_Quit();
		stop();
		if (m_savedDisplay.empty())
			unsetenv("DISPLAY");
		else
			setenv("DISPLAY", m_savedDisplay.c_str(), 1);
	}
	bool running() const { return m_pid > 0; }

private:
	pid_t m_pid;
	std::string m_savedDisplay;

	void stop()
	{
		if (m_pid <= 0)
			return;
		::kill(m_pid, SIGTERM);
		::waitpid(m_pid, nullptr, 0);
		m_pid = -1;
	}
};

/** What the X server shows of the window at (x, y), 0xRRGGBB. */
uint32_t shownPixel(SDL_Window* window, int x, int y)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return 0xDEAD;
	// A point outside the window is an error of the X server's, which would end the test.
	int (*handler)(Display*, XErrorEvent*) = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
	XImage* image = XGetImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap);
	XSync(info.info.x11.display, False);
	XSetErrorHandler(handler);
	if (image == nullptr)
		return 0xDEAD;
	const uint32_t pixel = uint32_t(XGetPixel(image, 0, 0)) & 0xFFFFFF;
	XDestroyImage(image);
	return pixel;
}

/** The size the X server has given the window. */
void shownSize(SDL_Window* window, int& width, int& height)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	XWindowAttributes attributes = {};
	if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
		XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes);
	width = attributes.width;
	height = attributes.height;
}

} // namespace

// At its own size the window shows exactly the screenshot's pixels, upright; resized, the picture
// keeps its aspect between black bars.
TEST_F(DesktopWindowTest, TheWindowShowsTheBackbufferUprightAndFittedBetweenBars)
{
	options.windowScale = 0.5f; // the 480x320 picture in a window of 480x320
	int compared = 0;
	run([&](WindowDesktop& d, int frame) {
		if (frame == 1)
		{
			EXPECT_STREQ(d.presentPath(), "window-pixels");
		}
		int w = 0, h = 0;
		const std::vector<uint32_t> screen = d.readScreen(w, h);
		ASSERT_EQ(w, 480);
		ASSERT_EQ(h, 320);
		if (frame == 2)
		{
			for (int y = 0; y < h; ++y)
			{
				for (int x = 0; x < w; ++x)
				{
					ASSERT_EQ(windowPixel(d.window(), x, y), screen[size_t(y) * w + x] & 0xFFFFFF) << x << "," << y;
				}
			}
			++compared;
			SDL_SetWindowSize(d.window(), 600, 320);
		}
		if (frame == 4)
		{
			// 60 pixels of bar on either side.
			for (int y = 0; y < h; y += 7)
			{
				EXPECT_EQ(windowPixel(d.window(), 0, y), 0u);
				EXPECT_EQ(windowPixel(d.window(), 59, y), 0u);
				EXPECT_EQ(windowPixel(d.window(), 540, y), 0u);
				for (int x = 0; x < w; x += 5)
				{
					ASSERT_EQ(windowPixel(d.window(), 60 + x, y), screen[size_t(y) * w + x] & 0xFFFFFF)
						<< x << "," << y;
				}
			}
			++compared;
		}
	});
	EXPECT_EQ(compared, 2);
}

// Each screenshot is the frame just presented. The window shows the frames in order, none more
// than three behind the one just presented, and the last one once no other follows it.
TEST_F(DesktopWindowTest, TheWindowFollowsThePresentedFramesAndEndsOnTheLast)
{
	options.windowScale = 0.5f;
	options.frames = 12;
	s_presentFrames = 9;
	std::vector<int> shown;
	run(
		[&](WindowDesktop& d, int frame) {
			int w = 0, h = 0;
			const std::vector<uint32_t> screen = d.readScreen(w, h);
			ASSERT_EQ(screen.size(), size_t(480 * 320));
			EXPECT_EQ(screen[size_t(w) * 100 + 200] & 0xFFFFFF, frameColour(std::min(frame, s_presentFrames))) << frame;
			const uint32_t pixel = windowPixel(d.window(), 200, 100);
			const int k = int(pixel >> 19);
			EXPECT_EQ(pixel, frameColour(k)) << frame;
			shown.push_back(k);
		},
		&CountingApp::create);
	ASSERT_EQ(shown.size(), 12u);
	for (int frame = 1; frame <= s_presentFrames; ++frame)
	{
		EXPECT_LE(shown[frame - 1], frame);
		EXPECT_GE(shown[frame - 1], std::max(1, frame - 3)) << frame;
		if (frame > 1)
		{
			EXPECT_GE(shown[frame - 1], shown[frame - 2]) << frame;
		}
	}
	// The tick after the last present ends with it in the window.
	EXPECT_EQ(shown[s_presentFrames + 1], s_presentFrames);
	EXPECT_EQ(shown.back(), s_presentFrames);
}

// With a GPU driver the window's own GL contexts show the frame; on the off-screen driver that
// way can be asked for, and it runs resized (fitted between bars) as well.
TEST_F(DesktopWindowTest, TheWindowsOwnGLCanBeAskedFor)
{
	setenv("MOPT_WINDOW_GL", "1", 1);
	options.windowScale = 0.5f;
	std::string path;
	run([&](WindowDesktop& d, int frame) {
		if (frame == 2)
		{
			path = d.presentPath();
			SDL_SetWindowSize(d.window(), 600, 320);
		}
	});
	unsetenv("MOPT_WINDOW_GL");
	EXPECT_EQ(path, "gl-window");
	EXPECT_EQ(s_frames, options.frames);
}

// The title bar names the game: its own name from its data, else the configuration's, else mopt.
TEST_F(DesktopWindowTest, TheTitleIsTheGamesName)
{
	const struct
	{
		const char* name;
		const char* configured;
		const char* title;
	} cases[] = {
		{"Probe Game", "Configured", "Probe Game"},
		{"", "Configured", "Configured"},
		{"", "", "mopt"},
	};
	for (const auto& c : cases)
	{
		s_name = c.name;
		s_configuredName = c.configured;
		std::string title;
		options.frames = 2;
		run([&](WindowDesktop& d, int) { title = SDL_GetWindowTitle(d.window()); });
		EXPECT_EQ(title, c.title);
	}
}

// F11 and Alt+Enter switch full screen on and off and never reach the game as keys.
TEST_F(DesktopWindowTest, F11AndAltEnterToggleFullScreen)
{
	std::vector<bool> fullscreen;
	run([&](WindowDesktop& d, int frame) {
		fullscreen.push_back(d.isFullscreen());
		if (frame == 1)
			press(SDLK_F11, KMOD_NONE);
		if (frame == 2)
			press(SDLK_RETURN, KMOD_LALT);
		if (frame == 3)
			press(SDLK_RETURN, KMOD_NONE);
	});
	ASSERT_GE(fullscreen.size(), 4u);
	EXPECT_FALSE(fullscreen[0]);
	EXPECT_TRUE(fullscreen[1]);
	EXPECT_FALSE(fullscreen[2]);
	EXPECT_EQ(s_keys, std::vector<std::string>{"RETURN"});
}

// A scale whose window would not fit the desktop is reduced to one that does, and said so.
TEST_F(DesktopWindowTest, AScaleThatDoesNotFitTheDesktopIsReduced)
{
	options.windowScale = 8.0f;
	options.frames = 2;
	testing::internal::CaptureStderr();
	int w = 0, h = 0;
	SDL_Rect usable = {0, 0, 0, 0};
	float scale = 0;
	run([&](WindowDesktop& d, int) {
		SDL_GetWindowSize(d.window(), &w, &h);
		SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(d.window()), &usable);
		scale = d.windowScale();
	});
	const std::string errors = testing::internal::GetCapturedStderr();
	ASSERT_GT(usable.w, 0);
	EXPECT_LE(w, usable.w);
	EXPECT_LE(h, usable.h);
	EXPECT_LT(scale, 8.0f);
	EXPECT_EQ(w, int(960 * scale + 0.5f));
	EXPECT_NE(
		errors.find("mopt: warning: a window of 7680x5120 (--scale 8) does not fit the desktop's"), std::string::npos)
		<< errors;
	EXPECT_NE(errors.find("using scale " + std::to_string(scale).substr(0, 4)), std::string::npos) << errors;
}

// Without an X window manager the display cannot make a window fill it: F11 leaves the window as
// it was, at the size the player gave it, and the picture stays fitted to that size between bars
// (the X server shows exactly that), however often it is pressed.
TEST_F(DesktopWindowTest, WithoutAWindowManagerFullScreenLeavesTheWindowAsItWasWithThePictureFitted)
{
	XServer server;
	if (!server.running())
		GTEST_SKIP() << "Xvfb is not installed";
	setenv("SDL_VIDEODRIVER", "x11", 1);
	options.windowScale = 0.5f; // a 480x320 picture
	options.frames = 10;
	s_presentFrames = 10;
	int checked = 0;
	run(
		[&](WindowDesktop& d, int frame) {
			if (frame == 2)
			{
				// All on the screen: the server shows only what is on it.
				SDL_SetWindowPosition(d.window(), 0, 0);
				SDL_SetWindowSize(d.window(), 1200, 500);
			}
			if (frame == 4 || frame == 7)
				press(SDLK_F11, KMOD_NONE);
			if (frame != 6 && frame != 9)
				return;
			EXPECT_FALSE(d.isFullscreen()) << frame;
			int w = 0, h = 0;
			SDL_GetWindowSize(d.window(), &w, &h);
			EXPECT_EQ(w, 1200) << frame;
			EXPECT_EQ(h, 500) << frame;
			shownSize(d.window(), w, h);
			EXPECT_EQ(w, 1200) << frame;
			EXPECT_EQ(h, 500) << frame;
			// 480x320 at 500/320 is 750x500: bars of 225 pixels on either side.
			for (int y : {1, 250, 498})
			{
				for (int x : {0, 222, 977, 1199})
				{
					EXPECT_EQ(shownPixel(d.window(), x, y), 0u) << x << "," << y << " at frame " << frame;
				}
				for (int x : {228, 600, 972})
				{
					const uint32_t p = shownPixel(d.window(), x, y);
					EXPECT_EQ(p, frameColour(int(p >> 19))) << x << "," << y << " at frame " << frame;
					EXPECT_GT(p >> 19, 0u) << x << "," << y << " at frame " << frame;
				}
			}
			++checked;
		},
		&CountingApp::create);
	EXPECT_EQ(checked, 2);
	EXPECT_TRUE(s_keys.empty());
}

// Without a fixed time step the window's frames are held to its display's refresh (60 Hz where
// the display does not tell); a fixed time step and a headless run are not held.
TEST_F(DesktopWindowTest, WindowFramesAreHeldToTheRefreshUnlessTheTimeStepIsFixed)
{
	const struct
	{
		bool headless;
		double timeStep;
		bool paced;
	} cases[] = {{false, 0, true}, {false, 1.0 / 60, false}, {true, 0, false}};
	for (const auto& c : cases)
	{
		options.headless = c.headless;
		options.timeStep = c.timeStep;
		options.frames = 3;
		int64_t interval = -1;
		int expected = 0;
		run([&](WindowDesktop& d, int) {
			interval = d.frameInterval();
			SDL_DisplayMode mode = {};
			if (d.window() != nullptr)
				SDL_GetCurrentDisplayMode(SDL_GetWindowDisplayIndex(d.window()), &mode);
			const int hertz = mode.refresh_rate > 0 ? mode.refresh_rate : 60;
			expected = c.paced ? (1000000 + hertz / 2) / hertz : 0;
		});
		EXPECT_EQ(interval, expected) << c.headless << " " << c.timeStep;
	}
}

// Covered and shown again while the game is inactive (no frames run), the window shows its last
// frame again at once: exposed, the pixels the display server lost come back.
TEST_F(DesktopWindowTest, AnExposedWindowShowsItsLastFrameAgainWhileFramesAreStopped)
{
	const uint32_t LOST = 0x00FF00;
	for (bool exposed : {true, false})
	{
		options.windowScale = 0.5f;
		options.frames = 8;
		s_presentFrames = 8;
		s_frames = 0;
		bool paused = false;
		std::vector<uint32_t> shownOnReturn;
		SDL_Window* window = nullptr;
		s_onActivate = [&](bool active) {
			if (window == nullptr)
				return;
			if (!active)
			{
				// The display server has lost what the window showed.
				paused = true;
				SDL_Surface* surface = SDL_GetWindowSurface(window);
				SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 255, 0));
			}
			else if (paused)
				shownOnReturn.push_back(windowPixel(window, 200, 100));
		};
		run(
			[&](WindowDesktop& d, int frame) {
				window = d.window();
				if (frame == 3)
				{
					pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_LOST);
					if (exposed)
						pushWindowEvent(window, SDL_WINDOWEVENT_EXPOSED);
					pushWindowEvent(window, SDL_WINDOWEVENT_FOCUS_GAINED);
				}
			},
			&CountingApp::create);
		ASSERT_EQ(shownOnReturn.size(), 1u) << exposed;
		EXPECT_EQ(shownOnReturn[0], exposed ? frameColour(3) : LOST) << exposed;
	}
}
