#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <files/CipherKeys.h>
#include <themes/Theme.h>
#include <online/news/NewsPage.h>
#include <online/news/UpdateNotice.h>
#include <online/news/VideoPlayback.h>
#include <script/uniqueid.h>
#include <framework/App.h>
#include <game/Resources.h>
#include <framework/OSInterface.h>
#include <gr/Context.h>
#include <pf/DeviceID.h>
#include <lang/Debug.h>
#include <lang/Exception.h>

GameLua::GameLua(framework::App* app, GameAppState& appState, game::Resources* resources, lua::LuaState* state,
	gr::Context* context) :
	lua::LuaObject(state),
	m_context(context),
	m_app(app),
	m_appState(appState),
	m_resources(resources),
	m_keyPressed(state),
	m_keyReleased(state),
	m_keyHold(state),
	m_cursor(state),
	m_deterministicPhysics(false),
	m_inGameParticles(true),
	m_multitouchSweep(state),
	m_multitouchZoom(state),
	m_bgColor(int(0xFFFFFFFF)),
	m_theme(new Theme),
	m_clippedText(state),
	m_gameLogicLoaded(false),
	m_gameCenter(nullptr),
	m_iAd(nullptr),
	m_news(new NewsPage(*this)),
	m_updateNotice(new UpdateNotice),
	m_gameWorld(new GameWorld(*this, resources))
{
	m_maskedImage = new MaskedImage(context);
	m_keys = FileKeys::build(CipherKeys::current(), getUniqueID());
	registerScriptFunctions();
	publishTables();

	setTable("highscores", loadPersistentFile("highscores.lua"));
	setTable("settings", loadPersistentFile("settings.lua"));

	m_particleManager = new Particles(state, this, resources);
	m_video.reset(new VideoPlayback(app));
}

GameLua::~GameLua()
{
	// The update notice's worker may still run: end it before anything goes.
	m_updateNotice->stop();

	// An exception must not leave a destructor: a failed save is logged and the old file stays.
	try
	{
		saveLuaFile("settings.lua", "settings", true);
	}
	catch (const lang::Exception& e)
	{
		lang::Debug::printf("Unable to save settings.lua\n");
		e.showExceptionDialog();
	}

	m_gameWorld.reset();
	m_particleManager = nullptr;
	m_video.reset();
	m_news.reset();
}

void GameLua::publishTables()
{
	lang::Ptr<pf::DeviceID> deviceId(new pf::DeviceID);
	setString("uniqueDeviceId", deviceId->getDeviceIDHash());
	deviceId = nullptr;

	setNumber("screenWidth", float(m_context->width()));
	setNumber("screenHeight", float(m_context->height()));

	setTable("keyPressed", m_keyPressed);
	setTable("keyReleased", m_keyReleased);
	setTable("keyHold", m_keyHold);
	setTable("cursor", m_cursor);
	setTable("multitouchSweep", m_multitouchSweep);
	setTable("multitouchZoom", m_multitouchZoom);
	m_multitouchZoom.setNumber("zoomCoolingTime", -1.f);
	setTable("clippedText", m_clippedText);
	setTable("objects", m_gameWorld->objectsTable());
}

void GameLua::draw() { call("draw"); }

void GameLua::activate(bool active)
{
	// Before the game logic exists there is nobody to tell.
	if (!m_gameLogicLoaded)
		return;
	call(active ? "gameResumed" : "gamePaused");
}

void GameLua::createAssets()
{
	call("createStartUpAssets");

	// Clip-count limits of the sound groups: tracks 1 to 5 (0, 6 and 7 keep theirs). Scripts that
	// create no audio output leave nothing to limit.
	audio::AudioOutput* output = m_resources != nullptr ? m_resources->getAudioOutput() : nullptr;
	if (output == nullptr)
		return;
	static const int s_limits[][2] = {{1, 4}, {2, 6}, {3, 3}, {4, 5}, {5, 5}};
	for (const auto& limit : s_limits)
		output->setClipCountLimit(limit[0], limit[1]);
}
