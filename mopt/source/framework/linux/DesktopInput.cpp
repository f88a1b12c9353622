/*
 * Feeds SDL events, scripted events and accelerometer readings to the application. Live and
 * scripted input meet in touch, pressKey and releaseKey, so a script takes the same path as a
 * player. The run loop calls pollEvents, applyScript and feedAccelerometer in that order before
 * each update. A request to close just sets m_closeRequested, which the loop checks once the
 * tick's input has been handled.
 */
#include "GameControllers.h"
#include "GLTarget.h"
#include <framework/MyEAGLView.h>
#include <framework/MyEAGLViewController.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/KeyMap.h>
#include <framework/linux/ViewMapping.h>
#include <lang/System.h>
#include <SDL.h>

namespace framework
{
namespace desktop
{

void Desktop::touch(ScriptEvent::Kind kind, uint32_t id, int windowX, int windowY)
{
	MyEAGLViewController* controller = m_controller->viewController();
	MyEAGLView* view = m_controller->view();
	if (controller == nullptr || view == nullptr)
		return;
	ViewGeometry g;
	// The size derived from screen, orientation and scale stands in when there is no window to
	// ask, so scripted touches also work headless.
	windowSize(g.windowWidth, g.windowHeight);
	// Events come in the window's own size, which the window manager or the player may have chosen.
	if (hasWindow())
		SDL_GetWindowSize(m_target->window(), &g.windowWidth, &g.windowHeight);
	g.backingWidth = view->backingWidth();
	g.backingHeight = view->backingHeight();
	g.contentScale = view->contentScaleFactor();
	// Without a context the orientation counts as 0, as it does in windowSize.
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
	// A key that is already down is ignored, so keyDown reaches the App once per press even when
	// keyboard and script press the same key. The state is set after the call.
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
	// Relies on the script being in frame order, since the loop stops at the first event still to
	// come. With events at frames 3, 3 and 5, tick 3 handles two and leaves m_nextEvent at the
	// third.
	for (; m_nextEvent < m_script.size() && m_script[m_nextEvent].frame <= m_tick; ++m_nextEvent)
	{
		const ScriptEvent& e = m_script[m_nextEvent];
		switch (e.kind)
		{
		case ScriptEvent::TOUCH_DOWN:
		case ScriptEvent::TOUCH_MOVE:
		case ScriptEvent::TOUCH_UP:
		case ScriptEvent::TOUCH_CANCEL: touch(e.kind, e.id, e.x, e.y); break;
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
			// The virtual clock starts from the real time, so the first scripted step does not
			// make time jump. A clock that is already virtual carries on from its own value.
			if (!m_virtualClock)
				m_clock = lang::System::currentTimeMicros();
			// This also ends the pacing to the display, since paced() is false with a virtual
			// clock.
			m_virtualClock = true;
			m_timeStep = e.seconds;
			break;
		case ScriptEvent::SCREENSHOT: m_pendingScreenshots.push_back(e.file); break;
		}
	}
	// Shots asked for by option join the scripted ones. They are written after this tick's update,
	// so they show its frame.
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
	// 0 means no sample yet, and a clock that went backwards delivers at once instead of waiting
	// to catch up. With an interval of 33333 microseconds and steps of 16667, every second tick
	// delivers, as 33334 have passed by then.
	if (m_lastSample != 0 && now - m_lastSample < m_sampleInterval && now >= m_lastSample)
		return;
	m_lastSample = now;
	m_controller->accelerometerDidAccelerate(m_reading[0], m_reading[1], m_reading[2]);
}

bool Desktop::isDesktopKey(const SDL_Event& e)
{
	// F11 and Alt+Enter belong to the desktop (full screen), not to the game.
	const SDL_Keycode k = e.key.keysym.sym;
	return k == SDLK_F11 || ((k == SDLK_RETURN || k == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0);
}

void Desktop::windowEvent(const SDL_Event& e)
{
	switch (e.window.event)
	{
	case SDL_WINDOWEVENT_CLOSE: m_closeRequested = true; break;
	// Several of these events may arrive for one change; becomeActive and resignActive ignore a
	// call that changes nothing.
	case SDL_WINDOWEVENT_SHOWN:
	case SDL_WINDOWEVENT_RESTORED:
	case SDL_WINDOWEVENT_FOCUS_GAINED: becomeActive(); break;
	case SDL_WINDOWEVENT_HIDDEN:
	case SDL_WINDOWEVENT_MINIMIZED:
	case SDL_WINDOWEVENT_FOCUS_LOST: resignActive(); break;
	// The display server lost the window's contents, and the game may draw no new frame to fill
	// them (paused, inactive, frames stopped): the last one is shown again.
	case SDL_WINDOWEVENT_EXPOSED:
	case SDL_WINDOWEVENT_SIZE_CHANGED: m_target->repaint(); break;
	case SDL_WINDOWEVENT_DISPLAY_CHANGED: updatePacing(); break;
	default: break;
	}
}

void Desktop::pollEvents()
{
	// The code below uses the target and its window without checking them again.
	if (!hasWindow())
		return;
	SDL_Event e;
	while (SDL_PollEvent(&e))
	{
		switch (e.type)
		{
		case SDL_QUIT: m_closeRequested = true; break;
		case SDL_WINDOWEVENT: windowEvent(e); break;
		case SDL_MOUSEBUTTONDOWN:
			// SDL also makes mouse events out of touches, marked with SDL_TOUCH_MOUSEID. They are
			// skipped because the finger events below already report the same touch.
			if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !m_mouseDown)
			{
				m_mouseDown = true;
				touch(ScriptEvent::TOUCH_DOWN, 1, e.button.x, e.button.y);
			}
			break;
		case SDL_MOUSEMOTION:
			// Motion counts only while the button is held: a touch screen knows no hovering.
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
			// SDL gives finger positions as fractions of the window: 0.5 across a window 800 wide
			// becomes x = 400, the unit touch expects.
			SDL_GetWindowSize(m_target->window(), &w, &h);
			// Finger ids start above the mouse's touch id.
			const uint32_t id = uint32_t(e.tfinger.fingerId) + 2;
			const ScriptEvent::Kind kind = e.type == SDL_FINGERDOWN ? ScriptEvent::TOUCH_DOWN
				: e.type == SDL_FINGERMOTION                        ? ScriptEvent::TOUCH_MOVE
																	: ScriptEvent::TOUCH_UP;
			touch(kind, id, int(e.tfinger.x * float(w)), int(e.tfinger.y * float(h)));
			break;
		}
		case SDL_KEYDOWN:
			if (isDesktopKey(e))
			{
				// Holding the key down must not flip full screen back and forth.
				if (e.key.repeat == 0)
					toggleFullscreen();
			}
			else if (e.key.repeat == 0)
				pressKey(keyFromSdl(e.key.keysym.sym));
			break;
		case SDL_KEYUP:
			if (!isDesktopKey(e))
				releaseKey(keyFromSdl(e.key.keysym.sym));
			break;
		// Here which is a device index, but for a removal it is the instance id, hence the two
		// different arguments.
		case SDL_CONTROLLERDEVICEADDED: m_gameControllers->open(e.cdevice.which); break;
		case SDL_CONTROLLERDEVICEREMOVED: m_gameControllers->close(SDL_JoystickID(e.cdevice.which)); break;
		case SDL_CONTROLLERSENSORUPDATE:
			if (e.csensor.sensor == SDL_SENSOR_ACCEL)
			{
				// The controller held like the phone lying face up: its +x is the phone's x, its up
				// (+y) the phone's out-of-screen z, its -z the phone's y; the phone reads gravity as -1 g.
				m_hasReading = true;
				// SDL reports metres per second squared, and division by standard gravity gives g.
				// A controller lying at rest measures +1 g on its y axis, which becomes the
				// reading (0, 0, -1).
				m_reading[0] = -e.csensor.data[0] / SDL_STANDARD_GRAVITY;
				m_reading[1] = e.csensor.data[2] / SDL_STANDARD_GRAVITY;
				m_reading[2] = -e.csensor.data[1] / SDL_STANDARD_GRAVITY;
			}
			break;
		default: break;
		}
	}
}

} // desktop
} // framework
