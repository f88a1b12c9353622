#ifndef TESTS_SOURCE_GAMEAPPTESTSUPPORT_H
#define TESTS_SOURCE_GAMEAPPTESTSUPPORT_H

#include "GameTestSupport.h"
#include <app/GameApp.h>
#include <online/rating/GameAppirater.h>
#include <online/rating/GameAppiraterPrompt.h>
#include <framework/OSInterface.h>
#include <io/FileInputStream.h>
#include <lua/LuaTable.h>
#include <support/ShellQuoted.h>
#include <functional>
#include <iomanip>
#include <map>
#include <sstream>

namespace gametest
{

/** The operating-system interface of the tests: answers the data root and records what the game asks. */
class DataRootOS : public framework::OSInterface
{
public:
	lang::String root;
	std::vector<std::string> calls;

	void loadShaders(const lang::String&, bool) override {}
	lang::String getDefaultDataPath() override { return root; }
	void setResolution(int width, int height) override
	{
		calls.push_back("resolution " + std::to_string(width) + "x" + std::to_string(height));
	}
	void setOrientation(gr::Context::OrientationType o) override
	{
		calls.push_back("orientation " + std::to_string(int(o)));
	}
	void allowSleep(bool) override {}
	bool isSilentProfile() override { return false; }
	void startUpdate() override { calls.push_back("startUpdate"); }
	void stopUpdate() override { calls.push_back("stopUpdate"); }
	void setFullscreen(bool) override {}
	bool isFullscreen() const override { return true; }
	bool captureMouse(bool) override { return true; }
	bool isMouseCaptured() const override { return false; }
	void setCursor(const lang::String&) override {}
};

/** A context that draws nothing and logs the scene, clears, presents and the shader path. */
class FrameContext : public StubContext
{
public:
	std::vector<std::string> log;
	std::string shaderFolder;
	/** Called at each clear (the test looks at the game then). */
	std::function<void()> onClear;

	FrameContext(int nativeWidth, int nativeHeight) : StubContext(nativeWidth, nativeHeight, ORIENTATION_3) {}

	void beginScene() override { log.push_back("begin scene"); }
	void endScene() override { log.push_back("end scene"); }
	void present() override { log.push_back("present"); }
	void clear(unsigned int colour, bool c, bool d, bool s) override
	{
		std::ostringstream text;
		text << "clear " << std::hex << std::setw(8) << std::setfill('0') << colour << (c && d && s ? " all" : " some");
		log.push_back(text.str());
		if (onClear)
			onClear();
	}
	void setShaderPath(const lang::String& path) override { shaderFolder = path.c_str(); }
};

/** Also counts the sessions started. */
class SessionRecordingAnalytics : public RecordingAnalytics
{
public:
	int sessions = 0;
	void startSession(const lang::String&) override { ++sessions; }
};

/**
 * The game's start-up on a data folder that the test ships (enciphered 7z scripts under
 * <root>/data_iphone), with its own application-data folder, analytics client and rating prompt.
 */
class GameAppTest : public ::testing::Test
{
protected:
	archivetest::ArchiveMaker maker;
	ScratchFolder scratch;
	std::string root, data, appData;
	SessionRecordingAnalytics analytics;
	GameAppiraterPrompt prompt{settingsForPrompt(), nullptr};
	lang::Ptr<FrameContext> context = new FrameContext(640, 960);
	DataRootOS os;
	framework::App::Configuration config;
	std::unique_ptr<GameApp> app;

	/** Keys, frame and drawing of a game logic that notes what reaches it in the table "trace". */
	static std::string gameLogic(const std::string& extra = "")
	{
		return "trace = trace or {}\n"
			   "function note(text) trace[#trace + 1] = text end\n"
			   "note('gamelogic')\n"
			   "function updateValues() note('updateValues') end\n"
			   "function createStartUpAssets() note('createStartUpAssets') res.createAudioOutput(2, 16, 44100) end\n"
			   "function gamePaused() note('gamePaused') end\n"
			   "function gameResumed() note('gameResumed') end\n"
			   "function update(dt) note('update') end\n"
			   "function draw() note('draw') end\n" +
			extra;
	}

	void SetUp() override
	{
		ASSERT_TRUE(maker.ok());
		ASSERT_FALSE(scratch.path().empty());
		root = scratch.path() + "/bundle";
		data = root + "/data_iphone";
		appData = scratch.path() + "/appdata/";
		const std::string folders =
			fixture::shellQuoted(data + "/scripts/gamecenter/iphonelite") + " " + fixture::shellQuoted(appData);
		ASSERT_EQ(0, std::system(("mkdir -p " + folders).c_str()));
		io::AppDataInputStream::setRootPath(appData.c_str());
		io::AppDataOutputStream::setRootPath(appData.c_str());
		GameFlurry::setClient(&analytics);
		GameAppirater::setPrompt(&prompt);
		os.root = root.c_str();
	}

	void TearDown() override
	{
		app.reset();
		EXPECT_EQ(nullptr, io::FileInputStream::sm_fileBundle);
		GameAppirater::setPrompt(nullptr);
		GameFlurry::setClient(nullptr);
		io::AppDataInputStream::setRootPath("");
		io::AppDataOutputStream::setRootPath("");
	}

	static GameAppiraterSettings settingsForPrompt()
	{
		GameAppiraterSettings settings;
		settings.version = "1.0";
		return settings;
	}

	/** A script file of the data folder, as the game's tools ship it. */
	void ship(const std::string& name, const std::string& text)
	{
		writeFile(data + "/" + name, enciphered(CipherKeys::current().dataKey, archiveOf(text)));
	}

	/** A 7z archive of the text (made once per text: 7zz takes a while to start). */
	std::string archiveOf(const std::string& text)
	{
		static std::map<std::string, std::string> s_made;
		std::string& archive = s_made[text];
		if (archive.empty())
		{
			maker.file("script.lua", text);
			archive = maker.make7z("", "script.lua");
		}
		EXPECT_FALSE(archive.empty());
		return archive;
	}

	/** The start-up scripts: each notes itself; the game logic as gameLogic(extra) makes it. */
	void shipGame(const std::string& extra = "")
	{
		ship("scripts/starLimits.lua", "level1 = 3000\n");
		ship("scripts/gamecenter/iphonelite/leaderboards.lua", "board = 'best'\n");
		ship("scripts/gamecenter/iphonelite/achievements.lua", "trace = { 'achievements' }\n");
		ship("scripts/loadlist.lua", "trace[#trace + 1] = 'loadlist'\n");
		ship("scripts/gamelogic.lua", gameLogic(extra));
	}

	/** Saved settings, as the game saves them. */
	void putSettings(const std::string& text)
	{
		writeFile(appData + "settings.lua", enciphered(CipherKeys::current().persistentKey, text));
	}

	void start()
	{
		GameApp::configure(config, os);
		app.reset(new GameApp(context, &os));
	}

	GameLua& game() { return *app->gameObject(); }

	/** Runs script text in the game table. */
	void run(const std::string& text)
	{
		io::ByteArrayInputStream in(text.data(), int(text.size()));
		game().read(&in);
	}

	/** The notes of "trace" in order, joined by ", ". */
	std::string trace()
	{
		const lua::LuaTable t = game().getTable("trace");
		std::string text;
		for (int i = 1; i <= t.size(); ++i)
			text += (i > 1 ? ", " : "") + std::string(t.getString(i).c_str());
		return text;
	}

	/** Forgets the notes so far. */
	void clearTrace() { run("trace = {}"); }

	void frame(float dt = 1.f / 60) { app->update(dt, context, 3); }
};

} // gametest

#endif
