#ifndef GAMELUA_H
#define GAMELUA_H

#include <lua/LuaObject.h>
#include <lua/LuaTable.h>
#include <pf/VideoPlayerObserver.h>
#include <pf/WebViewObserver.h>
#include <drawing/MaskedImage.h>
#include <particles/Particles.h>
#include <drawing/Camera.h>
#include <themes/ThemeLayer.h>
#include <game/UnknownNames.h>
#include <drawing/Trajectories.h>
#include <online/leaderboards/LeaderboardResults.h>
#include <files/FileKeys.h>
#include <lang/Array.h>
#include <lang/Hash.h>
#include <lang/HashTable.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <box2d/box2d.h>
#include <objects/ObjectRecord.h>
#include <script/GameAppState.h>
#include <world/Joints.h>
#include <cstdint>
#include <memory>

namespace framework
{
class App;
}
namespace game
{
class CompoSprite;
class Resources;
class Sprite;
}
namespace gr
{
class Context;
class Image;
}
namespace io
{
class InputStream;
}

class GameCenter;
class Theme;
class GameWorld;
class iAdDelegate;
class NewsPage;
class UpdateNotice;
class VideoPlayback;
struct ObjectDescription;

/**
 * The scripted game object: a native object that is at the same time the game table, the global
 * environment of every game script. It owns the physics world (GameWorld), the save data tables
 * "highscores" and "settings", and the three keys of the enciphered files. One exists per run;
 * the application object holds the only reference.
 */
class GameLua : public lua::LuaObject, public LeaderboardResults, pf::VideoPlayerObserver, pf::WebViewObserver
{
public:
	/**
	 * Builds the game object on the script state: its tables and script functions, the keys, the
	 * physics world, and the save data read from "highscores.lua" and "settings.lua". The
	 * application's zoom and audio state (appState) must outlive the game object: the frame reads
	 * it and the zoom functions set it.
	 */
	GameLua(framework::App* app, GameAppState& appState, game::Resources* resources, lua::LuaState* state,
		gr::Context* context);

	/** Saves "settings.lua", then releases the physics world and everything else it owns. */
	~GameLua() override;

	// ---- Native operations for the application object ----

	/**
	 * One frame of the game world: physics steps, per-object rules, published state and the
	 * script function "update" (dt: the frame's time step in seconds).
	 */
	void update(float dt);
	/** Calls the script function "draw". */
	void draw();
	/** Calls "gameResumed" or "gamePaused" once the game logic is loaded; nothing before. */
	void activate(bool active);
	/** Calls "createStartUpAssets", then sets the clip-count limits of audio tracks 1 to 5. */
	void createAssets();
	/** The colour the frame clears to, 0x00RRGGBB ("setBGColor"; 0xFFFFFFFF until set). */
	int getBGColor() const { return m_bgColor; }
	/** Hands the game-service bridge to the game object (not owned). */
	void prepareGameCenter(GameCenter* gameCenter) override { m_gameCenter = gameCenter; }
	/** Hands the ad-banner glue to the game object (not owned). */
	void prepareiAd(iAdDelegate* iAd) { m_iAd = iAd; }

	/** The names of the game table's script functions, in the order they are registered. */
	static lang::Array<lang::String> scriptFunctionNames();

	// Script, level and save files.

	/**
	 * Runs the shipped file (a data-folder name) in the game table (empty table name) or in a new
	 * table stored as the game table's field table, as the block-definition table's field table
	 * (intoBlockTable), or merged into the block definitions (intoBlockTable and mergeBlocks).
	 * A file that cannot be read, deciphered or run is reported ("EXCEPTION: " and the reason,
	 * with the file's path) and leaves the target as it was.
	 */
	void loadLuaFile(const lang::String& file, const lang::String& table, bool intoBlockTable, bool mergeBlocks);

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
	 * into the application-data folder (toAppData) or plain into the data folder. A name that
	 * climbs out of its folder (".."), or passes through a symbolic link below it, is refused with
	 * lang::Exception before anything is written, and so is a save into the application-data
	 * folder larger than SaveFile::MAX_BYTES (the old file stays). A name that is a pipe, device
	 * or folder is refused by the stream ("Failed to open {0} for writing"), without waiting.
	 * Stream failures reach the caller.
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

	// ---- Physics objects: a Box2D body, a record and the script table objects.world[name] ----

	/** The record of one physics object, kept by name in the object registry. */
	typedef ObjectRecord RenderObjectData;

	/** Material codes of "setMaterial"; 0 is no material. */
	typedef ObjectRecord::Material Material;
	static constexpr Material MATERIAL_NONE = ObjectRecord::MATERIAL_NONE;
	static constexpr Material MATERIAL_WOOD = ObjectRecord::MATERIAL_WOOD;
	static constexpr Material MATERIAL_ROCK = ObjectRecord::MATERIAL_ROCK;
	static constexpr Material MATERIAL_LIGHT = ObjectRecord::MATERIAL_LIGHT;
	static constexpr Material MATERIAL_PROPELLER = ObjectRecord::MATERIAL_PROPELLER;
	static constexpr Material MATERIAL_IMMOVABLE = ObjectRecord::MATERIAL_IMMOVABLE;
	static constexpr Material MATERIAL_CHARACTER = ObjectRecord::MATERIAL_CHARACTER;

	// Script functions: creation and the vertex list of polygons.
	void createBoxLua(lang::String name, lang::String sprite, float x, float y, float width, float height,
		float density, float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder);
	void createCircleLua(lang::String name, lang::String sprite, float x, float y, float radius, float density,
		float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder);
	/** Shapes the polygon from the vertex list (3 to 8 vertices, convex, in the body's frame). */
	void createPolygonLua(lang::String name, lang::String sprite, float x, float y, float width, float height,
		float density, float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder);
	void clearVertices();
	void addVertex(float x, float y);
	/** Destroys the body and forgets the record; the script table is left to the scripts. */
	void removeObject(lang::String name);

	// Script functions on one object; a name that is not registered changes nothing (getters 0).
	void setMaterial(lang::String name, lang::String material);
	void setSprite(lang::String name, lang::String sprite);
	void setTexture(lang::String name, lang::String sheet);
	void setObjectParameter(lang::String name, float parameter, float value);
	void setCollisionEnabled(lang::String name, bool enabled);
	float getVelocity(lang::String name);
	float getAngularVelocity(lang::String name);
	void setVelocity(lang::String name, float vx, float vy);
	void setAngularVelocity(lang::String name, float w);
	void setSleeping(lang::String name, bool sleeping);
	void setRotation(lang::String name, float angle);
	void setPosition(lang::String name, float x, float y);
	void applyForce(lang::String name, float fx, float fy, float px, float py);
	void applyImpulse(lang::String name, float ix, float iy, float px, float py);
	float getAngle(lang::String name);
	/** "getWorldPoint"(name, x, y) -> the world point of a point in the object's frame. */
	int getWorldPoint(lua::LuaState* state);
	/** "getLocalPoint"(name, x, y) -> the point in the object's frame of a world point. */
	int getLocalPoint(lua::LuaState* state);

	// Bodies for the other parts of the game; the record is the fixture's user data.
	b2Body* createBox(RenderObjectData* record, const lang::String& name, float x, float y, float width, float height,
		float density, float friction, float restitution, bool flag);
	b2Body* createCircle(RenderObjectData* record, const lang::String& name, float x, float y, float radius,
		float density, float friction, float restitution, bool flag, bool flag2);
	b2Body* createPolygon(RenderObjectData* record, const lang::String& name, float x, float y, float width,
		float height, float density, float friction, float restitution, bool flag);
	/** The registered object's body; null (and a debug-log line) for a name not registered. */
	b2Body* getBody(const lang::String& name);
	/** The name of the object whose body is the given one; "" when none. */
	lang::String getBodyName(const b2Body* body) const;
	/** The registered object's record, or null. */
	RenderObjectData* getObject(const lang::String& name) const;

	typedef ::ObjectTable ObjectTable;
	typedef ::ZOrderTable ZOrderTable;
	const ObjectTable& objects() const;
	const ZOrderTable& zOrderLists() const;
	const ObjectTable& flyerCircles() const;
	const ObjectTable& creatures() const;

	/** The block definitions, which level loading publishes as "blockTable". */
	lua::LuaTable& blockTable();
	bool isGameLogicLoaded() const { return m_gameLogicLoaded; }
	b2World* world() const;

	// ---- Joints: a Box2D joint (none for timer links), a record and objects.joints[name] ----

	/** The record of one joint; frequency and dampingRatio keep a distance spring's settings. */
	typedef JointRecord jointData;

	// Script functions of the joints; the raw ones read their table from the top of the stack.
	int createJointLua(lua::LuaState* state);
	int createJoints(lua::LuaState* state);
	int setJointParameters(lua::LuaState* state);
	void destroyJointLua(lang::String name);
	void removeJointsFromObject(lang::String name);
	/** Reverses the motor of a joint that has reached its limit (back-and-forth motion). */
	void checkJointLimits(lang::String name);

	/** Regular joints (Box2D joints) and timer links, in order of creation. */
	const lang::Array<jointData>& joints() const;
	const lang::Array<jointData>& timerJoints() const;

	// ---- The world in motion: contacts, queries and the frame's published state ----

	/** The dead-block table of the contacts and countdowns (bound to the game table's "deadBlocks"). */
	lua::LuaTable& deadBlocks();
	/** The script table "objects". */
	lua::LuaTable& objectsTable();
	float stepAccumulator() const;

	/** "getIntersectingObjects"({x, y, left, right, down, up}) -> names of the bodies in the box. */
	int getIntersectingObjects(lua::LuaState* state);
	/** "getRayCastedObjects"({x1, y1, x2, y2}) -> names of the moving bodies the ray crosses. */
	int getRayCastedObjects(lua::LuaState* state);

	// ---- The small script functions: window, mouse, camera, physics switches, diagnostics ----

	void requestExit();
	void print(lang::String text);
	/** Components 0..255, packed as 0x00RRGGBB. */
	void setBGColor(float r, float g, float b);
	void captureMouse(bool capture);
	bool isMouseCaptured();
	void setFullScreenMode(bool on);
	void setResolution(float width, float height);
	bool isInFullScreenMode();
	void setIsMultitouchMouseWheelSimulationEnabled(bool on);
	bool doesMouseClickSetsTouchCount();
	void enableSmoothZooming(bool on);
	void setPhysicsSimulationScale(float scale);
	void setPhysicsEnabled(bool on);
	bool isPhysicsEnabled() const;
	void setTopLeft(float x, float y);
	void setMaxWorldScale(float scale);
	void setEditing(bool on);
	void setWorldScale(float scale);
	/** Raises an exception without a message; the text is not used. */
	void throwException(lang::String text);
	void goToTaskSwitcherLua();
	/** While the game is on the device may not sleep. */
	void setGameOn(bool on);
	void printGlobals();
	/** Takes "deterministicPhysics" from a table on top of the stack. */
	int setGameParameters(lua::LuaState* state);

	float physicsSimulationScale() const { return m_camera.physicsScale; }
	bool isEditing() const;
	float worldScale() const { return m_camera.worldScale; }
	float topLeftX() const { return m_camera.left; }
	float topLeftY() const { return m_camera.top; }
	bool isDeterministicPhysics() const { return m_deterministicPhysics; }
	/** The camera of this frame: the top-left point, the world scale and the physics simulation scale. */
	const Camera& camera() const { return m_camera; }

	// ---- Themes: tiled scenery layers and the theme sprites placed on them ----

	typedef ThemeSprite ThemeSpriteData;
	typedef ThemeLayer ThemeLayerData;

	const lang::Array<ThemeLayerData>& backgroundLayers() const;
	const lang::Array<ThemeLayerData>& foregroundLayers() const;

	// ---- Update notice, news page and video, analytics events (script functions) ----

	/**
	 * "requestLatestVersionNumber": asks the update service (a setting; nothing happens without
	 * one) on a worker thread; a well-formed answer reaches "latestVersionNumberReceived" in a
	 * later frame. A running request is cancelled first.
	 */
	void requestLatestVersionNumber();
	/** "checkForUpdates": replaces the worker by one that does nothing. */
	void checkForUpdates();
	/** "callVersionUpdater": does nothing. */
	void callVersionUpdater();
	/** The request's worker body: reads the reply at url and leaves a well-formed answer. */
	void latestVersionProc(lang::String url);
	/** The body of the worker of "checkForUpdates": does nothing. */
	void updateCheckProc();
	/** Waits until the running update-notice worker has ended, without cancelling it. */
	void waitForVersionRequest();

	/** "createMektaNews": the news web view at (x, y) in points, unless one exists. */
	void createMektaNews(float x, float y, float width, float height);
	void destroyMektaNews();
	void loadMektaNewsContent(lang::String url);
	void reloadMektaNewsContent();
	void showMektaNews();
	void hideMektaNews();
	/** "playVideo": plays the data-folder file full screen; frames pause until it has ended. */
	void playVideo(lang::String file);

	void logFlurryEvent(lang::String name);
	void logFlurryEventWithParam(lang::String name, lang::String key, lang::String value);
	/** Logs the event with the string-to-string entries of the game table's field table. */
	void logFlurryEventWithParams(lang::String name, lang::String table);

	/** Why the game logic did not load ("" when it loaded or was not tried). */
	const lang::String& gameLogicError() const { return m_gameLogicError; }

	// ---- Levels and themes: loading, saving, the theme's layers and their theme sprites ----

	/**
	 * Script function "loadLevel": empties the world, reloads the script data files and reads
	 * the shipped level file name + ".lua" into "loadedObjects". A level that cannot be read
	 * leaves the previous "loadedObjects"; refused while the world is locked.
	 */
	void loadLevel(lang::String name);
	/** Script function "saveLevel": writes the level set up in "objects" as Lua text. */
	void saveLevel(lang::String name);
	/** True only while a level loads: the contact model then ignores every contact. */
	bool isLevelLoading() const;

	/** Script function "setTheme": colours and layers from blockTable.themes[name]. */
	void setTheme(lang::String name);
	// Theme sprites on the layer of a combined index (background layers first); a call with an
	// index outside the layers is ignored (and named in the debug log). A name that the layer
	// lacks changes nothing.
	void createThemeSprite(lang::String name, lang::String spriteName, float x, float y, float scaleX, float scaleY,
		float angle, float layer, float spin, bool mirror);
	void modifyThemeSprite(lang::String name, float x, float y, float scaleX, float scaleY, float angle, float layer);
	void removeThemeSprite(lang::String name, float layer);
	void setThemeSprite(lang::String name, lang::String spriteName, float layer);
	/** Script function "rotateThemeSprites": turns every theme sprite by dt times its spin. */
	void rotateThemeSprites(float dt);
	/** The theme's colours, r, g and b from 0 to 255. */
	const float* skyColor() const;
	const float* groundColor() const;

	// ---- Leaderboards, achievements and the ad banner (GameLuaOnline.cpp) ----

	// Results of the game-service bridge (the LeaderboardResults base, which also brings ScoreData
	// and AchievementData): they fill the table "gameCenter" and call the scripts.
	/**
	 * The game's own leaderboards and achievements: the values of the scripts' table "leaderboards"
	 * (titled by their keys) and the ids of the entries of the table "achievements" (titled likewise).
	 */
	GameService::Catalogue catalogue() override;
	/** A player signed in: a new "gameCenter" table, its loads, then "enableGameCenter". */
	void prepareGameCenter(GameCenter* gameCenter, const lang::String& playerID, const lang::String& alias) override;
	void hideLoadingInitGameCenter() override;
	/** The service is not supported: signed out and "gameCenterSupported" false. */
	void removeSupport() override;
	void removeGameCenter() override;
	void getLeaderboardCategories();
	void getAchievements();
	void setLeaderboardCategories(lang::Hashtable<lang::String, lang::String>& categories) override;
	void setLeaderboardScores(
		lang::Array<ScoreData> scores, lang::String category, int range, int localRank, int localScore) override;
	void highScoresPosted(lang::String category) override;
	void setAchievementMetaData(lang::Array<AchievementData> achievements) override;
	void setAchievements(lang::Array<AchievementData> achievements) override;
	void showAchievementPopUp(lang::String id) override;
	void stopMainMenuAnimation(lang::String which) override;

	// ---- Drawing: objects, theme layers, trajectories, clipped texts and particles ----
	// Every drawing function draws through the context's live 2D render state and leaves it as
	// its last step set it.

	/** "drawGameNative": the objects in z order, the trails, masked images per layer, particles. */
	void drawGame();
	/** Draws the object's sprite or composite at its pose (the render state's pivot as set). */
	void drawCompoOrNormalSprite(RenderObjectData& object, bool ignoreObjectScale);
	void drawCompoSpriteLua(lang::String name, float x, float y);
	void drawTexturedRect(lang::String sprite, float x1, float y1, float x2, float y2, bool unused);
	/** Colour channels 0 to 1; the render state is reset first unless keepRenderState. */
	void drawRect(float r, float g, float b, float a, float x1, float y1, float x2, float y2, bool keepRenderState);
	/** Colour channels 0 to 255; the render state is used as it is. */
	void drawLine2D(float x0, float y0, float x1, float y1, float width, float r, float g, float b, float a);
	/** "setRenderState"(tx, ty[, sx, sy[, angle[, px, py]]]). */
	int setRenderState(lua::LuaState* state);

	/** Sky and tiled background layers (scrolling while the game runs), then their theme sprites. */
	void drawBackground();
	/** The ground band below the first foreground layer, then the foreground layers. */
	void drawForegroundNative();
	/**
	 * One layer by combined index (0 <= index < 2 x layers), without parallax or scrolling; any
	 * other index draws nothing (and is named in the debug log).
	 */
	void drawLayer(float index);

	void startNewTrajectory();
	void addToTrajectory(float which, float x, float y);
	void addPuffToTrajectory(float which, float x, float y);
	void drawTrajectories();
	/** Empties every trail (level loading). */
	void clearTrajectories() { m_trajectories.clear(); }
	const Trajectories& trajectories() const { return m_trajectories; }

	/** Lines of the text that fit maxWidth, into "clippedText".lines and .widestLine. */
	void clipText(lang::String setKey, lang::String textId, float maxWidth);

	void enableInGameParticles(bool on) { m_inGameParticles = on; }
	void setMenuParticlesScale(float scale);
	void clearParticles();
	void updateMenuParticles(float dt);
	void drawMenuParticles();
	void drawLevelParticles(float layer);
	void setParticleSystemLimits(float minX, float maxX);
	/** Particle limits left and right; the frame's level limits left, right and top. */
	void setLevelLimits(float left, float top, float right, float bottom);
	Particles* particleManager() const { return m_particleManager; }

private:
	gr::Context* m_context;
	framework::App* m_app;
	/** The application's zoom and audio state (not owned). */
	GameAppState& m_appState;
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
	/** The theme: sky and ground colours, the layers and their theme sprites. */
	std::unique_ptr<Theme> m_theme;
	/** The sprite names that scripts asked for and nothing loaded, which the debug log has told of. */
	game::UnknownNames m_unknownNames;
	/** The vertex list of "addVertex", for the next polygon. */
	lang::Array<b2Vec2> m_vertices;
	lua::LuaTable m_clippedText;
	bool m_gameLogicLoaded;
	/** The top-left point, the world scale and the physics simulation scale. */
	Camera m_camera;
	/** The keys of the data, save and legacy save files. */
	FileKeys m_keys;
	GameCenter* m_gameCenter;
	iAdDelegate* m_iAd;
	std::unique_ptr<NewsPage> m_news;
	std::unique_ptr<VideoPlayback> m_video;
	/** Its worker writes only into itself; the destructor ends it first. */
	std::unique_ptr<UpdateNotice> m_updateNotice;
	lang::String m_gameLogicError;

	/** The physics world and its objects and joints. */
	std::unique_ptr<GameWorld> m_gameWorld;

	/** Checks the description's script arguments, in the order of the creation functions, and makes the object. */
	void createObject(ObjectDescription& description);
	/** Looks every object's sprite and texture up again once the registry may have freed them. */
	void refreshObjectDrawables();
	/** Reads a joint description table and makes the joint. */
	void createJoint(const lua::LuaTable& description);

	// Script functions of the game-service bridge and the ad banner.
	void initGameCenter();
	void showLeaderboards();
	void showAchievements();
	void postHighscore(lang::String category, float score);
	void unlockAchievement(lang::String id, lang::String text);
	void getLeaderboardScoresForRange(lang::String category, float from, float count);
	void getLeaderboardScoresForPlayers();
	void enableiAds();
	void disableiAds();
	/** The ad requests of other editions: nothing to do in this one. */
	void ignoreAdRequest();

	// Drawing.
	lang::Ptr<MaskedImage> m_maskedImage;
	lang::Ptr<Particles> m_particleManager;
	Trajectories m_trajectories;

	/** Hands a received update notice to the scripts ("latestVersionNumberReceived") once. */
	void deliverVersionNotice();

	/** Pushes a new table {[1] = name, ...} of the bodies' object names ("" for none). */
	void pushBodyNames(lua::LuaState* state, const lang::Array<b2Body*>& bodies) const;

	void startAudioIfAllowed();
	void publishScreenZoomAndTouches();
	/** Whether a sprite or composite sprite of that name is loaded (the registry must be set). */
	bool isLoadedSprite(const lang::String& name) const;
	/** Names in the debug log, once, a theme sprite's sprite that nothing loaded. */
	void reportUnknownThemeSprite(const char* function, const lang::String& spriteName);

	/** Stores every script function in the game table, in the order of scriptFunctionNames(). */
	void registerScriptFunctions();
	/** One script function of the game table: its name and how it is stored there. */
	struct ScriptFunction
	{
		const char* name;
		void (*registerIn)(GameLua& game, const char* name);
	};
	/** The game table's script functions in registration order; count receives their number. */
	static const ScriptFunction* scriptFunctions(int& count);
	void publishTables();

	/**
	 * Reads the shipped file at path whole, deciphers it with the data key and runs entry 0 of the
	 * 7z archive it holds through run(entry, chunkName). Throws lang::Exception on any failure.
	 */
	template <class Run>
	void runShippedFile(const lang::String& path, Run run);

	// The observers of the video player and of the news page's web view are the news/ classes
	// (VideoPlayback, NewsPage); the game object answers as they do.
	void videoPlayEnded() override;
	void onUrlLoadCompleted(bool ok, const lang::String& title, pf::WebView* view) override;
	int onLinkClicked(const lang::String& url, pf::WebView* view) override;
	void callLuaFunction(const lang::String& name) override;

	GameLua(const GameLua&) = delete;
	GameLua& operator=(const GameLua&) = delete;
};

#endif
