#include <audio/AudioSession.h>
#include <framework/AppActivationListener.h>
#include <framework/AppController.h>
#include <framework/IphoneOSInterface.h>
#include <framework/MyEAGLView.h>
#include <framework/MyEAGLViewController.h>
#include <framework/ShellHost.h>
#include <gr/GraphicsException.h>
#include <hgr/DefaultResourceManager.h>
#include <hgr/Globals.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <lang/Debug.h>
#include <lang/Format.h>
#include <lang/Throwable.h>
#include <lang/throwError.h>
#include <math/float3.h>
#include <pf/AccelerometerImpl.h>
#include <pf/IconBadge.h>
#include <cstdio>

namespace framework
{

namespace
{

/**
 * Writes why a frame failed once: into the debug log when it is on (it writes to standard error
 * itself), else straight to standard error, so that the user always learns why the game ended.
 */
void reportFrameFailure(const lang::String& line)
{
	if (lang::Debug::enabled())
		lang::Debug::printf("%s", line.c_str());
	else
		std::fputs(line.c_str(), stderr);
}

} // namespace

const float AppController::MAX_TIME_STEP = 0.1f;
const float AppController::MIN_TIME_STEP = 0.0f;

AppController* AppController::sm_current = nullptr;

lang::Array<AppActivationListener*> AppActivationListeners::s_listeners;

void AppActivationListeners::add(AppActivationListener* listener) { s_listeners.add(listener); }

void AppActivationListeners::remove(AppActivationListener* listener)
{
	for (int i = s_listeners.size() - 1; i >= 0; --i)
		if (s_listeners[i] == listener)
			s_listeners.remove(i);
}

void AppActivationListeners::callBecomeActive()
{
	// By index: a listener may change the list while it is told.
	for (int i = 0; i < s_listeners.size(); ++i)
		s_listeners[i]->onBecomeActive();
}

void AppActivationListeners::callResignActive()
{
	for (int i = 0; i < s_listeners.size(); ++i)
		s_listeners[i]->onResignActive();
}

namespace
{

// The rendering context's present callback: shows the frame of the controller that launched.
void updateScrFunc()
{
	if (AppController* controller = AppController::current())
		controller->present();
}

} // namespace

AppController::AppController(ShellHost* host) :
	m_host(host),
	m_contentView(nullptr),
	m_viewController(nullptr),
	m_framesRunning(false),
	m_oldtime(0),
	m_app(nullptr),
	m_os(nullptr),
	m_allowUpdate(false),
	m_insideUpdate(false),
	m_terminated(false)
{
}

AppController::~AppController() { teardown(); }

int AppController::statusBarOrientation(int contextOrientation)
{
	static const int MAP[4] = {1, 3, 2, 4};
	return contextOrientation >= 0 && contextOrientation < 4 ? MAP[contextOrientation] : 0;
}

void AppController::applicationDidFinishLaunching(
	ConfigureFunction configure, InitFunction init, const LaunchOptions& options)
{
	sm_current = this;
	// Opening the application counts as seeing one of the notifications its icon announces.
	pf::IconBadge::decrement();
	// Local notifications are always supported here.
	if (options.notificationAlertBody != nullptr)
		lang::Debug::printf("Received Notification while launching: %s\n", options.notificationAlertBody);
	lang::Debug::printf("UIApplication launching with options...\n");
	m_framesRunning = false;
	m_allowUpdate = true;
	m_insideUpdate = false;
	// No sound belongs to the application until its audio output starts (which activates the
	// session again).
	audio::AudioSession::setActive(false);

	float boundsWidth = 0;
	float boundsHeight = 0;
	m_host->screenBounds(boundsWidth, boundsHeight);
	m_os = new IphoneOSInterface(this);

	const lang::String documents = m_host->documentsFolder();
	io::AppDataInputStream::setRootPath(documents);
	io::AppDataOutputStream::setRootPath(documents);
	m_host->setAccelerometerInterval(1.0f / 30.0f);
	m_os->setDefaultDataPath(m_host->bundlePath());

	// The context gets the size in points as measured here, whatever configure does with it.
	const int width = int(boundsWidth);
	const int height = int(boundsHeight);
	m_config.width = width;
	m_config.height = height;
	m_config.orientation = 3;
	configure(m_config, *m_os);

	m_contentView = m_host->createView(boundsWidth, boundsHeight, m_config.bits, m_config.depthbuffer);
	// A framebuffer that cannot be completed would only ever show black: stop here instead.
	if (m_contentView != nullptr && !m_contentView->layoutSubviews())
		lang::throwError(gr::GraphicsException(lang::Format("Failed to make a complete framebuffer of {0}x{1} pixels",
			m_contentView->backingWidth(), m_contentView->backingHeight())));
	m_viewController = new MyEAGLViewController(m_contentView, true);

	const int statusBar = statusBarOrientation(m_config.orientation);
	if (statusBar != 0)
		m_host->setStatusBarOrientation(statusBar);

	m_context =
		m_host->createContext(width, height, gr::Context::OrientationType(m_config.orientation), &updateScrFunc);
	m_viewController->setMoptContext(m_context);
	int nativeWidth = width;
	int nativeHeight = height;
	m_host->screenNativeSize(nativeWidth, nativeHeight);
	m_context->setNativeSize(nativeWidth, nativeHeight);
	m_host->showWindow();
	hgr::DefaultResourceManager::set(new hgr::DefaultResourceManager(m_context));

	m_app = init(m_os, m_context);
}

void AppController::applicationDidBecomeActive()
{
	m_allowUpdate = true;
	m_oldtime = m_host->currentTimeMicros();
	if (m_os == nullptr || !m_os->updateStopped())
		startUpdate();
	AppActivationListeners::callBecomeActive();
}

void AppController::applicationWillResignActive()
{
	m_allowUpdate = false;
	if (m_os == nullptr || !m_os->updateStopped())
		stopUpdate();
	AppActivationListeners::callResignActive();
}

void AppController::applicationWillTerminate()
{
	lang::Debug::printf("applicationWillTerminate\n");
	m_allowUpdate = false;
	if (m_os == nullptr || !m_os->updateStopped())
		stopUpdate();
	m_config = App::Configuration();
	teardown();
}

void AppController::teardown()
{
	if (m_terminated)
		return;
	m_terminated = true;
	m_framesRunning = false;
	if (App::initialized())
	{
		// The game saves its settings in its destructor, while the context still exists.
		App::deleteApp();
		m_app = nullptr;
	}
	// The scene resources go before the context they were made by (also when launch failed
	// before the application existed: they would keep the context alive past its GL context).
	if (m_context != nullptr)
		hgr::Globals::cleanup();
	m_context = nullptr;
	delete m_os;
	m_os = nullptr;
	delete m_viewController;
	m_viewController = nullptr;
	delete m_contentView;
	m_contentView = nullptr;
	if (m_host != nullptr)
		m_host->releaseWindow();
	if (sm_current == this)
		sm_current = nullptr;
}

void AppController::accelerometerDidAccelerate(double x, double y, double z)
{
	if (m_context == nullptr)
		return;
	pf::AccelerometerImpl::setData(math::float3(float(x), float(y), float(z)), m_context->orientation());
}

void AppController::startUpdate()
{
	if (m_viewController != nullptr)
		m_viewController->resetTouches();
	if (App* app = App::get())
	{
		app->activate(true);
		app->activateAudio(true);
	}
	m_framesRunning = true;
}

void AppController::stopUpdate()
{
	if (m_viewController != nullptr)
		m_viewController->resetTouches();
	m_framesRunning = false;
	if (App* app = App::get())
	{
		app->activate(false);
		app->activateAudio(false);
	}
}

float AppController::timeStep(int64_t elapsedMicros)
{
	float dt = float(elapsedMicros) * 1e-6f;
	if (dt > MAX_TIME_STEP)
		dt = MAX_TIME_STEP;
	if (dt < MIN_TIME_STEP)
		dt = MIN_TIME_STEP;
	return dt;
}

void AppController::update()
{
	if (m_insideUpdate || !m_framesRunning)
		return;
	m_insideUpdate = true;
	int endStatus = -1;
	try
	{
		const int64_t now = m_host->currentTimeMicros();
		const int64_t elapsed = now - m_oldtime;
		m_oldtime = now;
		if (m_context == nullptr || !m_context->ready())
		{
			m_insideUpdate = false;
			return;
		}
		const float dt = timeStep(elapsed);
		m_context->setTime(m_context->time() + dt);
		bool quit = false;
		if (App* app = App::get())
		{
			app->update(dt, m_context, 3);
			quit = app->quitRequested();
		}
		// A quit asked for by the game ends the process after this frame with status 0, as a
		// failed frame does: the application object is not deleted, so nothing is saved (a game
		// saves what it wants kept before it asks).
		if (quit)
			endStatus = 0;
	}
	catch (const lang::Throwable& e)
	{
		reportFrameFailure(lang::String("Exception from game: ") + e.getMessage().format() + "\n");
		endStatus = 1;
	}
	catch (...)
	{
		reportFrameFailure("Unknown exception from game!\n");
		endStatus = 1;
	}
	if (endStatus >= 0)
		m_host->endProcess(endStatus);
	m_insideUpdate = false;
}

void AppController::present()
{
	if (m_contentView != nullptr)
		m_contentView->present();
}

} // framework
