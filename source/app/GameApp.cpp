#include <app/GameApp.h>
#include <online/rating/GameAppirater.h>
#include <online/leaderboards/GameCenter.h>
#include <online/analytics/GameFlurry.h>
#include <online/analytics/GameFlurryKeys.h>
#include <script/GameLua.h>
#include <online/ads/iAdDelegate.h>
#include <drawing/ShaderPlatforms.h>
#include <framework/OSInterface.h>
#include <game/LuaResources.h>
#include <gr/Context.h>
#include <io/FileBundle.h>
#include <io/FileInputStream.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <lua/LuaState.h>
#include <pf/Accelerometer.h>
#include <pf/WebViewOrientationDispatcher.h>

namespace
{

// The start-up values: set by configure, published to the scripts and cleared by construction.
lang::String s_datapath;
lang::String s_imagePath;
lang::String s_fontPath;
lang::String s_audioPath;
lang::String s_localizationPath;
lang::String s_levelPath;
lang::String s_scriptPath;
lang::String s_deviceModel;
/** The start-up texts, which construction clears together. */
lang::String* const s_startUpTexts[] = {&s_datapath, &s_imagePath, &s_fontPath, &s_audioPath, &s_localizationPath,
	&s_levelPath, &s_scriptPath, &s_deviceModel};
bool s_liteVersion = false;
bool s_isHDVersion = false;

} // namespace

void GameApp::configure(Configuration& config, framework::OSInterface&)
{
	gCurrentOrientation = gr::Context::ORIENTATION_3;
	config.orientation = gr::Context::ORIENTATION_3;
	config.fullscreen = true;
	s_datapath = "data_iphone";
	s_imagePath = "images";
	s_fontPath = "fonts";
	s_audioPath = "audio";
	s_localizationPath = "localization";
	s_levelPath = "levels";
	s_scriptPath = "scripts";
	s_deviceModel = "iphone";
	s_liteVersion = true;
}

framework::App* GameApp::init(framework::OSInterface* os, gr::Context* context) { return new GameApp(context, os); }

bool GameApp::startUpTextsCleared()
{
	for (const lang::String* text : s_startUpTexts)
		if (text->length() != 0)
			return false;
	return true;
}

GameApp::GameApp(gr::Context* context, framework::OSInterface* os) :
	framework::App(os), m_zooming(false), m_initialDistance(0), m_initialScale(1.f)
{
	m_state.audioActive = false;
	m_state.scale = 1.f;
	m_state.previousScale = 1.f;
	m_lua = new lua::LuaState;
	m_accelerometer = new pf::Accelerometer;
	m_resources = new game::LuaResources(m_lua, context);
	setDataPath(s_datapath);
	context->setShaderPath(path("shaders/"));
	m_resources->getResources().setPath(path(""));
	installBundle();
	if (context->nativeWidth() == 640 && context->nativeHeight() == 960)
		s_deviceModel = "iphone4";

	m_game = new GameLua(this, m_state, &m_resources->getResources(), m_lua, context);
	publishStartUpValues();
	loadStartUpScripts();
	loadGameLogic();

	for (lang::String* text : s_startUpTexts)
		*text = "";

	// Only platforms that draw 2D through shaders need the 2D shaders made up front.
	if (ShaderPlatforms::drawsWithShaders(context->platform()))
	{
		const char* shaders[] = {"shaders/2d-sprite-alpha-masked", "shaders/2d-sprite", "shaders/2d-sprite-alpha",
			"shaders/2d-vertexcolor-alpha", "shaders/2d-vertexcolor"};
		for (const char* shader : shaders)
			context->createShader(path(shader), 0);
	}

	clearKeys();
	startAnalytics();
	startGameCenter(context);

	m_game->createAssets();
	loadStartUpTexts();
	setStartVolume();
	m_accelerometer->start();
	GameAppirater::appStarted();

	m_state.smoothZoomElapsed = -1.f;
	m_state.smoothZoomDuration = -1.f;
	m_state.smoothZoomEnabled = true;
	startAds();
}

lang::String GameApp::displayName() const
{
	if (!m_resources)
		return lang::String();
	try
	{
		// Without the text the lookup answers with the id itself.
		const lang::String title = m_resources->getResources().getString("TEXTS_BASIC", "TITLE");
		return title == "TITLE" ? lang::String() : title;
	}
	catch (const lang::Throwable&)
	{
		return lang::String();
	}
}

GameApp::~GameApp()
{
	GameFlurry::endSession();
	m_gameCenter.reset();
	// The ad switch was handed to the game object at start-up: take it back before it goes.
	m_game->prepareiAd(nullptr);
	m_iAd.reset();
	s_datapath = "";
	// Every script table goes before the script state; the game object saves its settings.
	m_resources = nullptr;
	m_accelerometer = nullptr;
	m_game = nullptr;
	m_lua = nullptr;
}

GameApp::InstalledBundle::~InstalledBundle()
{
	if (bundle != nullptr && io::FileInputStream::sm_fileBundle == bundle)
		io::FileInputStream::sm_fileBundle = nullptr;
}

void GameApp::installBundle()
{
	// Without a readable index every file is read directly from the data folder.
	try
	{
		m_fileBundle.bundle = new io::FileBundle;
		m_fileBundle.bundle->parseIndex(path("bundleIndex.idx"), path(""));
		io::FileInputStream::sm_fileBundle = m_fileBundle.bundle;
	}
	catch (...)
	{
		lang::Debug::printf("Can't find bundle, using files directly...\n");
	}
}

void GameApp::publishStartUpValues()
{
	m_game->setTable("res", *m_resources);
	m_game->setString("imagePath", s_imagePath);
	m_game->setString("fontPath", s_fontPath);
	m_game->setString("audioPath", s_audioPath);
	m_game->setString("localizationPath", s_localizationPath);
	m_game->setString("levelPath", s_levelPath);
	m_game->setString("scriptPath", s_scriptPath);
	m_game->setString("deviceModel", s_deviceModel);
	m_game->setBoolean("isLiteVersion", s_liteVersion);
	m_game->setBoolean("isHDVersion", s_isHDVersion);
}

void GameApp::loadStartUpScripts()
{
	// The loaders report their own failures; start-up goes on without the file.
	m_game->loadLuaFile(s_scriptPath + "/starLimits.lua", "starTable", false, false);
	const lang::String gameCenterFolder =
		s_scriptPath + (s_liteVersion ? "/gamecenter/iphonelite" : "/gamecenter/iphone");
	m_game->loadLuaFile(gameCenterFolder + "/leaderboards.lua", "leaderboards", false, false);
	m_game->loadLuaFile(gameCenterFolder + "/achievements.lua", "", false, false);
	m_game->loadLuaFile(s_scriptPath + "/loadlist.lua", "", false, false);
}

void GameApp::loadGameLogic()
{
	const lang::String file = path(s_scriptPath + "/gamelogic.lua");
	m_game->compile(file);
	// Without its logic the game has no "update", "draw" or start-up assets: it cannot start.
	if (!m_game->isGameLogicLoaded())
	{
		const lang::String reason = m_game->gameLogicError().length() > 0
			? m_game->gameLogicError()
			: lang::String("it cannot be deciphered with the data key");
		lang::throwError(lang::Exception(lang::Format("Unable to load the game logic {0}: {1}", file, reason)));
	}
}

void GameApp::loadStartUpTexts()
{
	const lang::String setKey = "TEXTS_BASIC";
	const lang::String locale = "en_EN";
	game::Resources& resources = m_resources->getResources();
	// The scripts draw these texts from the first frame on: a file that cannot give them ends the
	// start-up here, with its name, rather than the first frame that draws a text.
	try
	{
		resources.loadLocale(setKey, locale);
		if (const game::TextGroupSet* set = resources.getTextGroupSet(setKey))
			set->getTextGroup(locale);
	}
	catch (const lang::Exception& e)
	{
		const game::TextGroupSet* set = resources.getTextGroupSet(setKey);
		lang::throwError(lang::Exception(lang::Format("Unable to load the texts {0} ({1}): {2}",
			set != nullptr ? set->getFileName() : setKey, locale, e.getMessage().format())));
	}
	resources.useLocale(locale);
}

void GameApp::clearKeys()
{
	for (int k = 0; k < KEY_COUNT; ++k)
	{
		m_keyPressed[k] = false;
		m_keyReleased[k] = false;
	}
	lua::LuaTable pressed = m_game->getTable("keyPressed");
	lua::LuaTable released = m_game->getTable("keyReleased");
	lua::LuaTable hold = m_game->getTable("keyHold");
	for (int k = 0; k < KEY_COUNT; ++k)
	{
		const char* name = toString(KeyType(k));
		pressed.setBoolean(name, false);
		released.setBoolean(name, false);
		hold.setBoolean(name, false);
	}
}

void GameApp::startAnalytics()
{
	GameFlurry::startSession(GameFlurryKeys::current().forEdition(s_liteVersion).c_str());
}

void GameApp::startGameCenter(gr::Context* context)
{
	// The bridge reaches the game object as it is made, so the scripts may ask for a sign-in at once.
	m_gameCenter.reset(new GameCenter(this, m_game, context));
	const bool supported = GameCenter::isGameCenterAvailable();
	m_game->setBoolean("gameCenterSupported", supported);
	if (supported)
		m_gameCenter->firstInit();
	else
		lang::Debug::printf("GameCenter support not available.\n");
}

void GameApp::startAds()
{
	m_iAd.reset(new iAdDelegate(this, m_game));
	m_game->prepareiAd(m_iAd.get());
	const bool supported = m_iAd->iAdsSupported();
	m_game->setBoolean("iAdsSupported", supported);
	if (!supported)
		lang::Debug::printf("iAd support not available \n");
}

void GameApp::setStartVolume()
{
	float volume = 1.f;
	if (m_game->isTable("settings"))
	{
		const lua::LuaTable settings = m_game->getTable("settings");
		if (settings.isNumber("volume"))
			volume = settings.getNumber("volume");
	}
	m_resources->setMasterVolume(volume);
}
