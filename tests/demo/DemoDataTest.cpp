// The demo game's data folder as the build made it (demo/ through the tools), loose and packed
// into a bundle by mopt-bundle: every file decodes through the engine's own readers, the files
// that start-up and level loading read are all there, and the game object starts from the
// start-up scripts and draws its title screen.
#include "ShippedScripts.h"
#include <source/GameTestSupport.h>
#include <audio/AudioReader.h>
#include <game/LuaResources.h>
#include <game/Resources.h>
#include <gr/ogles/EGL_Context.h>
#include <io/ByteArrayInputStream.h>
#include <io/FileBundle.h>
#include <io/FileFormat.h>
#include <io/FileInputStream.h>
#include <io/PathName.h>
#include <lua/LuaStackRestore.h>
#include <lua/LuaTable.h>
#include <lua/LuaTableWalk.h>
#include <support/HeadlessGL.h>
#include <support/ShellQuoted.h>
#include <lauxlib.h>
#include <dirent.h>
#include <algorithm>
#include <set>

namespace
{

const std::string LOOSE = MOPT_DEMO_DATA;

void noPresent() {}

/** The names of every file below folder ('/' between sub-folders), sorted. */
void listFiles(const std::string& folder, const std::string& prefix, std::vector<std::string>& names)
{
	DIR* dir = ::opendir((folder + "/" + prefix).c_str());
	ASSERT_TRUE(dir != nullptr) << folder << "/" << prefix;
	std::vector<std::string> entries;
	while (const dirent* e = ::readdir(dir))
		if (std::string(e->d_name) != "." && std::string(e->d_name) != "..")
			entries.push_back(e->d_name);
	::closedir(dir);
	for (const std::string& e : entries)
	{
		struct stat info;
		::stat((folder + "/" + prefix + e).c_str(), &info);
		if (S_ISDIR(info.st_mode))
			listFiles(folder, prefix + e + "/", names);
		else
			names.push_back(prefix + e);
	}
	std::sort(names.begin(), names.end());
}

bool endsWith(const std::string& s, const std::string& end)
{
	return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

/** The data folder loose as built, or packed into a bundle that the file streams read through. */
class DemoDataTest : public ::testing::TestWithParam<bool>
{
protected:
	gametest::ScratchFolder scratch;
	std::string data;
	std::vector<std::string> files;
	io::FileBundle bundle;

	void SetUp() override
	{
		listFiles(LOOSE, "", files);
		ASSERT_FALSE(files.empty());
		data = LOOSE;
		if (!GetParam())
			return;
		data = scratch.path() + "/data_iphone";
		const std::string command = fixture::shellQuoted(MOPT_BUNDLE_TOOL) + " " + fixture::shellQuoted(LOOSE) + " " +
			fixture::shellQuoted(data);
		ASSERT_EQ(0, std::system(command.c_str()));
		bundle.parseIndex((data + "/bundleIndex.idx").c_str(), data.c_str());
		io::FileInputStream::sm_fileBundle = &bundle;
	}

	void TearDown() override { io::FileInputStream::sm_fileBundle = nullptr; }

	std::string at(const std::string& name) const
	{
		return io::PathName(data.c_str(), name.c_str()).toString().c_str();
	}
};

TEST_P(DemoDataTest, TheFilesOfStartUpAndLevelLoadingAreThere)
{
	const char* required[] = {
		"scripts/starLimits.lua",
		"scripts/gamecenter/iphonelite/leaderboards.lua",
		"scripts/gamecenter/iphonelite/achievements.lua",
		"scripts/loadlist.lua",
		"scripts/gamelogic.lua",
		"scripts/materials.lua",
		"scripts/damagefactors.lua",
		"scripts/creatures.lua",
		"scripts/levelgoals.lua",
		"scripts/scoreobjects.lua",
		"scripts/flyers.lua",
		"scripts/blocks_hazard.lua",
		"scripts/blocks_wood.lua",
		"scripts/blocks_stone.lua",
		"scripts/blocks_glass.lua",
		"scripts/blocks_misc.lua",
		"scripts/blocks_static.lua",
		"scripts/blocks_staticfragile.lua",
		"scripts/blocks_decorations.lua",
		"scripts/themes.lua",
		"scripts/groups.lua",
		"scripts/particles.lua",
		"localization/TEXTS_BASIC.texts",
		"audio/wood_rolling.wav",
		"audio/rock_rolling.wav",
		"audio/light_rolling.wav",
		"levels/level1.lua",
	};
	for (const char* name : required)
	{
		EXPECT_TRUE(std::find(files.begin(), files.end(), name) != files.end()) << name;
		EXPECT_NO_THROW(io::FileInputStream(at(name).c_str())) << name;
	}
}

TEST_P(DemoDataTest, EveryFileDecodesThroughTheEngine)
{
	HeadlessGL gl(16, 16);
	lang::Ptr<gr::EGL_Context> context = gr::EGL_createContext(16, 16, gr::Context::ORIENTATION_0, &noPresent);
	lang::Ptr<game::Resources> resources = new game::Resources(context);
	resources->setPath(data.c_str());
	lua::LuaState lua;

	std::set<std::string> resourceFiles;
	std::vector<std::string> later; // composite sets, once every sheet is loaded
	for (const std::string& name : files)
	{
		SCOPED_TRACE(name);
		const std::string base = name.substr(0, name.rfind('.'));
		if (endsWith(name, ".sheet"))
		{
			game::SpriteSheet* sheet = resources->createSpriteSheet(name.c_str(), false);
			EXPECT_TRUE(sheet->getImage() != nullptr);
			EXPECT_GT(sheet->getSprites().size(), 0);
			resourceFiles.insert(base);
		}
		else if (endsWith(name, ".font"))
		{
			game::IFont* font = resources->createBitmapFont(name.c_str(), false);
			EXPECT_GT(font->getMaxAscending(), 0);
			EXPECT_STREQ("Clatterbox: 0123456789!", font->filter("Clatterbox: 0123456789!").c_str());
			resourceFiles.insert(base);
		}
		else if (endsWith(name, ".png"))
		{
			// Each picture belongs to the sheet or font of the same name, which decoded it.
			EXPECT_TRUE(std::find(files.begin(), files.end(), base + ".sheet") != files.end() ||
				std::find(files.begin(), files.end(), base + ".font") != files.end());
		}
		else if (endsWith(name, ".compo"))
		{
			later.push_back(name);
		}
		else if (endsWith(name, ".texts"))
		{
			game::TextGroupSet* set = resources->createTextGroupSet(name.c_str(), false);
			ASSERT_TRUE(set->loadTextGroup("ALL") != nullptr);
			EXPECT_STRNE("TITLE", set->getTextGroup("en_EN")->get("TITLE").c_str());
		}
		else if (endsWith(name, ".wav") || endsWith(name, ".mp3"))
		{
			io::FileInputStream in(at(name).c_str());
			lang::Ptr<audio::AudioReader> reader = new audio::AudioReader(&in, io::guessFileFormat(name.c_str()));
			EXPECT_EQ(44100, reader->sampleRate());
			EXPECT_EQ(1, reader->channels());
			EXPECT_EQ(16, reader->bitsPerSample());
			short samples[256];
			EXPECT_EQ(int(sizeof(samples)), reader->readData(samples, 0, int(sizeof(samples))));
		}
		else if (name == "scripts/gamelogic.lua" || name.compare(0, 19, "scripts/clatterbox/") == 0)
		{
			// The game logic and its modules need the game table to run: here they must compile.
			const std::string text = demotest::shippedText(at(name));
			EXPECT_EQ(0, luaL_loadbuffer(lua.lua(), text.data(), text.size(), name.c_str()))
				<< lua_tostring(lua.lua(), -1);
			lua_pop(lua.lua(), 1);
		}
		else if (endsWith(name, ".lua") && (name.compare(0, 8, "scripts/") == 0 || name.compare(0, 7, "levels/") == 0))
		{
			// Run as the loaders run them: a level alone in a table of its own, a script in a table
			// that reaches the standard library through _G, as the game table does.
			const std::string text = demotest::shippedText(at(name));
			const bool level = name.compare(0, 7, "levels/") == 0;
			lua::LuaTable table(&lua);
			if (!level)
				table.setTable("_G", lua.globals());
			io::ByteArrayInputStream in(text.data(), int(text.size()));
			EXPECT_EQ("<no exception>", messageOf([&] { table.read(&in); }));
			if (level)
			{
				EXPECT_STREQ(name.substr(name.rfind('/') + 1).c_str(), table.getString("filename").c_str());
			}
		}
		else
		{
			ADD_FAILURE() << "a file of no known kind";
		}
	}
	for (const std::string& name : later)
	{
		SCOPED_TRACE(name);
		EXPECT_GT(resources->createCompoSpriteSet(name.c_str(), false)->getCompoSprites().size(), 0);
	}
	EXPECT_FALSE(resourceFiles.empty());
}

/** The game object over the data folder, started as the application object starts it. */
class StartedGame
{
public:
	HeadlessGL gl{960, 640};
	lang::Ptr<gr::EGL_Context> context = gr::EGL_createContext(960, 640, gr::Context::ORIENTATION_0, &noPresent);
	gametest::RecordingAnalytics analytics;
	gametest::QuietApp app;
	lua::LuaState lua;
	lang::Ptr<game::LuaResources> res;
	lang::Ptr<GameLua> game;

	StartedGame(const std::string& data, const std::string& appData)
	{
		GameFlurry::setClient(&analytics);
		io::AppDataInputStream::setRootPath(appData.c_str());
		io::AppDataOutputStream::setRootPath(appData.c_str());
		app.setDataPath(data.c_str());
		res = new game::LuaResources(&lua, context);
		res->getResources().setPath(app.path(""));
		game = new GameLua(&app, app.state, &res->getResources(), &lua, context);

		game->setTable("res", *res);
		const char* paths[][2] = {{"imagePath", "images"}, {"fontPath", "fonts"}, {"audioPath", "audio"},
			{"localizationPath", "localization"}, {"levelPath", "levels"}, {"scriptPath", "scripts"}};
		for (const auto& p : paths)
			game->setString(p[0], p[1]);
		game->loadLuaFile("scripts/starLimits.lua", "starTable", false, false);
		game->loadLuaFile("scripts/gamecenter/iphonelite/leaderboards.lua", "leaderboards", false, false);
		game->loadLuaFile("scripts/gamecenter/iphonelite/achievements.lua", "", false, false);
		game->loadLuaFile("scripts/loadlist.lua", "", false, false);
		game->compile(app.path("scripts/gamelogic.lua"));
		if (!game->isGameLogicLoaded())
			return; // the game logic failed: the test reports it
		game->createAssets();
		res->getResources().loadLocale("TEXTS_BASIC", "en_EN");
		res->getResources().useLocale("en_EN");
	}

	~StartedGame()
	{
		res->getResources().stopAudioOutput();
		game = nullptr;
		res = nullptr;
		GameFlurry::setClient(nullptr);
		io::AppDataInputStream::setRootPath("");
		io::AppDataOutputStream::setRootPath("");
	}
};

TEST_P(DemoDataTest, TheGameStartsFromItsScriptsAndDrawsTheTitle)
{
	StartedGame started(data, scratch.path() + "/");
	GameLua* game = started.game;
	game::Resources& resources = started.res->getResources();
	ASSERT_TRUE(game->isGameLogicLoaded()) << ::testing::PrintToString(started.analytics.events);
	EXPECT_TRUE(game->getTable("starTable").isTable("level1"));
	EXPECT_TRUE(game->getTable("leaderboards").isString("total"));
	EXPECT_TRUE(game->isTable("achievements"));
	EXPECT_TRUE(game->isTable("loadList"));
	EXPECT_TRUE(resources.getAudioOutput() != nullptr);
	EXPECT_TRUE(resources.getAudio("wood_rolling") != nullptr);
	EXPECT_STREQ("Clatterbox", resources.getString("TEXTS_BASIC", "TITLE").c_str());

	// Native code calls these by name (frames, contacts, the game service's answers): a game
	// logic that lacks one fails there, so each must be a function of the game table.
	for (const char* name : {"draw", "update", "gamePaused", "gameResumed", "createStartUpAssets", "updateValues",
			 "removeBlocks", "flyerCollision", "blockCollision", "setAnimationByName", "selectObjectAnimation",
			 "latestVersionNumberReceived", "enableGameCenter", "disableGameCenter", "hideLoadingInitGameCenter",
			 "hideLoadingLeaderboards", "hideLoadingAchievements", "showAchievementPopUp", "setIndicatorPositions"})
	{
		lua::LuaStackRestore restore(&started.lua);
		game->pushMember(name);
		EXPECT_EQ(LUA_TFUNCTION, lua_type(started.lua.lua(), -1)) << name;
	}

	game->update(0.25f);
	{
		gr::Context::RenderScene scene(started.context);
		started.context->clear(0xFF000000u, true, true, false);
		game->draw();
	}
	started.context->present();
	game->activate(false);
	game->activate(true);

	// The sky at the top left (its gradient starts at #5fa8e0), and a picture of many colours.
	const uint32_t sky = started.gl.pixel(2, 2);
	EXPECT_NEAR(0x5f, int((sky >> 16) & 0xff), 8);
	EXPECT_NEAR(0xa8, int((sky >> 8) & 0xff), 8);
	EXPECT_NEAR(0xe0, int(sky & 0xff), 8);
	std::set<uint32_t> colours;
	for (uint32_t p : started.gl.readPixels())
		colours.insert(p);
	EXPECT_GT(colours.size(), 200u);
}

TEST_P(DemoDataTest, TheFirstLevelLoadsWithItsDataFilesAndTheme)
{
	StartedGame started(data, scratch.path() + "/");
	GameLua* game = started.game;
	ASSERT_TRUE(game->isGameLogicLoaded()) << ::testing::PrintToString(started.analytics.events);
	game->loadLevel("levels/level1");

	EXPECT_STREQ("level1.lua", game->getTable("loadedObjects").getString("filename").c_str());
	EXPECT_TRUE(game->getTable("loadedObjects").getTable("world").isTable("grumbler_1"));
	lua::LuaTable blockTable = game->getTable("blockTable");
	for (const char* table : {"materials", "damageFactors", "themes", "groups"})
		EXPECT_GT(blockTable.getTable(table).size(), 0) << table;
	// A definition from every block file that has one, and the ground.
	lua::LuaTable blocks = blockTable.getTable("blocks");
	for (const char* definition : {"Ground", "grumbler_small", "bonus_star", "marble_red", "wood_square", "stone_beam",
			 "glass_wedge", "ledge", "glass_ledge", "cloud_big"})
		EXPECT_TRUE(blocks.isTable(definition)) << definition;
	EXPECT_TRUE(game->getTable("particleTable").getTable("particles").isTable("splinters"));
	EXPECT_STREQ("wood", blocks.getTable("wood_square").getString("material").c_str());

	// Every block named by the level has a definition, and the level's theme sets up.
	lua::LuaTable world = game->getTable("loadedObjects").getTable("world");
	for (const char* name :
		{"post_left", "post_right", "roof", "pane", "block", "grumbler_1", "grumbler_2", "launcher"})
		EXPECT_TRUE(blocks.isTable(world.getTable(name).getString("definition"))) << name;
	EXPECT_EQ("<no exception>", messageOf([&] { game->setTheme(game->getTable("loadedObjects").getString("theme")); }));
}

// An achievement for glass broken in one level must be earnable: some shipped level holds at
// least that many blocks of the glass material ("light").
TEST(DemoAchievements, EveryGlassAchievementAsksForNoMoreGlassThanALevelHolds)
{
	gametest::ScratchFolder scratch;
	StartedGame started(LOOSE, scratch.path() + "/");
	GameLua* game = started.game;
	ASSERT_TRUE(game->isGameLogicLoaded()) << ::testing::PrintToString(started.analytics.events);
	int mostGlass = 0;
	for (const std::string& key : demotest::levelKeys(LOOSE))
	{
		game->loadLevel(("levels/" + key).c_str());
		const lua::LuaTable blocks = game->getTable("blockTable").getTable("blocks");
		int glass = 0;
		lua::walkTable(game->getTable("loadedObjects").getTable("world"), [&](const lua::LuaTableEntry& entry) {
			const lang::String definition = entry.valueTable().getString("definition");
			if (blocks.isTable(definition) && blocks.getTable(definition).getString("material") == "light")
				++glass;
		});
		EXPECT_GT(glass, 0) << key;
		mostGlass = std::max(mostGlass, glass);
	}
	int glassAchievements = 0;
	lua::walkTable(game->getTable("achievements"), [&](const lua::LuaTableEntry& entry) {
		const lua::LuaTable achievement = entry.valueTable();
		if (achievement.getString("rule") != "glass")
			return;
		++glassAchievements;
		EXPECT_LE(achievement.getNumber("count"), mostGlass) << achievement.getString("id").c_str();
	});
	EXPECT_GT(glassAchievements, 0);
}

INSTANTIATE_TEST_SUITE_P(LooseAndBundled, DemoDataTest, ::testing::Values(false, true),
	[](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Bundled" : "Loose"; });

} // namespace
