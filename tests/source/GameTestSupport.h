#ifndef TESTS_SOURCE_GAMETESTSUPPORT_H
#define TESTS_SOURCE_GAMETESTSUPPORT_H

#include "ByteArrays.h"
#include <world/GameWorld.h>
#include <online/analytics/AnalyticsClient.h>
#include <files/CipherKeys.h>
#include <script/GameAppState.h>
#include <online/analytics/GameFlurry.h>
#include <script/GameLua.h>
#include <files/encrypt.h>
#include <framework/App.h>
#include <framework/OSInterface.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <lua/LuaState.h>
#include <lang/HashtableIterator.h>
#include <mopt-core/io/ArchiveFixtures.h>
#include <support/ScratchFolder.h>
#include <support/StubContext.h>
#include <tools/SevenZipWriter.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>
#include <memory>
#include <string>
#include <vector>

namespace gametest
{

/** A shell that keeps what the game asks of it: lines "sleep allowed 1", "resolution 480x320", ... */
class RecordingOS : public framework::OSInterface
{
public:
	std::vector<std::string> log;
	bool fullscreen = true;
	bool mouseCaptured = false;

	void loadShaders(const lang::String&, bool) override {}
	lang::String getDefaultDataPath() override { return ""; }
	void setResolution(int width, int height) override
	{
		log.push_back("resolution " + std::to_string(width) + "x" + std::to_string(height));
	}
	void setOrientation(gr::Context::OrientationType) override {}
	void allowSleep(bool allow) override { log.push_back("sleep allowed " + std::to_string(allow)); }
	bool isSilentProfile() override { return false; }
	void startUpdate() override {}
	void stopUpdate() override {}
	void setFullscreen(bool on) override { log.push_back("fullscreen " + std::to_string(on)); }
	bool isFullscreen() const override { return fullscreen; }
	bool captureMouse(bool capture) override
	{
		log.push_back("capture mouse " + std::to_string(capture));
		return true;
	}
	bool isMouseCaptured() const override { return mouseCaptured; }
	void setCursor(const lang::String&) override {}
};

/**
 * An application object that runs no frames; its data folder is the test's own. It keeps the
 * zoom and audio state that the game object is made with, and its touches are the test's.
 */
class QuietApp : public framework::App
{
public:
	GameAppState state;

	explicit QuietApp(framework::OSInterface* os = nullptr) : framework::App(os) {}
	void update(float, gr::Context*, int) override {}
	void touch(int id, int x, int y) { touchBegan(framework::TouchEvent(uint32_t(id), x, y)); }
};

/** Keeps every event as "name{key=value,...}" (parameters in table order). */
class RecordingAnalytics : public AnalyticsClient
{
public:
	std::vector<std::string> events;

	void logEvent(const lang::String& name, const Parameters& parameters) override
	{
		std::string text = std::string(name.c_str()) + "{";
		for (lang::HashtableIterator<lang::String, lang::String> it(parameters); it.valid(); it.next())
			text += std::string(it.key().c_str()) + "=" + it.value().c_str() + ";";
		events.push_back(text + "}");
	}
};

/** A fresh folder under MOPT_TEST_TMP, removed with its content afterwards. */
class ScratchFolder : public fixture::ScratchFolder
{
public:
	ScratchFolder() : fixture::ScratchFolder("game") {}
};

inline std::string readFile(const std::string& path)
{
	std::string bytes;
	FILE* f = std::fopen(path.c_str(), "rb");
	if (!f)
		return "<missing>";
	char buf[4096];
	size_t n;
	while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
		bytes.append(buf, n);
	std::fclose(f);
	return bytes;
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
	FILE* f = std::fopen(path.c_str(), "wb");
	ASSERT_NE(nullptr, f) << path;
	std::fwrite(bytes.data(), 1, bytes.size(), f);
	std::fclose(f);
}

inline std::string enciphered(const lang::Array<unsigned char>& key, const std::string& text)
{
	lang::Array<unsigned char> out;
	EXPECT_TRUE(encrypt(key, bytesOf(text), out));
	return textOf(out);
}

/**
 * A game object on its own script state, with a data folder and an application-data folder in
 * the scratch folder of an archive maker, and a recording analytics client.
 */
class GameTest : public ::testing::Test
{
protected:
	archivetest::ArchiveMaker maker;
	ScratchFolder scratch;
	std::string dataDir, appDataDir;
	RecordingAnalytics analytics;
	StubContext context{640, 960, gr::Context::ORIENTATION_0};
	lua::LuaState lua;
	std::unique_ptr<QuietApp> app;
	lang::Ptr<GameLua> game;

	void SetUp() override
	{
		ASSERT_TRUE(maker.ok());
		ASSERT_FALSE(scratch.path().empty());
		dataDir = scratch.path() + "/data";
		appDataDir = scratch.path() + "/appdata/";
		::mkdir(dataDir.c_str(), 0700);
		::mkdir(appDataDir.c_str(), 0700);
		io::AppDataInputStream::setRootPath(appDataDir.c_str());
		io::AppDataOutputStream::setRootPath(appDataDir.c_str());
		GameFlurry::setClient(&analytics);
		app.reset(new QuietApp);
		app->setDataPath(dataDir.c_str());
	}

	void TearDown() override
	{
		game = nullptr;
		app.reset();
		GameFlurry::setClient(nullptr);
		io::AppDataInputStream::setRootPath("");
		io::AppDataOutputStream::setRootPath("");
	}

	void makeGame() { game = new GameLua(app.get(), app->state, nullptr, &lua, &context); }

	/** A new game object with the tables a loaded level gives its scripts: blocks, objects, dead blocks, score. */
	void makeGameWithLevelTables()
	{
		makeGame();
		game->setTable("blockTable", game->blockTable());
		run("objects.world = {} objects.joints = {} deadBlocks = {} scoreTable = {blocks = {score = 0}}\n");
	}

	/** Ships a script as the game's tools do: a 7z archive of the text, enciphered with the data key. */
	void ship(const std::string& name, const std::string& text)
	{
		writeFile(dataDir + name, enciphered(CipherKeys::current().dataKey, archiveOf(text)));
	}

	/** The text as entry 0 of a 7z archive, written by the script packer's own archive writer. */
	std::string archiveOf(const std::string& text)
	{
		return tools::sevenZipArchive({tools::ArchiveEntry{"script.lua", text}});
	}

	/** Runs script text in the game table. */
	void run(const std::string& text)
	{
		io::ByteArrayInputStream in(text.data(), int(text.size()));
		game->read(&in);
	}

	/** The message of the error that one frame of one fixed step raises; "" when it runs. */
	std::string frameError()
	{
		try
		{
			game->update(GameWorld::FIXED_STEP);
		}
		catch (const lang::Throwable& e)
		{
			return e.getMessage().format().c_str();
		}
		return "";
	}

	/** The message of the error the script raises; "" when it runs. */
	std::string errorOf(const std::string& script)
	{
		try
		{
			run(script);
		}
		catch (const lang::Throwable& e)
		{
			return e.getMessage().format().c_str();
		}
		return "";
	}

	std::string appData(const std::string& name) { return readFile(appDataDir + name); }
	void putAppData(const std::string& name, const std::string& bytes) { writeFile(appDataDir + name, bytes); }
};

} // gametest

#endif
