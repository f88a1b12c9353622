#include "WindowSystem.h"
#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <dlfcn.h>

namespace framework
{
namespace desktop
{

namespace
{

/**
 * The few Xlib calls used here, from the library SDL's X11 driver has loaded: the program does not
 * link it, so that runs without X (headless ones) do not load it.
 */
struct Xlib
{
	void* library = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
	decltype(&::XInternAtom) internAtom = load<decltype(&::XInternAtom)>("XInternAtom");
	decltype(&::XGetWindowProperty) getWindowProperty = load<decltype(&::XGetWindowProperty)>("XGetWindowProperty");
	decltype(&::XFree) free = load<decltype(&::XFree)>("XFree");
	decltype(&::XSync) sync = load<decltype(&::XSync)>("XSync");
	decltype(&::XGetWindowAttributes) getWindowAttributes =
		load<decltype(&::XGetWindowAttributes)>("XGetWindowAttributes");

	bool loaded() const
	{
		return internAtom != nullptr && getWindowProperty != nullptr && free != nullptr && sync != nullptr &&
			getWindowAttributes != nullptr;
	}

	template <class F>
	F load(const char* name) const
	{
		return library != nullptr ? reinterpret_cast<F>(dlsym(library, name)) : nullptr;
	}
};

/** Xlib, or null where the X11 driver has not loaded it. */
const Xlib* xlib()
{
	static const Xlib s_xlib;
	return s_xlib.loaded() ? &s_xlib : nullptr;
}

/** The X11 display and window of an SDL window; false on another video driver. */
bool x11Window(SDL_Window* window, Display*& display, Window& id)
{
	SDL_SysWMinfo info;
	SDL_VERSION(&info.version);
	if (window == nullptr || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
		return false;
	display = info.info.x11.display;
	id = info.info.x11.window;
	return display != nullptr && xlib() != nullptr;
}

/** The root window's property `name`, a list of 32-bit items of type `type` (XFree it); null if none. */
unsigned char* rootProperty(Display* display, const char* name, Atom type, unsigned long& count)
{
	Atom actualType = None;
	int format = 0;
	unsigned long remaining = 0;
	unsigned char* data = nullptr;
	count = 0;
	const Atom property = xlib()->internAtom(display, name, True);
	if (property == None ||
		xlib()->getWindowProperty(display, DefaultRootWindow(display), property, 0, 4096, False, type, &actualType, &format,
			&count, &remaining, &data) != Success)
		return nullptr;
	if (data != nullptr && (actualType != type || format != 32 || count == 0))
	{
		xlib()->free(data);
		return nullptr;
	}
	return data;
}

} // namespace

bool canFillDisplay(SDL_Window* window)
{
	Display* display = nullptr;
	Window id = 0;
	if (!x11Window(window, display, id))
		return true;
	// A window manager that follows the desktop conventions names its own window on the root...
	unsigned long count = 0;
	unsigned char* check = rootProperty(display, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW, count);
	if (check == nullptr)
		return false;
	xlib()->free(check);
	// ...and lists what it offers.
	const Atom fullscreen = xlib()->internAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
	unsigned char* supported = rootProperty(display, "_NET_SUPPORTED", XA_ATOM, count);
	if (supported == nullptr || fullscreen == None)
	{
		if (supported != nullptr)
			xlib()->free(supported);
		return false;
	}
	bool offered = false;
	const Atom* atoms = reinterpret_cast<const Atom*>(supported);
	for (unsigned long i = 0; i < count && !offered; ++i)
		offered = atoms[i] == fullscreen;
	xlib()->free(supported);
	return offered;
}

void actualWindowSize(SDL_Window* window, int& width, int& height)
{
	SDL_GetWindowSize(window, &width, &height);
	Display* display = nullptr;
	Window id = 0;
	if (!x11Window(window, display, id))
		return;
	XWindowAttributes attributes;
	xlib()->sync(display, False);
	if (xlib()->getWindowAttributes(display, id, &attributes) != 0 && attributes.width > 0 && attributes.height > 0)
	{
		width = attributes.width;
		height = attributes.height;
	}
}

} // desktop
} // framework
