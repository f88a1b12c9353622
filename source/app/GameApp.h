#ifndef GAMEAPP_H
#define GAMEAPP_H

#include <script/GameAppState.h>
#include <framework/App.h>
#include <lang/Ptr.h>
#include <memory>

namespace game
{
class LuaResources;
}
namespace gr
{
class Context;
}
namespace io
{
class FileBundle;
}
namespace lua
{
class LuaState;
}
namespace pf
{
class Accelerometer;
}

class GameCenter;
class GameLua;
class iAdDelegate;

/**
 * The game's application object. Its construction builds the whole game in a fixed order: the
 * script state, the accelerometer, the resource table "res", the file bundle, the game object,
 * the scripts' start-up values and scripts, the game logic, the analytics session, the
 * leaderboard bridge, the start-up assets, the locale, the volume and the ad banner's switch. Each frame it advances the zoom, publishes the keys,
 * applies the volume keys, turns the screen with the device, switches the resolution on request
 * and runs the game object's update and drawing; it passes activation on to the game object, the
 * accelerometer, the rating prompt and the audio.
 */
class GameApp : public framework::App
{
public:
	/** Builds the game; a game logic that cannot be loaded ends the start-up with an exception. */
	GameApp(gr::Context* context, framework::OSInterface* os);
	/** Ends the analytics session and releases the game (whose game object saves "settings.lua"). */
	~GameApp() override;

	/**
	 * Completes the start-up record (full screen, landscape orientation 3) and sets the game's
	 * start-up values: the data folder "data_iphone", its sub-folders, the device model "iphone"
	 * and the lite edition.
	 */
	static void configure(Configuration& config, framework::OSInterface& os);
	/** Creates the application object. */
	static framework::App* init(framework::OSInterface* os, gr::Context* context);

	void update(float dt, gr::Context* context, int) override;
	void keyDown(KeyType key) override;
	void keyUp(KeyType key) override;
	void mouseMove(int x, int y) override;
	void mouseWheel(int steps) override;
	void activate(bool active) override;
	bool activateAudio(bool active) override;
	/** The text TITLE of the basic texts, where the data has one. */
	lang::String displayName() const override;

	/** The zoom and audio state that the application advances and the game object reads and sets. */
	GameAppState& gameAppState() { return m_state; }
	GameLua* gameObject() const { return m_game; }
	game::LuaResources* scriptResources() const { return m_resources; }

	/** The start-up texts that configure set and construction cleared (for checks). */
	static bool startUpTextsCleared();

private:
	/** The file bundle, installed for every file stream while this object holds it. */
	struct InstalledBundle
	{
		lang::Ptr<io::FileBundle> bundle;
		~InstalledBundle();
	};

	GameAppState m_state;
	InstalledBundle m_fileBundle;
	lang::Ptr<lua::LuaState> m_lua;
	lang::Ptr<GameLua> m_game;
	std::unique_ptr<GameCenter> m_gameCenter;
	std::unique_ptr<iAdDelegate> m_iAd;
	lang::Ptr<pf::Accelerometer> m_accelerometer;
	lang::Ptr<game::LuaResources> m_resources;
	bool m_keyPressed[KEY_COUNT];
	bool m_keyReleased[KEY_COUNT];
	// The two-finger pinch: running, and the distance and scale it started from.
	bool m_zooming;
	float m_initialDistance;
	float m_initialScale;

	void installBundle();
	void publishStartUpValues();
	void loadStartUpScripts();
	void loadGameLogic();
	/**
	 * Loads the locale "en_EN" of the texts "TEXTS_BASIC" (when the scripts made the set) and
	 * makes it current; a file that cannot give them ends the start-up with its name.
	 */
	void loadStartUpTexts();
	void clearKeys();
	void startAnalytics();
	void startGameCenter(gr::Context* context);
	void startAds();
	void setStartVolume();

	/** The zoom scale kept within the range the game draws at. */
	static float clampScale(float scale);
	void advanceSmoothZoom(float dt);
	void pinch();
	void publishKeys();
	void applyVolumeKeys();
	void followTilt(gr::Context* context);
	void turnTo(int orientation);
	void switchResolution(gr::Context* context);
	void changeVolume(float step);

	GameApp(const GameApp&) = delete;
	GameApp& operator=(const GameApp&) = delete;
};

#endif
