/*
 * Plays the device for the controller: it supplies the screen size, folders, window, GL target and
 * rendering context, and shows finished frames. createView makes the target that the later calls
 * depend on, and releaseWindow drops it. showWindow merely marks the window as pending; after the
 * launch revealWindow gives it its scale, title and size and shows it. The window's size follows
 * from the screen, the orientation and m_windowScale, and is requested again when that result
 * changes.
 */
#include "GLTarget.h"
#include "WindowSystem.h"
#include <framework/App.h>
#include <framework/MyEAGLView.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/ViewMapping.h>
#include <gr/ogles/EGL_Context.h>
#include <io/AppDataFolder.h>
#include <lang/Debug.h>
#include <SDL.h>
#include <algorithm>
#include <cmath>
#include <cstdio>

namespace framework
{
namespace desktop
{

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
	// A folder given in the options takes the place of the user's own.
	if (!m_options.appDataFolder.empty())
		return lang::String(m_options.appDataFolder.c_str());
	return io::userAppDataFolder("mopt");
}

lang::String Desktop::bundlePath() { return lang::String(m_options.dataFolder.c_str()); }

void Desktop::setAccelerometerInterval(float seconds)
{
	m_sampleInterval = int64_t(double(seconds) * MICROS_PER_SECOND);
}

void Desktop::setIdleTimerDisabled(bool disabled)
{
	if (!hasWindow())
		return;
	if (disabled)
		SDL_DisableScreenSaver();
	else
		SDL_EnableScreenSaver();
}

// The size the window should have, not the one it has: the window manager may have given it
// another.
void Desktop::windowSize(int& width, int& height) const
{
	int orientation = 0;
	if (m_controller && m_controller->context() != nullptr)
		orientation = m_controller->context()->orientation();
	logicalSize(SCREEN_POINTS_WIDTH * SCREEN_PIXELS_PER_POINT, SCREEN_POINTS_HEIGHT * SCREEN_PIXELS_PER_POINT,
		orientation, width, height);
	// Rounded to the nearest pixel: a side of 641 at scale 0.5 is 320.5 and becomes 321.
	width = int(float(width) * m_windowScale + 0.5f);
	height = int(float(height) * m_windowScale + 0.5f);
}

// --- Window, GL view and rendering context ---

MyEAGLView* Desktop::createView(float width, float height, int bits, bool depth)
{
	if (m_options.headless)
		m_target = createSurfacelessTarget();
	else
		m_target = createWindowTarget(m_options.programName.c_str(), int(width), int(height));
	// The controller owns the view and deletes it; the view keeps this object as its surface.
	return new MyEAGLView(width, height, bits, depth, this);
}

gr::Context* Desktop::createContext(
	int width, int height, gr::Context::OrientationType orientation, PresentCallback present)
{
	makeCurrent();
	return gr::EGL_createContext(width, height, orientation, present);
}

void Desktop::showWindow()
{
	// The run shows it once the launch has completed.
	m_showPending = true;
}

// The controller deletes the view before it calls this, because the view's destructor needs the
// target to free its GL objects.
void Desktop::releaseWindow() { m_target.reset(); }

bool Desktop::makeCurrent() { return m_target && m_target->makeCurrent(); }

const char* Desktop::presentPath() const
{
	switch (m_target ? m_target->presentPath() : GLTarget::PRESENT_NONE)
	{
	case GLTarget::PRESENT_GL_WINDOW: return "gl-window";
	case GLTarget::PRESENT_WINDOW_PIXELS: return "window-pixels";
	default: return "none";
	}
}

std::string Desktop::windowTitle() const
{
	// The App's own name comes first, then the configured one, then a fixed fallback, so the title
	// is never empty.
	if (App* app = App::get())
	{
		const lang::String name = app->displayName();
		if (name.length() > 0)
			return name.c_str();
	}
	if (m_controller && m_controller->config().name.length() > 0)
		return m_controller->config().name.c_str();
	return "mopt";
}

void Desktop::fitWindowScale()
{
	SDL_Rect usable;
	// If the display cannot tell its usable area, the scale stays as asked.
	if (SDL_GetDisplayUsableBounds(SDL_GetWindowDisplayIndex(window()), &usable) != 0 || usable.w <= 0 || usable.h <= 0)
		return;
	// The frame the window manager adds, where it tells.
	int top = 0;
	int left = 0;
	int bottom = 0;
	int right = 0;
	if (SDL_GetWindowBordersSize(window(), &top, &left, &bottom, &right) == 0)
	{
		usable.w -= left + right;
		usable.h -= top + bottom;
	}
	int width = 0;
	int height = 0;
	windowSize(width, height);
	if (width <= usable.w && height <= usable.h)
		return;
	const float asked = m_windowScale;
	// The width and height already contain the asked scale, so the ratio multiplies it. A window
	// of 1000x1500 at scale 1 on a usable 1900x1000 gives 0.666, cut to 0.66, and so 660x990.
	const float fits = std::min(float(usable.w) / float(width), float(usable.h) / float(height)) * asked;
	// Whole hundredths, rounded down, so that the window is never a pixel too large.
	m_windowScale = std::max(0.01f, std::floor(fits * 100.0f) / 100.0f);
	const int askedWidth = width;
	const int askedHeight = height;
	windowSize(width, height);
	std::fprintf(stderr,
		"%s: warning: a window of %dx%d (--scale %g) does not fit the desktop's %dx%d; using scale %g (%dx%d)\n",
		m_options.programName.c_str(), askedWidth, askedHeight, double(asked), usable.w, usable.h,
		double(m_windowScale), width, height);
}

void Desktop::revealWindow()
{
	m_showPending = false;
	if (window() == nullptr)
		return;
	// The scale has to be settled before requestWindowSize, which computes the size from it. The
	// pacing comes last, when the window has its place on a display.
	fitWindowScale();
	SDL_SetWindowTitle(window(), windowTitle().c_str());
	requestWindowSize();
	SDL_SetWindowPosition(window(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
	SDL_ShowWindow(window());
	updatePacing();
}

bool Desktop::paced() const
{
	// Headless runs and fixed time steps (tests, benchmarks, recordings) run as fast as they can.
	return hasWindow() && !m_virtualClock && !m_target->waitsForDisplay() && m_pacer.interval() > 0;
}

// 0 means that frames are not held back here.
int64_t Desktop::frameInterval() const { return paced() ? m_pacer.interval() : 0; }

void Desktop::updatePacing()
{
	SDL_DisplayMode mode;
	const int display = SDL_GetWindowDisplayIndex(window());
	// The mode is read only if SDL filled it in. A rate of 0 means unknown, as it does in SDL's
	// own refresh_rate.
	m_pacer.setRefreshRate(display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0);
}

void Desktop::requestWindowSize()
{
	// Asked once per change (a turn of the orientation): the window manager or the player may
	// give it another size, and a full-screen window keeps the desktop's.
	int width = 0;
	int height = 0;
	windowSize(width, height);
	if (width == m_requestedWidth && height == m_requestedHeight)
		return;
	// Remembers what was asked for, not what was granted, so a size chosen by the player is not
	// overridden at the next frame.
	m_requestedWidth = width;
	m_requestedHeight = height;
	if (!isFullscreen())
		SDL_SetWindowSize(window(), width, height);
}

SDL_Window* Desktop::window() const { return m_target ? m_target->window() : nullptr; }

bool Desktop::isFullscreen() const
{
	// SDL's desktop full-screen flag includes the bit of plain full screen, so this test is true
	// for both.
	return window() != nullptr && (SDL_GetWindowFlags(window()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void Desktop::toggleFullscreen()
{
	if (window() == nullptr)
		return;
	const bool fill = !isFullscreen();
	const bool possible = canFillDisplay(window());
	// Only entering full screen is refused; leaving it is tried in any case.
	if (fill && !possible)
		lang::Debug::printf("Full screen is not possible here (no window manager offers it): the window stays as it is\n");
	else
		SDL_SetWindowFullscreen(window(), fill ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
	// Nobody else would tell SDL what the window really got (a window manager sends it its size).
	if (!possible)
		fitToActualSize();
}

void Desktop::fitToActualSize()
{
	int width = 0;
	int height = 0;
	int believed = 0;
	int believedHeight = 0;
	actualWindowSize(window(), width, height);
	SDL_GetWindowSize(window(), &believed, &believedHeight);
	// Asking for the size it has makes SDL take it (and the window's pixels follow it).
	if ((width != believed || height != believedHeight) && !isFullscreen())
		SDL_SetWindowSize(window(), width, height);
}

void Desktop::present(GLuint colorTexture, int width, int height)
{
	if (!m_target)
		return;
	// The run loop reads this after the update: a frame that presented has already been paced here
	// and must not wait a second time.
	m_presented = true;
	const int orientation = m_controller && m_controller->context() ? m_controller->context()->orientation() : 0;
	// The orientation may have turned since the last frame. While the window is still pending,
	// revealWindow makes this request itself.
	if (m_target->window() != nullptr && !m_showPending)
		requestWindowSize();
	MyEAGLView* view = m_controller ? m_controller->view() : nullptr;
	// Waits right before the frame is shown, so that frames appear at even intervals however long
	// each took to draw.
	if (paced())
		m_pacer.waitToPresent();
	m_target->present(colorTexture, view != nullptr ? view->framebuffer() : 0, width, height, orientation);
}

} // desktop
} // framework
