#include "SdlVideo.h"
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cstdlib>

namespace framework
{
namespace desktop
{

namespace
{

bool isSet(const char* name)
{
	const char* value = std::getenv(name);
	return value != nullptr && value[0] != 0;
}

[[noreturn]] void noDisplay()
{
	lang::throwError(gr::GraphicsException(lang::Format(
		"No display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set): use --headless to run without a "
		"window")));
}

} // namespace

void openVideo()
{
	// Without a display SDL would try every driver in turn (the Wayland library complains on
	// stderr on the way) and end on one that shows nothing: only a driver asked for by name may.
	const bool driverAsked = isSet("SDL_VIDEODRIVER");
	if (!driverAsked && !isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY"))
		noDisplay();
	SDL_SetHint("SDL_VIDEO_X11_FORCE_EGL", "1");
	// A window's own pixels go to the display server as they are (through shared memory where it
	// has it), not through a GL texture of SDL's.
	SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
	// Touches arrive as touches; the mouse is handled on its own.
	SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
	SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
	if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
		lang::throwError(gr::GraphicsException(lang::Format("Opening the display failed: {0}", SDL_GetError())));
	const char* driver = SDL_GetCurrentVideoDriver();
	const bool invisible =
		driver != nullptr && (SDL_strcasecmp(driver, "offscreen") == 0 || SDL_strcasecmp(driver, "dummy") == 0);
	if (invisible && !driverAsked)
	{
		SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
		noDisplay();
	}
}

SDL_Window* createHiddenWindow(const char* title, int width, int height, Uint32 flags)
{
	SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
		flags | SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
	if (window == nullptr)
		lang::throwError(gr::GraphicsException(lang::Format("Creating the window failed: {0}", SDL_GetError())));
	return window;
}

} // desktop
} // framework
