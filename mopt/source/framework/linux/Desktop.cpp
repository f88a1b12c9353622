#include "GLTarget.h"
#include "GameControllers.h"
#include "Signals.h"
#include <framework/MainQueue.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/LaunchHeap.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <lang/System.h>
#include <lang/throwError.h>
#include <SDL.h>

namespace framework
{
namespace desktop
{

Desktop::Desktop(const Options& options) :
	m_endRequested(false),
	m_endStatus(0),
	m_options(options),
	m_windowScale(options.windowScale),
	m_requestedWidth(0),
	m_requestedHeight(0),
	m_gameControllers(new GameControllers),
	m_showPending(false),
	m_presented(false),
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
	{
		m_script = readInputScript(m_options.script);
		// Events the run never reaches would be lost without a word.
		if (m_options.frames > 0 && !m_script.empty() && m_script.back().frame >= m_options.frames)
			lang::throwError(io::IOException(
				lang::Format("Input script {0}: an event at frame {1} comes after the last frame ({2} frames run)",
					m_options.script.c_str(), m_script.back().frame, m_options.frames)));
	}
	clearTerminationRequest();
	m_clock = lang::System::currentTimeMicros();
}

Desktop::~Desktop()
{
	m_controller.reset();
	m_gameControllers.reset();
	m_target.reset();
}

int Desktop::openGameControllers() const { return m_gameControllers ? m_gameControllers->count() : 0; }

bool Desktop::hasWindow() const { return m_target && m_target->window() != nullptr; }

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
	installTerminationHandlers();
	m_controller.reset(new AppController(this));
	m_controller->applicationDidFinishLaunching(configure, init);
	launched();
	// Shown only now: a launch that fails leaves no window behind.
	if (m_showPending)
		revealWindow();
	// Without a window nothing else would make the application active.
	if (!hasWindow())
		becomeActive();
	for (m_tick = 0; m_options.frames == 0 || m_tick < m_options.frames; ++m_tick)
	{
		pollEvents();
		applyScript();
		if (terminationRequested() || m_closeRequested)
			break;
		MainQueue::runPending();
		if (m_virtualClock)
			m_clock += int64_t(m_timeStep * MICROS_PER_SECOND + 0.5);
		feedAccelerometer();
		m_presented = false;
		m_controller->update();
		// The launch is over once its first frame is out: the allocator goes back to glibc's ways.
		if (m_presented)
			endLaunchHeap();
		if (m_endRequested)
			return m_endStatus;
		// A frame still on its way to the window gets there when no newer one follows it.
		if (!m_presented && m_target)
			m_target->finishPresenting();
		// A frame that presented nothing still takes its refresh: no spinning through empty frames.
		if (!m_presented && m_controller->framesRunning() && paced())
			m_pacer.waitToPresent();
		writeScreenshots();
		// Nothing to draw while inactive: wait for the window instead of spinning.
		if (!m_controller->framesRunning() && hasWindow())
			SDL_WaitEventTimeout(nullptr, 50);
	}
	endLaunchHeap();
	m_controller->applicationWillTerminate();
	MainQueue::clear();
	return 0;
}

} // desktop
} // framework
