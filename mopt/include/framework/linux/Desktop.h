#ifndef FRAMEWORK_LINUX_DESKTOP_H
#define FRAMEWORK_LINUX_DESKTOP_H

#include <framework/AppController.h>
#include <framework/GLSurface.h>
#include <framework/ShellHost.h>
#include <framework/linux/FramePacer.h>
#include <framework/linux/InputScript.h>
#include <framework/linux/Options.h>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

union SDL_Event;
struct SDL_Window;

namespace framework
{
namespace desktop
{

class GameControllers;
class GLTarget;

/**
 * The desktop under the application controller: a window (SDL2) with an OpenGL ES 1.1 context,
 * or no display at all (a surfaceless EGL context); the screen of a 320 by 480 point device with
 * 640 by 960 pixels; the run loop that turns window, mouse, touch, key and controller events into
 * the controller's life cycle and input; scripted input, a fixed time step and screenshots.
 *
 * The window shows the game's portrait backbuffer upright, turned for orientations 1 and 3, as
 * large as it fits with its aspect kept (bars beside it); it appears once the launch has
 * completed, titled with the game's name, at the asked scale or the largest that fits the
 * desktop. F11 and Alt+Enter switch between the window and the full desktop where the display
 * can do it (on X11, a window manager that offers it); the picture always fits the size the window
 * really has. Where presenting does not wait for the display's refresh (software GL), frames are
 * held to it (FramePacer), unless the run is headless or has a fixed time step. When the window is
 * exposed or resized it shows its last frame again, also while frames are stopped. Closing it, SIGINT
 * and SIGTERM end the program as the system's termination does (the application object is
 * deleted, so settings are saved); losing the focus or minimising is going inactive, getting it
 * back is becoming active again.
 */
class Desktop : public ShellHost, public GLSurface
{
public:
	/** The device's screen: points, and pixels per point. */
	static constexpr int SCREEN_POINTS_WIDTH = 320;
	static constexpr int SCREEN_POINTS_HEIGHT = 480;
	static constexpr int SCREEN_PIXELS_PER_POINT = 2;

	/** Reads the input script; throws io::IOException when it cannot be read or does not fit the frames. */
	explicit Desktop(const Options& options);
	~Desktop() override;

	/**
	 * Launches the application, runs frames until the window closes, a signal or the scripted
	 * quit arrives or the frame limit is reached, and terminates it. Returns the process status.
	 * A launch failure is thrown.
	 */
	int run(AppController::ConfigureFunction configure, AppController::InitFunction init);

	/** The screen as the window shows it, top row first, 0xAARRGGBB, at the backbuffer's size. */
	std::vector<uint32_t> readScreen(int& width, int& height);

	/** The size of the window in its own pixels for the current orientation at the window's scale. */
	void windowSize(int& width, int& height) const;

	/** Window pixels per backbuffer pixel: the asked scale, or less where it does not fit the desktop. */
	float windowScale() const { return m_windowScale; }

	/** The window's title: the game's name (see App::displayName), else the configuration's, else "mopt". */
	std::string windowTitle() const;

	/** The window (hidden until the launch completes); null without one. */
	SDL_Window* window() const;

	/** Whether the window fills the desktop; false without a window. */
	bool isFullscreen() const;
	/**
	 * Switches the window between its own size and the whole desktop (F11, Alt+Enter). Where the
	 * display cannot do it the window stays as it is.
	 */
	void toggleFullscreen();

	/**
	 * Microseconds the window holds each frame to, one refresh of its display (60 Hz where the
	 * display does not tell); 0 when frames are not paced: no window, a fixed time step, or a
	 * present that waits for the display by itself.
	 */
	int64_t frameInterval() const;

	/** How frames reach the screen (see GLTarget): "none", "gl-window" or "window-pixels". */
	const char* presentPath() const;

	AppController* controller() const { return m_controller.get(); }
	/** Frame requests made so far (frames that ran and frames skipped while inactive). */
	int ticks() const { return m_tick; }
	/** The game controllers open now. */
	int openGameControllers() const;

	// ShellHost
	void screenBounds(float& width, float& height) override;
	void screenNativeSize(int& width, int& height) override;
	lang::String documentsFolder() override;
	lang::String bundlePath() override;
	void setAccelerometerInterval(float seconds) override;
	void setStatusBarOrientation(int) override {}
	void setIdleTimerDisabled(bool disabled) override;
	MyEAGLView* createView(float width, float height, int bits, bool depth) override;
	gr::Context* createContext(
		int width, int height, gr::Context::OrientationType orientation, PresentCallback present) override;
	void showWindow() override;
	void releaseWindow() override;
	int64_t currentTimeMicros() override;
	void endProcess(int status) override;

	// GLSurface
	bool makeCurrent() override;
	void present(GLuint colorTexture, int width, int height) override;

protected:
	/** Called once the launch has completed, before the window shows (for subclasses that time it). */
	virtual void launched() {}

	/** Set when endProcess returned (only a test's override returns). */
	bool m_endRequested;
	int m_endStatus;

private:
	static constexpr int64_t MICROS_PER_SECOND = 1000000;

	Options m_options;
	float m_windowScale;
	int m_requestedWidth;
	int m_requestedHeight;
	std::unique_ptr<GLTarget> m_target;
	std::unique_ptr<GameControllers> m_gameControllers;
	std::unique_ptr<AppController> m_controller;
	bool m_showPending;
	/** Whether the current tick has presented a frame. */
	bool m_presented;
	std::vector<ScriptEvent> m_script;
	size_t m_nextEvent;
	int m_tick;
	bool m_active;
	bool m_closeRequested;
	bool m_virtualClock;
	int64_t m_clock;
	double m_timeStep;
	int64_t m_sampleInterval;
	int64_t m_lastSample;
	bool m_hasReading;
	float m_reading[3];
	bool m_mouseDown;
	std::vector<std::string> m_pendingScreenshots;
	FramePacer m_pacer;

	/** Whether there is a window (and with it window events). */
	bool hasWindow() const;
	void revealWindow();
	void fitWindowScale();
	void requestWindowSize();
	/** Whether presents wait for the pacer. */
	bool paced() const;
	/** Paces to the refresh rate of the window's display. */
	void updatePacing();
	/** Tells SDL the size the display server has given the window, where SDL believes another. */
	void fitToActualSize();
	void windowEvent(const SDL_Event& e);
	bool isDesktopKey(const SDL_Event& e);
	void becomeActive();
	void resignActive();
	void pollEvents();
	void applyScript();
	void feedAccelerometer();
	void touch(ScriptEvent::Kind kind, uint32_t id, int windowX, int windowY);
	void pressKey(App::KeyType key);
	void releaseKey(App::KeyType key);
	void writeScreenshots();
};

/**
 * The program's entry: parses the command line (--help lists it), runs the desktop and returns
 * the process status; failures at launch are written to stderr. beforeLaunch, when given, runs
 * once the command line is accepted, before the launch (work to start beside it).
 */
int runProgram(int argc, char** argv, AppController::ConfigureFunction configure, AppController::InitFunction init,
	void (*beforeLaunch)() = nullptr);

} // desktop
} // framework

#endif
