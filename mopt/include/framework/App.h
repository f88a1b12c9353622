#ifndef FRAMEWORK_APP_H
#define FRAMEWORK_APP_H

#include <framework/TouchEvent.h>
#include <gr/Context.h>
#include <io/PathName.h>
#include <lang/Array.h>
#include <lang/String.h>

namespace framework
{

class OSInterface;

/**
 * The application base class. Exactly one instance exists while the program runs (slot 3 of
 * lang::GlobalStorage); the game's application object derives from it. The shell calls update
 * once per frame and feeds touches, mouse moves and keys; the base keeps the key-down flags, the
 * active touches, the quit request and the application's data folder.
 */
class App
{
public:
	// The keys stand in rows of their kind.
	// clang-format off
	enum KeyType
	{
		KEY_NONE,
		KEY_A, KEY_B, KEY_C, KEY_D, KEY_E, KEY_F, KEY_G, KEY_H, KEY_I, KEY_J, KEY_K, KEY_L, KEY_M,
		KEY_N, KEY_O, KEY_P, KEY_Q, KEY_R, KEY_S, KEY_T, KEY_U, KEY_V, KEY_W, KEY_X, KEY_Y, KEY_Z,
		KEY_PAGEDOWN, KEY_PAGEUP, KEY_HOME, KEY_END, KEY_INSERT, KEY_DELETE, KEY_RETURN, KEY_SHIFT,
		KEY_CONTROL, KEY_TAB, KEY_SPACE, KEY_BACKSPACE, KEY_PAUSE, KEY_ESCAPE,
		KEY_F1, KEY_F2, KEY_F3, KEY_F4, KEY_F5, KEY_F6, KEY_F7, KEY_F8, KEY_F9, KEY_F10, KEY_F11, KEY_F12,
		KEY_LEFT, KEY_RIGHT, KEY_UP, KEY_DOWN, KEY_LBUTTON, KEY_MBUTTON, KEY_RBUTTON,
		KEY_0, KEY_1, KEY_2, KEY_3, KEY_4, KEY_5, KEY_6, KEY_7, KEY_8, KEY_9,
		KEY_MULTIPLY, KEY_ADD, KEY_SUBTRACT, KEY_DIVIDE, KEY_LEFTSOFT, KEY_RIGHTSOFT, KEY_MIDDLE,
		KEY_ASTERISK, KEY_HASH, KEY_CLEAR, KEY_EDIT, KEY_SEND,
		KEY_VOLUME_UP, KEY_VOLUME_DOWN, KEY_GAMING_A, KEY_GAMING_B, KEY_BACK, KEY_MENU, KEY_ALT,
		KEY_COUNT
	};
	// clang-format on

	/** The start-up record that the shell and framework::configure fill before the context exists. */
	class Configuration
	{
	public:
		lang::String name;
		int width;
		int height;
		/** 32 selects an 8-bit RGBA backbuffer, anything else 16-bit RGB 565. */
		int bits;
		bool fullscreen;
		bool showCursor;
		/** A 16-bit depth buffer for the backbuffer. */
		bool depthbuffer;
		bool stencilbuffer;
		bool captureMouse;
		int iconResourceID;
		const char** usedShaders;
		const char** usedParticles;
		int idleTime;
		bool debugMemoryAllocs;
		/** Initial orientation of the rendering context, 0 to 3. */
		int orientation;
		lang::String dbusInterface;
		int framerate;
		lang::String publisher;
		lang::String product;
		lang::Array<int> renderer;
		bool singleton;

		Configuration();
	};

	explicit App(OSInterface* os);
	virtual ~App();

	/** The game's whole frame: dt is the clamped time step in seconds. */
	virtual void update(float dt, gr::Context* context, int) = 0;
	virtual void keyDown(KeyType) {}
	virtual void keyUp(KeyType) {}
	virtual void orientationChanged() {}
	virtual void resolutionChanged() {}
	virtual void mouseMove(int x, int y) {}
	virtual void mouseWheel(int) {}
	/** Appends the touch, even when its id is already listed. */
	virtual void touchBegan(const TouchEvent& e);
	/** Replaces the first touch with the same id; an unknown id changes nothing. */
	virtual void touchMoved(const TouchEvent& e);
	/** Removes the first touch with the same id, keeping the others in order. */
	virtual void touchEnded(const TouchEvent& e);
	/** Clears every key flag and the touch list, whatever the argument. */
	virtual void activate(bool active);
	virtual bool activateAudio(bool active) { return true; }
	/**
	 * The application's name as a desktop shows it (a window's title), from its data where it
	 * has one; empty when it has none.
	 */
	virtual lang::String displayName() const { return lang::String(); }

	/** The application object, or null when none exists. */
	static App* get();

	/** Whether an application object exists. */
	static bool initialized();

	/**
	 * Deletes the application object, empties its slot, and only then clears both
	 * application-data roots, so the object's destructor still saves under the old root.
	 */
	static void deleteApp();

	/** The name of a key code (0 to 88), or null outside that range. */
	static const char* toString(KeyType key);

	/** Asks the shell to end the process after this frame (with status 0). */
	void quit(int code);
	bool quitRequested() const { return m_quitRequested; }
	int exitCode() const { return m_exitCode; }

	/** Keys outside 0 to 88 are ignored (written) or read as up. */
	void setKeyDown(KeyType key, bool down);
	bool isKeyDown(KeyType key) const;

	/** The active touches in the order in which they began. */
	const lang::Array<TouchEvent>& touches() const { return m_touches; }

	OSInterface* osInterface() const { return m_osInterface; }

	/** The application's data folder relative to the platform's default data path. */
	void setDataPath(const lang::String& folder);

	/**
	 * The full path of a data file: default data path, data folder and name, joined by
	 * io::pathInFolder (the default data path taken as it is named) and normalised.
	 */
	lang::String path(const lang::String& name) const;

private:
	OSInterface* m_osInterface;
	io::PathName m_dataPath;
	bool m_keyDown[KEY_COUNT];
	bool m_quitRequested;
	int m_exitCode;
	lang::Array<TouchEvent> m_touches;

	App(const App&) = delete;
	App& operator=(const App&) = delete;
};

} // framework

#endif
