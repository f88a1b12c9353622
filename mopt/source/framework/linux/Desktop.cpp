#include "GLTarget.h"
#include <framework/MainQueue.h>
#include <framework/MyEAGLView.h>
#include <framework/MyEAGLViewController.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/KeyMap.h>
#include <framework/linux/PngFile.h>
#include <framework/linux/ViewMapping.h>
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/GLDispatch.h>
#include <io/AppDataFolder.h>
#include <lang/System.h>
#include <lang/Throwable.h>
#include <SDL.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>

using gr::gGL;

namespace framework
{
namespace desktop
{

namespace
{

volatile std::sig_atomic_t s_terminate = 0;

extern "C" void onTerminateSignal(int)
{
	s_terminate = 1;
}

void installSignalHandlers()
{
	struct sigaction action = {};
	action.sa_handler = &onTerminateSignal;
	sigemptyset(&action.sa_mask);
	sigaction(SIGINT, &action, nullptr);
	sigaction(SIGTERM, &action, nullptr);
}

const int64_t MICROS_PER_SECOND = 1000000;

} // namespace

Desktop::Desktop(const Options& options) :
	m_endRequested(false),
	m_endStatus(0),
	m_options(options),
	m_nextEvent(0),
	m_tick(0),
	m_active(false),
	m_closeRequested(false),
	m_virtualClock(options.headless || options.timeStep > 0),
	m_clock(0),
	m_timeStep(options.timeStep > 0 ? options.timeStep : 1.0 / 60.0),
	m_sampleInterval(MICROS_PER_SECOND / 30),
	m_lastSample(0),
	m_hasReading(false),
	m_reading{0, 0, 0},
	m_mouseDown(false)
{
	if (!m_options.script.empty())
		m_script = readInputScript(m_options.script);
	s_terminate = 0;
	m_clock = lang::System::currentTimeMicros();
}

Desktop::~Desktop()
{
	m_controller.reset();
	m_target.reset();
}

// --- The device's screen and folders ---

void Desktop::screenBounds(float& width, float& height)
{
	width = float(SCREEN_POINTS_WIDTH);
	height = float(SCREEN_POINTS_HEIGHT);
}

void Desktop::screenNativeSize(int& width, int& height)
{
	width = SCREEN_POINTS_WIDTH * SCREEN_PIXELS_PER_POINT;
	height = SCREEN_POINTS_HEIGHT * SCREEN_PIXELS_PER_POINT;
}

lang::String Desktop::documentsFolder()
{
	if (!m_options.appDataFolder.empty())
		return lang::String(m_options.appDataFolder.c_str());
	return io::userAppDataFolder("mopt");
}

lang::String Desktop::bundlePath()
{
	return lang::String(m_options.dataFolder.c_str());
}

void Desktop::setAccelerometerInterval(float seconds)
{
	m_sampleInterval = int64_t(double(seconds) * MICROS_PER_SECOND);
}

void Desktop::setIdleTimerDisabled(bool disabled)
{
	if (m_target)
		m_target->setScreenSaverDisabled(disabled);
}

void Desktop::windowSize(int& width, int& height) const
{
	int orientation = 0;
	if (m_controller && m_controller->context() != nullptr)
		orientation = m_controller->context()->orientation();
	logicalSize(SCREEN_POINTS_WIDTH * SCREEN_PIXELS_PER_POINT, SCREEN_POINTS_HEIGHT * SCREEN_PIXELS_PER_POINT,
	            orientation, width, height);
	width = int(float(width) * m_options.windowScale + 0.5f);
	height = int(float(height) * m_options.windowScale + 0.5f);
}

// --- Window, GL view and rendering context ---

MyEAGLView* Desktop::createView(float width, float height, int bits, bool depth)
{
	if (m_options.headless)
		m_target = createSurfacelessTarget();
	else
		m_target = createWindowTarget("mopt", int(width), int(height));
	return new MyEAGLView(width, height, bits, depth, this);
}

gr::Context* Desktop::createContext(int width, int height, gr::Context::OrientationType orientation,
                                    PresentCallback present)
{
	makeCurrent();
	return gr::EGL_createContext(width, height, orientation, present);
}

void Desktop::showWindow()
{
	int width = 0;
	int height = 0;
	windowSize(width, height);
	if (m_target)
		m_target->show(width, height);
}

void Desktop::releaseWindow()
{
	m_target.reset();
}

bool Desktop::makeCurrent()
{
	return m_target && m_target->makeCurrent();
}

void Desktop::present(GLuint colorTexture, int, int)
{
	if (!m_target)
		return;
	int width = 0;
	int height = 0;
	windowSize(width, height);
	const int orientation = m_controller && m_controller->context() ? m_controller->context()->orientation() : 0;
	m_target->present(colorTexture, orientation, width, height);
}

// --- Clock and end of the process ---

int64_t Desktop::currentTimeMicros()
{
	return m_virtualClock ? m_clock : lang::System::currentTimeMicros();
}

void Desktop::endProcess(int status)
{
	// At once, as the system would: no teardown, nothing saved.
	std::fflush(stdout);
	std::fflush(stderr);
	std::_Exit(status);
}

// --- Life cycle ---

void Desktop::becomeActive()
{
	if (m_active)
		return;
	m_active = true;
	m_controller->applicationDidBecomeActive();
}

void Desktop::resignActive()
{
	if (!m_active)
		return;
	m_active = false;
	m_mouseDown = false;
	m_controller->applicationWillResignActive();
}

int Desktop::run(AppController::ConfigureFunction configure, AppController::InitFunction init)
{
	installSignalHandlers();
	m_controller.reset(new AppController(this));
	m_controller->applicationDidFinishLaunching(configure, init);
	// Without a window nothing else would make the application active.
	if (!m_target->hasWindow())
		becomeActive();
	for (m_tick = 0; m_options.frames == 0 || m_tick < m_options.frames; ++m_tick)
	{
		pollEvents();
		applyScript();
		if (s_terminate != 0 || m_closeRequested)
			break;
		MainQueue::runPending();
		if (m_virtualClock)
			m_clock += int64_t(m_timeStep * MICROS_PER_SECOND + 0.5);
		feedAccelerometer();
		m_controller->update();
		if (m_endRequested)
			return m_endStatus;
		writeScreenshots();
		// Nothing to draw while inactive: wait for the window instead of spinning.
		if (!m_controller->framesRunning() && m_target->hasWindow())
			SDL_WaitEventTimeout(nullptr, 50);
	}
	m_controller->applicationWillTerminate();
	MainQueue::clear();
	return 0;
}

// --- Input ---

void Desktop::touch(ScriptEvent::Kind kind, uint32_t id, int windowX, int windowY)
{
	MyEAGLViewController* controller = m_controller->viewController();
	MyEAGLView* view = m_controller->view();
	if (controller == nullptr || view == nullptr)
		return;
	ViewGeometry g;
	windowSize(g.windowWidth, g.windowHeight);
	// Events come in the window's own size, which the window manager may have chosen.
	if (m_target)
		m_target->windowSize(g.windowWidth, g.windowHeight);
	g.backingWidth = view->backingWidth();
	g.backingHeight = view->backingHeight();
	g.contentScale = view->contentScaleFactor();
	g.orientation = m_controller->context() != nullptr ? m_controller->context()->orientation() : 0;
	const std::vector<ViewTouch> touches(1, windowToView(g, windowX, windowY, id));
	switch (kind)
	{
	case ScriptEvent::TOUCH_DOWN: controller->touchesBegan(touches); break;
	case ScriptEvent::TOUCH_MOVE: controller->touchesMoved(touches); break;
	case ScriptEvent::TOUCH_UP: controller->touchesEnded(touches); break;
	case ScriptEvent::TOUCH_CANCEL: controller->touchesCancelled(touches); break;
	default: break;
	}
}

void Desktop::pressKey(App::KeyType key)
{
	App* app = App::get();
	if (app == nullptr || key == App::KEY_NONE || app->isKeyDown(key))
		return;
	app->keyDown(key);
	app->setKeyDown(key, true);
}

void Desktop::releaseKey(App::KeyType key)
{
	App* app = App::get();
	if (app == nullptr || key == App::KEY_NONE || !app->isKeyDown(key))
		return;
	app->keyUp(key);
	app->setKeyDown(key, false);
}

void Desktop::applyScript()
{
	for (; m_nextEvent < m_script.size() && m_script[m_nextEvent].frame <= m_tick; ++m_nextEvent)
	{
		const ScriptEvent& e = m_script[m_nextEvent];
		switch (e.kind)
		{
		case ScriptEvent::TOUCH_DOWN:
		case ScriptEvent::TOUCH_MOVE:
		case ScriptEvent::TOUCH_UP:
		case ScriptEvent::TOUCH_CANCEL:
			touch(e.kind, e.id, e.x, e.y);
			break;
		case ScriptEvent::KEY_PRESS: pressKey(e.key); break;
		case ScriptEvent::KEY_RELEASE: releaseKey(e.key); break;
		case ScriptEvent::ACCEL:
			m_hasReading = true;
			m_reading[0] = e.ax;
			m_reading[1] = e.ay;
			m_reading[2] = e.az;
			break;
		case ScriptEvent::RESIGN: resignActive(); break;
		case ScriptEvent::ACTIVATE: becomeActive(); break;
		case ScriptEvent::QUIT: m_closeRequested = true; break;
		case ScriptEvent::TIME_STEP:
			if (!m_virtualClock)
				m_clock = lang::System::currentTimeMicros();
			m_virtualClock = true;
			m_timeStep = e.seconds;
			break;
		case ScriptEvent::SCREENSHOT: m_pendingScreenshots.push_back(e.file); break;
		}
	}
	for (const std::pair<int, std::string>& shot : m_options.screenshots)
		if (shot.first == m_tick)
			m_pendingScreenshots.push_back(shot.second);
}

void Desktop::feedAccelerometer()
{
	// Samples arrive at the accelerometer's rate, whether or not frames run.
	if (!m_hasReading)
		return;
	const int64_t now = currentTimeMicros();
	if (m_lastSample != 0 && now - m_lastSample < m_sampleInterval && now >= m_lastSample)
		return;
	m_lastSample = now;
	m_controller->accelerometerDidAccelerate(m_reading[0], m_reading[1], m_reading[2]);
}

void Desktop::pollEvents()
{
	if (!m_target || !m_target->hasWindow())
		return;
	SDL_Event e;
	while (SDL_PollEvent(&e))
	{
		switch (e.type)
		{
		case SDL_QUIT:
			m_closeRequested = true;
			break;
		case SDL_WINDOWEVENT:
			switch (e.window.event)
			{
			case SDL_WINDOWEVENT_CLOSE: m_closeRequested = true; break;
			case SDL_WINDOWEVENT_SHOWN:
			case SDL_WINDOWEVENT_RESTORED:
			case SDL_WINDOWEVENT_FOCUS_GAINED: becomeActive(); break;
			case SDL_WINDOWEVENT_HIDDEN:
			case SDL_WINDOWEVENT_MINIMIZED:
			case SDL_WINDOWEVENT_FOCUS_LOST: resignActive(); break;
			default: break;
			}
			break;
		case SDL_MOUSEBUTTONDOWN:
			if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !m_mouseDown)
			{
				m_mouseDown = true;
				touch(ScriptEvent::TOUCH_DOWN, 1, e.button.x, e.button.y);
			}
			break;
		case SDL_MOUSEMOTION:
			if (e.motion.which != SDL_TOUCH_MOUSEID && m_mouseDown)
				touch(ScriptEvent::TOUCH_MOVE, 1, e.motion.x, e.motion.y);
			break;
		case SDL_MOUSEBUTTONUP:
			if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && m_mouseDown)
			{
				m_mouseDown = false;
				touch(ScriptEvent::TOUCH_UP, 1, e.button.x, e.button.y);
			}
			break;
		case SDL_MOUSEWHEEL:
			if (App* app = App::get())
				app->mouseWheel(e.wheel.y);
			break;
		case SDL_FINGERDOWN:
		case SDL_FINGERMOTION:
		case SDL_FINGERUP:
		{
			int w = 0;
			int h = 0;
			m_target->windowSize(w, h);
			// Finger ids start above the mouse's touch id.
			const uint32_t id = uint32_t(e.tfinger.fingerId) + 2;
			const ScriptEvent::Kind kind = e.type == SDL_FINGERDOWN ? ScriptEvent::TOUCH_DOWN
				: e.type == SDL_FINGERMOTION ? ScriptEvent::TOUCH_MOVE : ScriptEvent::TOUCH_UP;
			touch(kind, id, int(e.tfinger.x * float(w)), int(e.tfinger.y * float(h)));
			break;
		}
		case SDL_KEYDOWN:
			if (e.key.repeat == 0)
				pressKey(keyFromSdl(e.key.keysym.sym));
			break;
		case SDL_KEYUP:
			releaseKey(keyFromSdl(e.key.keysym.sym));
			break;
		case SDL_CONTROLLERDEVICEADDED:
			if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
			{
				if (SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL))
					SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
			}
			break;
		case SDL_CONTROLLERSENSORUPDATE:
			if (e.csensor.sensor == SDL_SENSOR_ACCEL)
			{
				// The controller held like the phone lying face up: its +x is the phone's x, its up
				// (+y) the phone's out-of-screen z, its -z the phone's y; the phone reads gravity as -1 g.
				m_hasReading = true;
				m_reading[0] = -e.csensor.data[0] / SDL_STANDARD_GRAVITY;
				m_reading[1] = e.csensor.data[2] / SDL_STANDARD_GRAVITY;
				m_reading[2] = -e.csensor.data[1] / SDL_STANDARD_GRAVITY;
			}
			break;
		default:
			break;
		}
	}
}

// --- Screenshots ---

std::vector<uint32_t> Desktop::readScreen(int& width, int& height)
{
	width = 0;
	height = 0;
	MyEAGLView* view = m_controller ? m_controller->view() : nullptr;
	if (view == nullptr || !makeCurrent())
		return std::vector<uint32_t>();
	const int bw = view->backingWidth();
	const int bh = view->backingHeight();
	std::vector<uint8_t> rgba(size_t(bw) * bh * 4);
	// Framebuffer bindings are not shadowed by the rendering context: put back what was bound.
	GLint bound = 0;
	gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, view->framebuffer());
	gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
	gGL.glReadPixels(0, 0, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, GLuint(bound));
	const int orientation = m_controller->context() ? m_controller->context()->orientation() : 0;
	logicalSize(bw, bh, orientation, width, height);
	std::vector<uint32_t> out(size_t(width) * height);
	for (int y = 0; y < height; ++y)
	{
		for (int x = 0; x < width; ++x)
		{
			int px = 0;
			int py = 0;
			logicalToBacking(bw, bh, orientation, x, y, px, py);
			// GL rows run bottom-up.
			const uint8_t* p = &rgba[(size_t(bh - 1 - py) * bw + px) * 4];
			out[size_t(y) * width + x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
		}
	}
	return out;
}

void Desktop::writeScreenshots()
{
	if (m_pendingScreenshots.empty())
		return;
	int width = 0;
	int height = 0;
	const std::vector<uint32_t> pixels = readScreen(width, height);
	for (const std::string& file : m_pendingScreenshots)
		writePng(file, width, height, pixels);
	m_pendingScreenshots.clear();
}

// --- The program ---

int runProgram(int argc, char** argv, AppController::ConfigureFunction configure,
               AppController::InitFunction init)
{
	Options options;
	std::string error;
	const char* program = argc > 0 ? argv[0] : "mopt";
	if (!parseOptions(argc - 1, argv + 1, options, error))
	{
		std::fprintf(stderr, "%s\n%s", error.c_str(), usage(program).c_str());
		return 2;
	}
	if (options.help)
	{
		std::fputs(usage(program).c_str(), stdout);
		return 0;
	}
	try
	{
		Desktop desktop(options);
		return desktop.run(configure, init);
	}
	catch (const lang::Throwable& e)
	{
		std::fprintf(stderr, "%s: %s\n", program, e.getMessage().format().c_str());
	}
	catch (const std::exception& e)
	{
		std::fprintf(stderr, "%s: %s\n", program, e.what());
	}
	return 1;
}

} // desktop
} // framework
