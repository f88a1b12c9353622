/*
 * Starts the game application against script files written to a test folder and checks what
 * start-up runs, publishes and refuses. Each test ships or damages files, installs services or
 * saves settings, then calls start(), because start-up is where these are read. Results come from
 * the game table, the trace the scripts keep, the recorded analytics events or the message of the
 * exception that ended the start-up. Tests that start several times release the app between
 * successful starts, while a failed start must leave no initialized app behind.
 */
#include "GameAppTestSupport.h"
#include <online/ads/AdService.h>
#include <online/leaderboards/GameService.h>
#include <game/LuaResources.h>
#include <io/FileBundle.h>
#include <lua/LuaException.h>
#include <pf/WebViewOrientationDispatcher.h>
#include <support/ShownFileName.h>
#include <support/TextGroupSetPacker.h>

using gametest::GameAppTest;

TEST_F(GameAppTest, StartUpRunsTheScriptsInOrderAndPublishesTheStartUpValues)
{
	shipGame();
	// Set to another value first, so that the 3 checked below can only come from the start-up.
	gCurrentOrientation = 0;
	start();

	EXPECT_EQ(3, config.orientation);
	EXPECT_TRUE(config.fullscreen);
	EXPECT_EQ(3, gCurrentOrientation);
	EXPECT_EQ(data + "/shaders/", context->shaderFolder);

	// The data scripts, the game logic with "updateValues", then the start-up assets exactly once;
	// no pause notice.
	EXPECT_EQ("achievements, loadlist, gamelogic, updateValues, createStartUpAssets", trace());
	EXPECT_FLOAT_EQ(3000.f, game().getTable("starTable").getNumber("level1"));
	EXPECT_EQ("best", std::string(game().getTable("leaderboards").getString("board").c_str()));
	EXPECT_TRUE(game().isGameLogicLoaded());
	EXPECT_EQ(1, analytics.sessions);

	const struct
	{
		const char* field;
		const char* value;
	} texts[] = {{"imagePath", "images"}, {"fontPath", "fonts"}, {"audioPath", "audio"},
		{"localizationPath", "localization"}, {"levelPath", "levels"}, {"scriptPath", "scripts"},
		{"deviceModel", "iphone4"}};
	for (const auto& t : texts)
		EXPECT_EQ(t.value, std::string(game().getString(t.field).c_str())) << t.field;
	EXPECT_TRUE(game().getBoolean("isLiteVersion"));
	// The type is checked before the value, so that a field never published is not taken for a
	// published false.
	EXPECT_TRUE(game().isBoolean("isHDVersion"));
	EXPECT_FALSE(game().getBoolean("isHDVersion"));
	EXPECT_TRUE(game().isTable("res"));
	// The scripts' particle table is theirs in the game table too, not only a global.
	EXPECT_TRUE(game().isTable("particles"));
	// Published, then cleared: a second start-up needs configure again.
	EXPECT_TRUE(GameApp::startUpTextsCleared());

	// Every key name is false in the three key tables before any frame.
	for (const char* table : {"keyPressed", "keyReleased", "keyHold"})
	{
		const lua::LuaTable keys = game().getTable(table);
		// The count together with the loop below shows that each key has its own entry and that
		// the table holds nothing else.
		EXPECT_EQ(int(framework::App::KEY_COUNT), keys.size()) << table;
		for (int k = 0; k < framework::App::KEY_COUNT; ++k)
		{
			const char* name = framework::App::toString(framework::App::KeyType(k));
			EXPECT_TRUE(keys.isBoolean(name) && !keys.getBoolean(name)) << table << "." << name;
		}
	}
	// The locale of the texts is English whatever the system's.
	EXPECT_EQ("en_EN", std::string(app->scriptResources()->getResources().getLocale().c_str()));
}

TEST_F(GameAppTest, DeviceModelFollowsTheScreensNativeSize)
{
	shipGame();
	// The model depends on width and height in that order: 640x960 is "iphone4", but the same
	// screen on its side, 960x640, is "iphone".
	const struct
	{
		int width, height;
		const char* model;
	} cases[] = {{640, 960, "iphone4"}, {320, 480, "iphone"}, {960, 640, "iphone"}};
	for (const auto& c : cases)
	{
		context = new gametest::FrameContext(c.width, c.height);
		start();
		EXPECT_EQ(c.model, std::string(game().getString("deviceModel").c_str())) << c.width << "x" << c.height;
		app.reset();
	}
}

TEST_F(GameAppTest, MasterVolumeStartsFromTheSavedSettings)
{
	shipGame();
	// Only a saved number sets the volume. Without a file, without the field or with text in it,
	// the volume is 1.
	const struct
	{
		const char* saved;
		float volume;
	} cases[] = {
		{"volume = 0.25\n", 0.25f}, {nullptr, 1.f}, {"volume = 'loud'\n", 1.f}, {"audioEnabled = false\n", 1.f}};
	for (const auto& c : cases)
	{
		::unlink((appData + "settings.lua").c_str());
		// The file of the case before is already deleted, so a null entry really means a start
		// without settings.
		if (c.saved != nullptr)
			putSettings(c.saved);
		start();
		EXPECT_FLOAT_EQ(c.volume, app->scriptResources()->getMasterVolume()) << (c.saved ? c.saved : "no settings");
		app.reset();
	}
}

TEST_F(GameAppTest, TheBundleIndexServesTheFilesAndIsUninstalledAtTheEnd)
{
	// Every script lives in one bundle file; the plain files do not exist.
	const std::string names[] = {"scripts/starLimits.lua", "scripts/gamecenter/iphonelite/leaderboards.lua",
		"scripts/gamecenter/iphonelite/achievements.lua", "scripts/loadlist.lua", "scripts/gamelogic.lua"};
	// Matched by position with the names above. The achievements script creates the trace table,
	// so it has to run before the load list and the game logic, which append to it. The first two
	// scripts leave no entry, which is why five files give a trace that begins with
	// "achievements".
	const std::string texts[] = {"level1 = 1\n", "board = 'b'\n", "trace = { 'achievements' }\n",
		"trace[#trace + 1] = 'loadlist'\n", gameLogic()};
	std::string bundle, index;
	for (int i = 0; i < 5; ++i)
	{
		// Each script is enciphered on its own, so it can be read from its place in the bundle
		// without the others.
		const std::string bytes = gametest::enciphered(CipherKeys::current().dataKey, archiveOf(texts[i]));
		// An index line holds the bundle file, the script's name, its offset and its length in
		// bytes. The offset is the bundle's size before the script is appended, so this line must
		// come before the append; the first script has offset 0.
		index +=
			"scripts.bin," + names[i] + "," + std::to_string(bundle.size()) + "," + std::to_string(bytes.size()) + "\n";
		bundle += bytes;
	}
	gametest::writeFile(data + "/scripts.bin", bundle);
	gametest::writeFile(data + "/bundleIndex.idx", index);
	start();
	EXPECT_EQ("achievements, loadlist, gamelogic, updateValues, createStartUpAssets", trace());
	EXPECT_NE(nullptr, io::FileInputStream::sm_fileBundle);
	app.reset();
	// The bundle is held in a static member, so it would serve later file reads too if the app
	// left it installed.
	EXPECT_EQ(nullptr, io::FileInputStream::sm_fileBundle);

	// A corrupt index is no index: the plain files are read.
	shipGame();
	// The line stops after the offset and has no length, which makes the index unusable.
	gametest::writeFile(data + "/bundleIndex.idx", "scripts.bin,scripts/gamelogic.lua,0\n");
	start();
	EXPECT_EQ("achievements, loadlist, gamelogic, updateValues, createStartUpAssets", trace());
	EXPECT_EQ(nullptr, io::FileInputStream::sm_fileBundle);
}

TEST_F(GameAppTest, AGameLogicThatCannotLoadEndsTheStartUpNamingTheFileAndTheReason)
{
	const std::string file = data + "/scripts/gamelogic.lua";
	// An empty reason marks the case where the text comes from the Lua error. That message is only
	// searched for "no values", while the other two must match to the last character.
	const struct
	{
		const char* what;
		std::function<void()> damage;
		std::string reason;
	} cases[] = {
		{"missing", [&] { ::unlink(file.c_str()); }, "Failed to open " + shownFileName(file)},
		{"not enciphered", [&] { gametest::writeFile(file, "x = 1\n"); },
			file + " cannot be deciphered with the data key"},
		{"failing updateValues",
			[&] { ship("scripts/gamelogic.lua", "function updateValues() _G.error('no values') end\n"); }, ""},
	};
	for (const auto& c : cases)
	{
		// Writes all the scripts again, which repairs the file the previous case deleted or
		// overwrote.
		shipGame();
		c.damage();
		analytics.events.clear();
		std::string message;
		try
		{
			start();
			ADD_FAILURE() << c.what << ": start-up went on";
		}
		catch (const lang::Exception& e)
		{
			message = e.getMessage().format().c_str();
		}
		// The file's full path is part of the message, so a failed start says which script to look
		// at.
		const std::string prefix = "Unable to load the game logic " + file + ": ";
		EXPECT_EQ(prefix, message.substr(0, prefix.size())) << c.what;
		if (!c.reason.empty())
			EXPECT_EQ(prefix + c.reason, message) << c.what;
		else
			EXPECT_NE(std::string::npos, message.find("no values")) << message;
		EXPECT_FALSE(framework::App::initialized()) << c.what;
		// One failed start sends exactly one event, and its text must begin with the event name
		// followed by the reason.
		ASSERT_EQ(1u, analytics.events.size()) << c.what;
		EXPECT_EQ(0u, analytics.events[0].find("Loading gamelogic failed{Reason=")) << analytics.events[0];
	}
}

TEST_F(GameAppTest, StartUpTextsThatCannotBeLoadedEndTheStartUpNamingTheFile)
{
	typedef fixture::TextGroupSetPacker P;
	const std::string file = data + "/TEXTS_BASIC.texts";
	// The start-up assets load the text file, so damage in it shows up during start(). The script
	// is the same for all cases; only the text file is rewritten.
	shipGame("function createStartUpAssets() res.createTextGroupSet('TEXTS_BASIC.texts') end\n");
	// The intact file comes first and shows that the packer writes a loadable file, so the later
	// failures are due to the damage alone. A chunk with a wrong tag counts as missing, which
	// gives the same reason as a file with German texts only. A language that is listed but has no
	// texts gives a different one.
	const struct
	{
		const char* what;
		std::vector<unsigned char> bytes;
		const char* reason; // "" when the start-up goes on
	} cases[] = {
		{"intact", P::file({"en_EN"}, {"HELLO"}, {{"Hello"}}), ""},
		{"a damaged chunk tag",
			fixture::ResourcePacker().chunk("TQXT", P::textBody({"en_EN"}, {"HELLO"}, {{"Hello"}})).container(),
			"language not present in data file"},
		{"no texts for the locale", P::file({"en_EN"}, {"HELLO"}, {}), "language which is not loaded"},
		{"another locale only", P::file({"de_DE"}, {"HELLO"}, {{"Hallo"}}), "language not present in data file"},
	};
	for (const auto& c : cases)
	{
		fixture::ResourcePacker::writeFile(file, c.bytes);
		std::string message;
		try
		{
			start();
		}
		catch (const lang::Exception& e)
		{
			message = e.getMessage().format().c_str();
		}
		if (std::string(c.reason).empty())
		{
			EXPECT_EQ("", message) << c.what;
			EXPECT_STREQ("Hello", app->scriptResources()->getResources().getString("TEXTS_BASIC", "HELLO").c_str());
			app.reset();
			continue;
		}
		// If no exception came, the message is empty and find() returns npos instead of 0, so a
		// start-up that wrongly went on fails here as well.
		EXPECT_EQ(0u, message.find("Unable to load the texts " + file + " (en_EN): ")) << c.what << ": " << message;
		EXPECT_NE(std::string::npos, message.find(c.reason)) << c.what << ": " << message;
		EXPECT_FALSE(framework::App::initialized()) << c.what;
	}
}

TEST_F(GameAppTest, OtherStartUpScriptsMayFailButTheStartUpAssetsMayNot)
{
	// Two kinds of harmless failure at once: a script that is missing and one that does not
	// compile. Both are skipped, and the scripts after them still run.
	shipGame();
	::unlink((data + "/scripts/starLimits.lua").c_str());
	ship("scripts/loadlist.lua", "this is not Lua");
	// Only the output of start() is captured, since the failures are reported there and not
	// thrown.
	testing::internal::CaptureStdout();
	start();
	const std::string reports = testing::internal::GetCapturedStdout();
	EXPECT_NE(
		std::string::npos, reports.find("EXCEPTION: Failed to open " + shownFileName(data + "/scripts/starLimits.lua")))
		<< reports;
	EXPECT_EQ("achievements, gamelogic, updateValues, createStartUpAssets", trace());
	// The star limits never write to the trace, so the missing table is the sign that they did not
	// run.
	EXPECT_FALSE(game().isTable("starTable"));
	app.reset();

	// The two broken scripts are still in place, but the error that reaches the caller is the one
	// from the start-up assets.
	ship("scripts/gamelogic.lua", gameLogic("function createStartUpAssets() _G.error('no assets') end\n"));
	const std::string message = messageOf<lua::LuaException>([&] { start(); });
	EXPECT_NE(std::string::npos, message.find("no assets")) << message;
	EXPECT_FALSE(framework::App::initialized());
}

namespace
{

/** A game service that exists and counts the sign-ins asked of it; it answers nothing. */
class AvailableService : public GameService
{
public:
	int signIns = 0;

	bool isAvailable() override { return true; }
	bool isLocalPlayerAuthenticated() override { return false; }
	lang::String localPlayerID() override { return ""; }
	lang::String localPlayerAlias() override { return ""; }
	// The completion is dropped, so the sign-in stays unanswered and the start-up has to finish
	// without it.
	void authenticateLocalPlayer(Completion) override { ++signIns; }
	void setAuthenticationObserver(std::function<void()>) override {}
	void loadCategories(CategoriesCompletion) override {}
	void loadScores(const lang::String&, int, int, ScoresCompletion) override {}
	void reportScore(const lang::String&, int64_t, Completion) override {}
	void reportAchievement(const lang::String&, double, Completion) override {}
	void loadAchievements(AchievementsCompletion) override {}
	void loadAchievementDescriptions(DescriptionsCompletion) override {}
	bool presentView(View, std::function<void()>) override { return false; }
	void dismissView(View) override {}
	void showAlert(const lang::String&, const lang::String&) override {}
};

// Differs only in its availability and inherits the counter, so a sign-in asked of it by mistake
// would be counted.
class MissingService : public AvailableService
{
public:
	bool isAvailable() override { return false; }
};

/** An advertising service that exists (or not) but has no banners to give. */
class SupportedAds : public AdService
{
public:
	bool supported = true;
	bool isSupported() override { return supported; }
	lang::String systemVersion() override { return "4.3"; }
	AdBannerView* createBanner(BannerSize, const BannerEvents&) override { return nullptr; }
};

} // namespace

TEST_F(GameAppTest, TheOnlineServicesJoinTheStartUpAndTheScriptsLearnWhetherTheyExist)
{
	shipGame();
	AvailableService service;
	MissingService missing;
	SupportedAds ads;
	SupportedAds noAds;
	noAds.supported = false;
	// Both services are missing in the first case and present in the second. They are installed
	// before start(), which publishes whether they exist.
	const struct
	{
		GameService* gameService;
		AdService* adService;
		bool gameCenter, iAds;
	} cases[] = {{&missing, &noAds, false, false}, {&service, &ads, true, true}};
	for (const auto& c : cases)
	{
		GameService::setCurrent(c.gameService);
		AdService::setCurrent(c.adService);
		start();
		// A field that is absent or not a boolean counts as false, so an unsupported service may
		// leave it unset.
		EXPECT_EQ(c.gameCenter, game().isBoolean("gameCenterSupported") && game().getBoolean("gameCenterSupported"));
		EXPECT_EQ(c.iAds, game().isBoolean("iAdsSupported") && game().getBoolean("iAdsSupported"));
		app.reset();
	}
	// The start-up's sign-in, only where the service exists.
	EXPECT_EQ(1, service.signIns);
	EXPECT_EQ(0, missing.signIns);
	// The services are locals of this test, so the global pointers to them are cleared before they
	// go out of scope.
	GameService::setCurrent(nullptr);
	AdService::setCurrent(nullptr);
}
