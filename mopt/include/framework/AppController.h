#ifndef FRAMEWORK_APPCONTROLLER_H
#define FRAMEWORK_APPCONTROLLER_H

#include <framework/App.h>
#include <gr/Context.h>
#include <lang/Ptr.h>
#include <cstdint>

namespace framework
{

class IphoneOSInterface;
class MyEAGLView;
class MyEAGLViewController;
class ShellHost;

/**
 * The application controller: launches everything beneath the game in a fixed order, turns the
 * system's life-cycle events into frame starts and stops and application activation, runs the
 * frames and presents them, and tears everything down at termination so that the game's
 * destructors run.
 *
 * Frames run while frames are started: the platform's run loop asks for one frame after another
 * (update) with nothing in between but its own events; a request that comes while a frame runs, or
 * after frames were stopped, does nothing.
 */
class AppController
{
public:
	typedef void (*ConfigureFunction)(App::Configuration& config, OSInterface& os);
	typedef App* (*InitFunction)(OSInterface* os, gr::Context* context);

	/** What the system hands the launch. */
	struct LaunchOptions
	{
		/**
		 * The alert text of the local notification that started the application; null when none
		 * did. The desktop shell never has one: its notifications are timers of the running
		 * process, which end with it, so no notification is left to start the program.
		 */
		const char* notificationAlertBody;

		LaunchOptions() : notificationAlertBody(nullptr) {}
	};

	/** Largest and smallest time step of a frame, in seconds. */
	static const float MAX_TIME_STEP;
	static const float MIN_TIME_STEP;

	explicit AppController(ShellHost* host);
	~AppController();

	/** The controller that launched last and is not yet torn down (the present callback's target). */
	static AppController* current() { return sm_current; }

	/**
	 * Lowers the icon badge by one (when above zero), notes a launching notification in the debug
	 * log, sets the audio session inactive (no sound until an output starts), builds everything,
	 * then calls init last. Frames do not start here.
	 */
	void applicationDidFinishLaunching(
		ConfigureFunction configure, InitFunction init, const LaunchOptions& options = LaunchOptions());
	void applicationDidBecomeActive();
	void applicationWillResignActive();
	void applicationWillTerminate();
	/** One accelerometer sample in g, filtered by the rendering context's orientation. */
	void accelerometerDidAccelerate(double x, double y, double z);

	void startUpdate();
	void stopUpdate();
	/**
	 * Runs one frame, unless one is running or frames are stopped. After a frame in which the
	 * application asked to quit, terminates as the system would, then ends the process with
	 * status 0; an exception from the frame ends it at once with status 1.
	 */
	void update();
	void present();

	/** The clamped time step for an elapsed time in microseconds. */
	static float timeStep(int64_t elapsedMicros);

	bool framesRunning() const { return m_framesRunning; }
	bool allowUpdate() const { return m_allowUpdate; }
	bool insideUpdate() const { return m_insideUpdate; }
	bool terminated() const { return m_terminated; }
	gr::Context* context() const { return m_context; }
	App* app() const { return m_app; }
	IphoneOSInterface* osInterface() const { return m_os; }
	MyEAGLView* view() const { return m_contentView; }
	MyEAGLViewController* viewController() const { return m_viewController; }
	ShellHost* host() const { return m_host; }
	const App::Configuration& config() const { return m_config; }

	/** The status-bar orientation of a context orientation, or 0 for a value outside 0 to 3. */
	static int statusBarOrientation(int contextOrientation);

private:
	static AppController* sm_current;

	ShellHost* m_host;
	MyEAGLView* m_contentView;
	MyEAGLViewController* m_viewController;
	lang::Ptr<gr::Context> m_context;
	bool m_framesRunning;
	int64_t m_oldtime;
	App* m_app;
	IphoneOSInterface* m_os;
	App::Configuration m_config;
	bool m_allowUpdate;
	bool m_insideUpdate;
	bool m_terminated;

	void teardown();

	AppController(const AppController&) = delete;
	AppController& operator=(const AppController&) = delete;
};

} // framework

#endif
