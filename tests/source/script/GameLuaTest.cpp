/*
 * Checks the life of a game object from construction to its end. Construction fills the game table
 * with the screen size, the device id, the standard tables and the native functions, and reads the
 * saved settings and highscores from the application data folder. Dropping the object writes the
 * settings back, so tests put files in place before makeGame and look at them after setting game
 * to null. The remaining tests cover the physics world's setup and the web view callbacks.
 */
#include "GameTestSupport.h"
#include <pf/DeviceID.h>
#include <pf/WebViewObserver.h>

using gametest::GameTest;

TEST_F(GameTest, ConstructionPublishesTheTablesScreenSizeAndScriptFunctions)
{
	makeGame();
	EXPECT_FLOAT_EQ(640.f, game->getNumber("screenWidth"));
	EXPECT_FLOAT_EQ(960.f, game->getNumber("screenHeight"));
	const char* tables[] = {"keyPressed", "keyReleased", "keyHold", "cursor", "multitouchSweep", "multitouchZoom",
		"clippedText", "objects", "highscores", "settings"};
	for (const char* name : tables)
		EXPECT_TRUE(game->isTable(name)) << name;
	EXPECT_FLOAT_EQ(-1.f, game->getTable("multitouchZoom").getNumber("zoomCoolingTime"));
	EXPECT_EQ(0, game->getTable("settings").size());

	pf::DeviceID id;
	// Checked apart from the comparison below, which two empty strings would also pass.
	EXPECT_GT(game->getString("uniqueDeviceId").length(), 0);
	EXPECT_STREQ(id.getDeviceIDHash().c_str(), game->getString("uniqueDeviceId").c_str());

	const char* functions[] = {"saveLuaFile", "createDirectory", "checkDirectory", "checkForLuaFile",
		"loadLuaFileToObject", "requestExit", "print", "setBGColor", "captureMouse", "isMouseCaptured",
		"setFullScreenMode", "setResolution", "isInFullScreenMode", "setIsMultitouchMouseWheelSimulationEnabled",
		"doesMouseClickSetsTouchCount", "enableSmoothZooming", "setPhysicsSimulationScale", "setPhysicsEnabled",
		"isPhysicsEnabled", "setTopLeft", "setMaxWorldScale", "setEditing", "setWorldScale", "throwException",
		"goToTaskSwitcherLua", "setGameOn", "printGlobals", "setGameParameters", "getIntersectingObjects",
		"getRayCastedObjects"};
	for (const char* name : functions)
	{
		// pushMember leaves its value on the Lua stack; the restore takes it off again at the end
		// of each pass.
		lua::LuaStackRestore restore(&lua);
		game->pushMember(name);
		EXPECT_EQ(LUA_TFUNCTION, lua.type(-1)) << name;
	}
	EXPECT_FALSE(game->isGameLogicLoaded());
}

TEST_F(GameTest, ScriptFunctionsAreRegisteredInTheirEstablishedOrder)
{
	const char* const expected[] = {"requestExit", "print", "setBGColor", "captureMouse", "isMouseCaptured",
		"setFullScreenMode", "setResolution", "isInFullScreenMode", "setIsMultitouchMouseWheelSimulationEnabled",
		"doesMouseClickSetsTouchCount", "enableSmoothZooming", "requestLatestVersionNumber", "checkForUpdates",
		"callVersionUpdater", "createBox", "createCircle", "createPolygon", "createJoint", "createJoints",
		"createThemeSprite", "removeThemeSprite", "modifyThemeSprite", "rotateThemeSprites", "setThemeSprite",
		"destroyJoint", "setJointParameters", "clearVertices", "addVertex", "applyImpulse", "applyForce", "setPosition",
		"setRotation", "setVelocity", "setAngularVelocity", "getAngularVelocity", "getVelocity",
		"setPhysicsSimulationScale", "setPhysicsEnabled", "isPhysicsEnabled", "setTopLeft", "setMaxWorldScale",
		"removeObject", "setEditing", "setWorldScale", "drawRect", "drawTexturedRect", "removeJointsFromObject",
		"setRenderState", "loadLevel", "saveLevel", "saveLuaFile", "createDirectory", "checkDirectory",
		"drawGameNative", "drawBackgroundNative", "drawLayer", "drawLevelParticlesNative", "drawMenuParticlesNative",
		"updateMenuParticlesNative", "setMenuParticlesScale", "clearParticlesNative", "enableInGameParticlesNative",
		"setSprite", "setMaterial", "setTexture", "setTheme", "setSleeping", "drawLine2D", "drawCompoSprite",
		"throwException", "drawForegroundNative", "setObjectParameter", "setCollisionEnabled", "clipText",
		"startNewTrajectory", "addToTrajectory", "addPuffToTrajectory", "setLevelLimits", "setParticleSystemLimits",
		"goToTaskSwitcherLua", "setGameOn", "checkForLuaFile", "initGameCenter", "getLeaderboardScoresForPlayers",
		"getLeaderboardScoresForRange", "showLeaderboards", "showAchievements", "postHighscore", "unlockAchievement",
		"showAdvertisement", "hideAdvertisement", "showVideoAdvertisement", "requestVideoAd", "requestAndShowVideo",
		"requestAd", "logFlurryEvent", "logFlurryEventWithParam", "logFlurryEventWithParams", "enableiAds",
		"disableiAds", "requestInterstitial", "showInterstitial", "createMektaNews", "destroyMektaNews",
		"loadMektaNewsContent", "reloadMektaNewsContent", "showMektaNews", "hideMektaNews", "playVideo", "getAngle",
		"getIntersectingObjects", "getRayCastedObjects", "checkJointLimits", "getWorldPoint", "getLocalPoint",
		"printGlobals", "setGameParameters", "loadLuaFileToObject"};
	const lang::Array<lang::String> names = GameLua::scriptFunctionNames();
	// Stops the test on a mismatch, because the loop below uses positions in names to index
	// expected.
	ASSERT_EQ(int(sizeof(expected) / sizeof(expected[0])), names.size());
	for (int i = 0; i < names.size(); ++i)
		EXPECT_STREQ(expected[i], names[i].c_str()) << i;

	// The game table holds each of them as a native function, and no other native function.
	makeGame();
	for (const char* name : expected)
	{
		lua::LuaStackRestore restore(&lua);
		game->pushMember(name);
		EXPECT_EQ(LUA_TFUNCTION, lua.type(-1)) << name;
	}
	lua::LuaStackRestore restore(&lua);
	lua_State* l = lua.lua();
	lua::LuaState::pushTable(l, game);
	int natives = 0;
	// nil starts the traversal. lua_next replaces the key on the stack with the next key and its
	// value, so only the value is popped and the key stays for the next step.
	lua_pushnil(l);
	while (lua_next(l, -2))
	{
		natives += lua_iscfunction(l, -1) ? 1 : 0;
		lua_pop(l, 1);
	}
	// Each expected name was found above, so an equal count leaves no room for another native
	// function.
	EXPECT_EQ(names.size(), natives);
}

TEST_F(GameTest, SaveFilesOnTheDeviceBecomeHighscoresAndSettings)
{
	// Both files must exist before makeGame, since construction reads them. The settings are
	// enciphered with the persistent key, while the highscores are plain text.
	putAppData("settings.lua", gametest::enciphered(CipherKeys::current().persistentKey, "volume = 0.25\n"));
	putAppData("highscores.lua", "level1 = 3000\n");
	makeGame();
	EXPECT_FLOAT_EQ(0.25f, game->getTable("settings").getNumber("volume"));
	EXPECT_FLOAT_EQ(3000.f, game->getTable("highscores").getNumber("level1"));
}

TEST_F(GameTest, EndingTheGameSavesTheSettingsOnly)
{
	putAppData("highscores.lua", "level1 = 3000\n");
	makeGame();
	run("settings.volume = 0.75\nhighscores.level1 = 1");
	// Dropping the reference ends the game, and that writes the settings.
	game = nullptr;
	lang::Array<unsigned char> plain;
	ASSERT_TRUE(decrypt(CipherKeys::current().persistentKey, bytesOf(appData("settings.lua")), plain));
	EXPECT_EQ("volume = 0.75\n", textOf(plain));
	// The script set level1 to 1 in memory, but the file keeps 3000 because highscores are not
	// saved at the end.
	EXPECT_EQ("level1 = 3000\n", appData("highscores.lua"));

	// Unchanged settings are written too.
	::unlink((appDataDir + "settings.lua").c_str());
	makeGame();
	game = nullptr;
	// An empty settings table still enciphers to 16 bytes, so the size shows that the deleted file
	// was written anew.
	EXPECT_EQ(16u, appData("settings.lua").size());
}

TEST_F(GameTest, ASettingsSaveThatFailsDoesNotEscapeTheEnd)
{
	makeGame();
	run("settings.self = settings"); // a table that cannot be written as text
	// Written after makeGame, so that construction does not read this text as settings. It has to
	// survive, which means the failure must come before the old file is touched.
	putAppData("settings.lua", "kept");
	game = nullptr;
	EXPECT_EQ("kept", appData("settings.lua"));
}

TEST_F(GameTest, PhysicsWorldFallsDownwardsSleepsAndKeepsForces)
{
	makeGame();
	b2World* world = game->world();
	ASSERT_NE(nullptr, world);
	EXPECT_FLOAT_EQ(0.f, world->GetGravity().x);
	EXPECT_FLOAT_EQ(20.f, world->GetGravity().y);
	EXPECT_TRUE(world->GetAllowSleeping());
	// With automatic clearing off, Box2D keeps applied forces from step to step until ClearForces
	// is called.
	EXPECT_FALSE(world->GetAutoClearForces());
}

TEST_F(GameTest, WebLinksOpenInTheBrowserAndOnlyTheNewsPageCountsAsLoaded)
{
	makeGame();
	// The web view reaches the game object through its observer interface, as here.
	pf::WebViewObserver* observer = (pf::WebViewObserver*)game.ptr();
	EXPECT_EQ(2, observer->onLinkClicked("http://example.org/", nullptr));
	// The title decides the flag, not the success argument, which is true in both calls. The
	// second title sets the flag back to false, and it stays a boolean rather than vanishing from
	// the table.
	observer->onUrlLoadCompleted(true, "Mekta News [hjsdu]", nullptr);
	EXPECT_TRUE(game->getBoolean("mektaNewsURLIsLoaded"));
	observer->onUrlLoadCompleted(true, "Other page", nullptr);
	EXPECT_TRUE(game->isBoolean("mektaNewsURLIsLoaded"));
	EXPECT_FALSE(game->getBoolean("mektaNewsURLIsLoaded"));
}
