/*
 * Maps SDL keycodes and key names to the game's App::KeyType values. A keycode goes through
 * keyFromSdl; a name is looked up by keyFromName, and keyFromScriptName sends some of the results
 * back through keyFromSdl. KEY_NONE means no match in all three.
 */
#include <framework/linux/KeyMap.h>
#include <SDL_keycode.h>
#include <strings.h>

namespace framework
{
namespace desktop
{

App::KeyType keyFromSdl(int k)
{
	// The ranges are mapped by offset (SDLK_c is SDLK_a + 2, giving KEY_A + 2), so App::KeyType
	// must list its letters, digits and function keys without gaps and in the same order.
	if (k >= SDLK_a && k <= SDLK_z)
		return App::KeyType(App::KEY_A + (k - SDLK_a));
	if (k >= SDLK_0 && k <= SDLK_9)
		return App::KeyType(App::KEY_0 + (k - SDLK_0));
	if (k >= SDLK_F1 && k <= SDLK_F12)
		return App::KeyType(App::KEY_F1 + (k - SDLK_F1));
	switch (k)
	{
	case SDLK_PAGEDOWN: return App::KEY_PAGEDOWN;
	case SDLK_PAGEUP: return App::KEY_PAGEUP;
	case SDLK_HOME: return App::KEY_HOME;
	case SDLK_END: return App::KEY_END;
	case SDLK_INSERT: return App::KEY_INSERT;
	case SDLK_DELETE: return App::KEY_DELETE;
	case SDLK_RETURN:
	case SDLK_KP_ENTER: return App::KEY_RETURN;
	case SDLK_LSHIFT:
	case SDLK_RSHIFT: return App::KEY_SHIFT;
	case SDLK_LCTRL:
	case SDLK_RCTRL: return App::KEY_CONTROL;
	case SDLK_LALT:
	case SDLK_RALT: return App::KEY_ALT;
	case SDLK_TAB: return App::KEY_TAB;
	case SDLK_SPACE: return App::KEY_SPACE;
	case SDLK_BACKSPACE: return App::KEY_BACKSPACE;
	case SDLK_PAUSE: return App::KEY_PAUSE;
	case SDLK_ESCAPE:
	case SDLK_AC_BACK: return App::KEY_BACK;
	case SDLK_MENU:
	case SDLK_APPLICATION: return App::KEY_MENU;
	case SDLK_LEFT: return App::KEY_LEFT;
	case SDLK_RIGHT: return App::KEY_RIGHT;
	case SDLK_UP: return App::KEY_UP;
	case SDLK_DOWN: return App::KEY_DOWN;
	case SDLK_KP_MULTIPLY: return App::KEY_MULTIPLY;
	case SDLK_KP_DIVIDE: return App::KEY_DIVIDE;
	case SDLK_PLUS:
	case SDLK_EQUALS:
	case SDLK_KP_PLUS:
	case SDLK_VOLUMEUP: return App::KEY_VOLUME_UP;
	case SDLK_MINUS:
	case SDLK_KP_MINUS:
	case SDLK_VOLUMEDOWN: return App::KEY_VOLUME_DOWN;
	case SDLK_ASTERISK: return App::KEY_ASTERISK;
	case SDLK_HASH: return App::KEY_HASH;
	case SDLK_CLEAR: return App::KEY_CLEAR;
	default: return App::KEY_NONE;
	}
}

App::KeyType keyFromName(const char* name)
{
	// Compares without regard to case, in enum order, so the first match wins. The enum values
	// must run from 0 up to KEY_COUNT without holes.
	for (int k = 0; k < App::KEY_COUNT; ++k)
		if (::strcasecmp(App::toString(App::KeyType(k)), name) == 0)
			return App::KeyType(k);
	return App::KEY_NONE;
}

App::KeyType keyFromScriptName(const char* name)
{
	// Keys that only a physical key of the same name gives on the desktop act as that key does.
	static const struct
	{
		App::KeyType named;
		int sdlKeycode;
	} PHYSICAL[] = {
		{App::KEY_ESCAPE, SDLK_ESCAPE},
		{App::KEY_ADD, SDLK_KP_PLUS},
		{App::KEY_SUBTRACT, SDLK_KP_MINUS},
	};
	const App::KeyType key = keyFromName(name);
	// A script's "escape" is found as KEY_ESCAPE, goes through SDLK_ESCAPE and comes out as
	// KEY_BACK; "add" becomes KEY_VOLUME_UP in the same way. Other names keep the key that was
	// found.
	for (const auto& p : PHYSICAL)
		if (p.named == key)
			return keyFromSdl(p.sdlKeycode);
	return key;
}

} // desktop
} // framework
