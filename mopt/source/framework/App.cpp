/*
 * Keeps the program's one registered application object and the input state held in it. The
 * constructor puts the object into a global storage slot, through which get, initialized and
 * deleteApp find it. Key and touch events update the stored state, which activate empties, while
 * quit leaves a flag and an exit code. File names are resolved in path, below the OS interface's
 * default folder and the data path.
 */
#include <framework/App.h>
#include <framework/OSInterface.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <lang/GlobalStorage.h>

namespace framework
{

namespace
{

enum
{
	APP_SLOT = 3
};

} // namespace

// Key names in code order, as the scripts see them, in the rows of the key codes.
// clang-format off
static const char* const s_keysz[App::KEY_COUNT] = {
	"NONE",
	"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M",
	"N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z",
	"PAGEDOWN", "PAGEUP", "HOME", "END", "INSERT", "DELETE", "RETURN", "SHIFT", "CONTROL", "TAB",
	"SPACE", "BACKSPACE", "PAUSE", "ESCAPE",
	"F1", "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12",
	"LEFT", "RIGHT", "UP", "DOWN", "LBUTTON", "MBUTTON", "RBUTTON",
	"0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
	"MULTIPLY", "ADD", "SUBTRACT", "DIVIDE", "LEFTSOFT", "RIGHTSOFT", "MIDDLE", "ASTERISK", "HASH",
	"CLEAR", "EDIT", "SEND",
	"VOLUME_UP", "VOLUME_DOWN", "KEY_GAMING_A", "KEY_GAMING_B", "KEY_BACK", "KEY_MENU", "KEY_ALT",
};
// clang-format on

App::Configuration::Configuration() :
	width(0),
	height(0),
	bits(16),
	fullscreen(true),
	showCursor(true),
	depthbuffer(false),
	stencilbuffer(false),
	captureMouse(false),
	iconResourceID(0),
	usedShaders(nullptr),
	usedParticles(nullptr),
	idleTime(1),
	debugMemoryAllocs(false),
	orientation(0),
	framerate(60),
	singleton(false)
{
}

App::App(OSInterface* os) : m_osInterface(os), m_dataPath(lang::String("")), m_quitRequested(false), m_exitCode(0)
{
	for (bool& down : m_keyDown)
		down = false;
	lang::GlobalStorage::sm_instance[APP_SLOT] = this;
}

App::~App()
{
	// The slot is cleared only while it still holds this object, so destroying an older App leaves
	// a newer one registered.
	if (lang::GlobalStorage::sm_instance[APP_SLOT] == this)
		lang::GlobalStorage::sm_instance[APP_SLOT] = nullptr;
}

App* App::get() { return static_cast<App*>(lang::GlobalStorage::sm_instance[APP_SLOT]); }

bool App::initialized() { return lang::GlobalStorage::sm_instance[APP_SLOT] != nullptr; }

void App::deleteApp()
{
	// With no App registered this deletes null, which does nothing, and the root paths are still
	// reset.
	delete get();
	lang::GlobalStorage::sm_instance[APP_SLOT] = nullptr;
	io::AppDataInputStream::setRootPath("");
	io::AppDataOutputStream::setRootPath("");
}

// Gives nullptr for a code outside the table, so callers must test the result before using it as
// text.
const char* App::toString(KeyType key) { return key >= 0 && key < KEY_COUNT ? s_keysz[key] : nullptr; }

void App::quit(int code)
{
	// Only records the request; a later call replaces the exit code.
	m_quitRequested = true;
	m_exitCode = code;
}

void App::setKeyDown(KeyType key, bool down)
{
	if (key >= 0 && key < KEY_COUNT)
		m_keyDown[key] = down;
}

bool App::isKeyDown(KeyType key) const { return key >= 0 && key < KEY_COUNT && m_keyDown[key]; }

void App::touchBegan(const TouchEvent& e) { m_touches.add(e); }

// Replaces the whole stored event of the first touch with this id; an unknown id is ignored, not
// added.
void App::touchMoved(const TouchEvent& e)
{
	for (int i = 0; i < m_touches.size(); ++i)
	{
		if (m_touches[i].id == e.id)
		{
			m_touches[i] = e;
			return;
		}
	}
}

void App::touchEnded(const TouchEvent& e)
{
	for (int i = 0; i < m_touches.size(); ++i)
	{
		if (m_touches[i].id == e.id)
		{
			m_touches.remove(i);
			return;
		}
	}
}

void App::activate(bool)
{
	// Runs for activation and deactivation alike, as the argument is unused: a key or touch whose
	// release never arrives would otherwise stay held.
	for (bool& down : m_keyDown)
		down = false;
	m_touches.resize(0);
}

void App::setDataPath(const lang::String& folder) { m_dataPath = io::PathName(folder); }

lang::String App::path(const lang::String& name) const
{
	// Without an OS interface the root is empty.
	const lang::String root = m_osInterface != nullptr ? m_osInterface->getDefaultDataPath() : lang::String("");
	// The default data path is the user's folder, taken as it is named; the names below it keep
	// the resolver's rule.
	const lang::String folder = io::pathInFolder(root, m_dataPath.toString());
	const lang::String file = io::PathName(name).toString();
	return io::pathInFolder(folder, file);
}

} // framework
