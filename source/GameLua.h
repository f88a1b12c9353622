#ifndef GAMELUA_H
#define GAMELUA_H

#include <lua/LuaObject.h>
#include <lua/LuaTable.h>
#include <pf/VideoPlayer.h>
#include <pf/VideoPlayerObserver.h>
#include <pf/WebView.h>
#include <pf/WebViewObserver.h>
#include <lang/Array.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <lang/Thread.h>
#include <box2d/box2d.h>

namespace framework
{
class App;
}
namespace game
{
class Resources;
}
namespace gr
{
class Context;
}
namespace io
{
class InputStream;
}

class GameCenter;
class iAdDelegate;

/**
 * The scripted game object: a native object that is at the same time the game table, the global
 * environment of every game script. It owns the physics world (and is its contact listener and
 * filter), the save data tables "highscores" and "settings", and the three keys of the enciphered
 * files. One exists per run; the application object holds the only reference.
 */
class GameLua : public lua::LuaObject,
	b2ContactListener,
	b2ContactFilter,
	pf::VideoPlayerObserver,
	pf::WebViewObserver
{
public:
	/**
	 * Builds the game object on the script state: its tables and script functions, the keys, the
	 * physics world, and the save data read from "highscores.lua" and "settings.lua".
	 */
	GameLua(framework::App* app, game::Resources* resources, lua::LuaState* state, gr::Context* context);

	/** Saves "settings.lua", then releases the physics world and everything else it owns. */
	~GameLua() override;

	// Script, level and save files.

	/**
	 * Runs the shipped file (a data-folder name) in the game table (empty table name) or in a new
	 * table stored as the game table's field table, as the block-definition table's field table
	 * (intoBlockTable), or merged into the block definitions (intoBlockTable and mergeBlocks).
	 * A file that cannot be read, deciphered or run is reported and leaves the target as it was.
	 */
	void loadLuaFile(const lang::String& file, const lang::String& table, bool intoBlockTable,
		bool mergeBlocks);

	/**
	 * Runs the game-logic script at path (already resolved) in the game table, then the script
	 * function "updateValues", and marks the game logic loaded. A failure is reported and leaves
	 * the game without its logic.
	 */
	void compile(const lang::String& path);

	/** Script function "loadLuaFileToObject"(file, target, key). */
	int loadLuaFileToObject(lua::LuaState* state);

	/** A new table rebuilt from the save file; empty when it is missing or unreadable. Never throws. */
	lua::LuaTable loadPersistentFile(const lang::String& name);

	/**
	 * Script function "saveLuaFile": writes the game table's field table as Lua text, enciphered
	 * into the application-data folder (toAppData) or plain into the data folder. Stream failures
	 * reach the caller.
	 */
	void saveLuaFile(lang::String file, lang::String table, bool toAppData);

	/** Script function "checkForLuaFile": whether the shipped file opens. */
	bool checkForLuaFile(lang::String file);

	/** Script function "createDirectory": does nothing. */
	void createDirectory(lang::String path);

	/** Script function "checkDirectory": always false. */
	bool checkDirectory(lang::String path);

	/** Merges a table of block definitions into the block-definition table. */
	void addToBlocksTable(const lua::LuaTable& blocks);

	/** The block definitions, which level loading publishes as "blockTable". */
	lua::LuaTable& blockTable() { return m_blockTable; }
	bool isGameLogicLoaded() const { return m_gameLogicLoaded; }
	b2World* world() const { return m_world; }

private:
	// Update-notice state, written by the notice's thread.
	bool m_versionReceived;
	lang::String m_latestVersion;
	lang::String m_latestVersionUrl;

	gr::Context* m_context;
	framework::App* m_app;
	game::Resources* m_resources;

	lua::LuaTable m_keyPressed;
	lua::LuaTable m_keyReleased;
	lua::LuaTable m_keyHold;
	lua::LuaTable m_cursor;
	bool m_deterministicPhysics;
	bool m_inGameParticles;
	lua::LuaTable m_multitouchSweep;
	lua::LuaTable m_multitouchZoom;
	int m_bgColor;
	int m_snapshotIndex;
	float m_skyColor[3];
	float m_groundColor[3];
	lang::Array<b2Vec2> m_vertices;
	int m_rollingClips[3];
	b2World* m_world;
	lua::LuaTable m_objectsTable;
	lua::LuaTable m_clippedText;
	lua::LuaTable m_blockTable;
	lua::LuaTable m_deadBlocks;
	float m_physicsSimulationScale;
	bool m_physicsEnabled;
	bool m_levelLoading;
	bool m_editing;
	bool m_gameLogicLoaded;
	float m_topLeft[2];
	float m_stepAccumulator;
	float m_worldScale;
	float m_impactScale;
	int m_levelLimits[3];
	lang::Array<unsigned char> m_legacyPersistentKey;
	lang::Array<unsigned char> m_persistentKey;
	lang::Array<unsigned char> m_dataKey;
	GameCenter* m_gameCenter;
	iAdDelegate* m_iAd;
	lang::Ptr<pf::WebView> m_newsView;
	lang::Ptr<pf::VideoPlayer> m_videoPlayer;
	lang::Ptr<lang::Thread> m_versionThread;

	void buildKeys();
	void registerScriptFunctions();
	void publishTables();
	void createWorld();

	/**
	 * Reads the shipped file at path whole, deciphers it with the data key and runs entry 0 of the
	 * 7z archive it holds through run(entry, chunkName). Throws lang::Exception on any failure.
	 */
	template <class Run>
	void runShippedFile(const lang::String& path, Run run);

	// Contacts that end, and the solver's events, mean nothing to the game.
	void EndContact(b2Contact*) override {}
	void PreSolve(b2Contact*, const b2Manifold*) override {}
	void PostSolve(b2Contact*, const b2ContactImpulse*) override {}

	/** Playback of a full-screen video has ended: frames resume. */
	void videoPlayEnded() override;
	/** Publishes whether the news page has loaded as "mektaNewsURLIsLoaded". */
	void onUrlLoadCompleted(bool ok, const lang::String& title, pf::WebView* view) override;
	/** Clicked links open in the system browser. */
	int onLinkClicked(const lang::String& url, pf::WebView* view) override;
	/** Pages cannot call into the game. */
	void callLuaFunction(const lang::String& name) override;

	GameLua(const GameLua&) = delete;
	GameLua& operator=(const GameLua&) = delete;
};

#endif
