// The demo game played from end to end by the program itself: headless, with a fixed time
// step and scripted touches and keys. The game tells what happens in play in the debug log
// (lines "Clatterbox: ..."), which the tests read; they also read the saved files and compare
// screens at fixed frames with stored images (tests/demo/golden, see its README).
#include "ShippedScripts.h"
#include <source/GameTestSupport.h>
#include <source/GoldenImage.h>
#include <support/ShellQuoted.h>
#include <io/ByteArrayInputStream.h>
#include <lua/LuaTable.h>
#include <sys/wait.h>
#include <algorithm>
#include <regex>
#include <sstream>

namespace
{

const std::string DATA = MOPT_DEMO_DATA; // .../data_iphone
const std::string DATA_PARENT = DATA.substr(0, DATA.rfind('/')); // what --data names
const char* const TIME_STEP = "0.034"; // seconds per frame

// Window pixels (960 by 640) of what the scripts touch.
const char* const TITLE_TAP = "5 down 1 600 200\n6 up 1 600 200\n";

/** The keys of the levels that the menu offers, in its order (from the shipped level list). */
const std::vector<std::string>& levelKeys()
{
	static const std::vector<std::string> keys = demotest::levelKeys(DATA);
	return keys;
}

/** A tap at frames 10 and 11 on the menu's tile of the level (its key), laid out as the menu lays out count tiles. */
std::string levelTile(const std::string& key, const std::vector<std::string>& keys = levelKeys())
{
	const int count = int(keys.size());
	const int index = int(std::find(keys.begin(), keys.end(), key) - keys.begin()) + 1;
	EXPECT_LE(index, count) << key << " is not in the level list";
	// A row of tiles 150 pixels apart, centred, 42% down the screen.
	const int x = int(480 + (index - (count + 1) / 2.0) * 150), y = 269;
	std::ostringstream s;
	s << "10 down 1 " << x << " " << y << "\n11 up 1 " << x << " " << y << "\n";
	return s.str();
}

/** A drag that starts at (fromX, fromY) at frame and lets go at (toX, toY) twelve frames later. */
std::string drag(int frame, int fromX, int fromY, int toX, int toY)
{
	std::ostringstream s;
	s << frame << " down 1 " << fromX << " " << fromY << "\n"
	  << frame + 4 << " move 1 " << (fromX + toX) / 2 << " " << (fromY + toY) / 2 << "\n"
	  << frame + 8 << " move 1 " << toX << " " << toY << "\n"
	  << frame + 12 << " up 1 " << toX << " " << toY << "\n";
	return s.str();
}

/** A drag that starts on the marble in the launcher of the first level at frame and lets go at (x, y). */
std::string launch(int frame, int x, int y) { return drag(frame, 220, 442, x, y); }

/** A run of the program: its exit status, what the game told of its play, stderr and stdout whole. */
struct ProgramRun
{
	int status = -1;
	std::vector<std::string> events;
	std::string errors;
	std::string output;

	/** The first event that starts with the text ("" when none does). */
	std::string event(const std::string& start) const
	{
		for (const std::string& e : events)
			if (e.compare(0, start.size(), start) == 0)
				return e;
		return "";
	}

	int count(const std::string& start) const
	{
		int n = 0;
		for (const std::string& e : events)
			n += e.compare(0, start.size(), start) == 0 ? 1 : 0;
		return n;
	}
};

class DemoPlayTest : public ::testing::Test
{
protected:
	gametest::ScratchFolder scratch;
	std::string appData = scratch.path() + "/appdata";
	std::string environment; // variables the program runs with, such as "ALSOFT_DRIVERS=..."

	void SetUp() override { ::mkdir(appData.c_str(), 0755); }

	/** Runs the program on a data folder's parent for the frames with the input script. */
	ProgramRun play(const std::string& input, int frames, const std::vector<int>& screenshots = {},
		const std::string& dataParent = DATA_PARENT)
	{
		const std::string scriptFile = scratch.path() + "/input.txt";
		gametest::writeFile(scriptFile, input);
		using fixture::shellQuoted;
		std::string command = environment + " " + shellQuoted(MOPT_PROGRAM) + " --headless --debug-log --dt " +
			TIME_STEP + " --frames " + std::to_string(frames) + " --data " + shellQuoted(dataParent) + " --app-data " +
			shellQuoted(appData) + " --script " + shellQuoted(scriptFile);
		for (int frame : screenshots)
			command += " --screenshot " + shellQuoted(std::to_string(frame) + ":" + shot(frame));
		const std::string errorFile = scratch.path() + "/stderr.txt";
		const std::string outputFile = scratch.path() + "/stdout.txt";
		const int status =
			std::system((command + " >" + shellQuoted(outputFile) + " 2>" + shellQuoted(errorFile)).c_str());
		ProgramRun run;
		run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		run.errors = gametest::readFile(errorFile);
		run.output = gametest::readFile(outputFile);
		std::istringstream lines(run.errors);
		const std::string prefix = "Clatterbox: ";
		for (std::string line; std::getline(lines, line);)
			if (line.compare(0, prefix.size(), prefix) == 0)
				run.events.push_back(line.substr(prefix.size()));
		return run;
	}

	std::string shot(int frame) const { return scratch.path() + "/frame-" + std::to_string(frame) + ".png"; }

	/** A save file of the game as a table (empty when it does not decipher or run). */
	lua::LuaTable saved(lua::LuaState& lua, const std::string& name)
	{
		lua::LuaTable table(&lua);
		lang::Array<unsigned char> plain;
		if (decrypt(CipherKeys::current().persistentKey, bytesOf(gametest::readFile(appData + "/" + name)), plain))
		{
			io::ByteArrayInputStream in(plain.begin(), plain.size());
			table.read(&in);
		}
		return table;
	}

	/** Saved best scores that give every level before the one of the key a star, so that it is open. */
	void openLevel(const std::string& key)
	{
		std::string highscores;
		for (const std::string& k : levelKeys())
		{
			if (k == key)
				break;
			highscores += k + " = { score = 1, stars = 1 }\n";
		}
		gametest::writeFile(
			appData + "/highscores.lua", gametest::enciphered(CipherKeys::current().persistentKey, highscores));
	}

	/** A copy of the demo's data folder whose parent --data can name. */
	std::string copyOfData(const std::string& name)
	{
		const std::string parent = scratch.path() + "/" + name;
		::mkdir(parent.c_str(), 0755);
		EXPECT_EQ(
			0, std::system(("cp -r " + fixture::shellQuoted(DATA) + " " + fixture::shellQuoted(parent + "/")).c_str()));
		return parent;
	}
};

/** A screenshot shrunk four times each way (averaged): small to store, and calm about edges. */
golden::Frame shrunk(const std::string& png)
{
	golden::Frame full, small;
	if (!golden::readPng(png, &full))
		return small;
	const int f = 4;
	small.width = full.width / f;
	small.height = full.height / f;
	small.pixels.resize(size_t(small.width) * size_t(small.height));
	for (int y = 0; y < small.height; ++y)
		for (int x = 0; x < small.width; ++x)
		{
			uint32_t sum[3] = {0, 0, 0};
			for (int dy = 0; dy < f; ++dy)
				for (int dx = 0; dx < f; ++dx)
				{
					const uint32_t p = full.pixels[size_t(y * f + dy) * size_t(full.width) + size_t(x * f + dx)];
					sum[0] += (p >> 16) & 0xFF;
					sum[1] += (p >> 8) & 0xFF;
					sum[2] += p & 0xFF;
				}
			small.pixels[size_t(y) * size_t(small.width) + size_t(x)] =
				0xFF000000u | (sum[0] / 16) << 16 | (sum[1] / 16) << 8 | sum[2] / 16;
		}
	return small;
}

long long numberIn(const std::string& text, const std::string& pattern)
{
	std::smatch m;
	if (!std::regex_search(text, m, std::regex(pattern)))
		return -1;
	return std::stoll(m[1].str());
}

} // namespace

TEST_F(DemoPlayTest, TheFirstLevelIsPlayedFromTheTitleToItsEndAndItsBestScoreIsKept)
{
	// A flat shot into the wooden frame, then a steep one onto the stone block behind it.
	const std::string input =
		std::string(TITLE_TAP) + levelTile("level1") + launch(116, 158, 460) + launch(419, 172, 485);
	const ProgramRun run = play(input, 720, {3, 9, 124, 719});
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_NE("", run.event("level level1 started"));
	EXPECT_NE("", run.event("marble 1 (marble_red) launched at "));
	EXPECT_GE(run.count("grumbler "), 1);
	EXPECT_GE(run.count("roof broke") + run.count("pane broke") + run.count("post_right broke"), 1);
	const std::string end = run.event("level level1 cleared with ");
	ASSERT_NE("", end) << run.errors;
	const long long score = numberIn(end, "with ([0-9]+) points");
	const long long stars = numberIn(end, "and ([0-9]+) stars");
	EXPECT_GT(score, 0);
	EXPECT_GE(stars, 1);

	// The best score is saved, and a second start reads it.
	lua::LuaState lua;
	lua::LuaTable highscores = saved(lua, "highscores.lua");
	ASSERT_TRUE(highscores.isTable("level1")) << gametest::readFile(appData + "/highscores.lua").size();
	EXPECT_EQ(score, (long long)highscores.getTable("level1").getNumber("score"));
	EXPECT_EQ(stars, (long long)highscores.getTable("level1").getNumber("stars"));
	const ProgramRun again = play(TITLE_TAP, 12);
	EXPECT_EQ(0, again.status);
	EXPECT_EQ("best of level1: " + std::to_string(score) + " points, " + std::to_string(stars) + " stars",
		again.event("best of level1: "));

	// The title, the menu, the aim with the marble's path, and the results.
	const struct
	{
		int frame;
		const char* name;
	} screens[] = {{3, "title"}, {9, "menu"}, {124, "aiming"}, {719, "results"}};
	for (const auto& s : screens)
		EXPECT_TRUE(golden::matches("demo-" + std::string(s.name), shrunk(shot(s.frame)))) << s.name;
}

TEST_F(DemoPlayTest, TheSameInputPlaysTheSameWay)
{
	// One shot; once the world has come to rest, the back key pauses the level (which tells the
	// score and every object's pose) and the pause menu's menu button leaves it.
	const std::string input = std::string(TITLE_TAP) + levelTile("level1") + launch(116, 158, 460) +
		"400 press KEY_BACK\n401 release KEY_BACK\n410 down 1 630 360\n411 up 1 630 360\n";
	std::string paused[2];
	for (std::string& p : paused)
	{
		std::system(("rm -rf " + fixture::shellQuoted(appData) + "/*").c_str());
		const ProgramRun run = play(input, 420);
		ASSERT_EQ(0, run.status) << run.errors;
		p = run.event("paused with ");
		EXPECT_EQ(2, run.count("best of level1: ")) << "the menu, the level, the menu again";
	}
	EXPECT_GT(numberIn(paused[0], "with ([0-9]+) points"), 0) << paused[0];
	EXPECT_NE(std::string::npos, paused[0].find("grumbler_3 ")) << paused[0];
	EXPECT_EQ(paused[0], paused[1]);
}

TEST_F(DemoPlayTest, AMissingOrDamagedFileIsNamedAndTheGameGoesBackToTheMenuOrEnds)
{
	const std::string garbage = "\x13\x37 not what the game ships \x01\x02\x03\x04\x05\x06\x07\x08\x09\x0a";
	// How a file is damaged: garbage in its place, removed, or the first chunk's tag spoilt.
	enum Damage
	{
		GARBAGE,
		REMOVED,
		CHUNK_TAG,
	};
	const struct
	{
		const char* file;
		Damage damage;
		int status;
		std::string message;
	} cases[] = {
		// A level: the menu stays (it is entered again after the tap on level 1).
		{"levels/level1.lua", GARBAGE, 0, "the level file levels/level1.lua is damaged"},
		{"levels/level1.lua", REMOVED, 0, "the level file levels/level1.lua is missing"},
		{"scripts/materials.lua", GARBAGE, 0, "the data file scripts/materials.lua is missing or damaged"},
		// What start-up loads: the program ends with the file's name and a failure.
		{"images/blocks.sheet", GARBAGE, 1, "images/blocks.sheet: "},
		{"images/blocks.sheet", CHUNK_TAG, 1, "Malformed MOPT file: "},
		{"images/critters.compo", CHUNK_TAG, 1, "Malformed MOPT file: "},
		{"images/blocks.png", GARBAGE, 1, "/images/blocks.png"},
		{"audio/hit_wood.wav", GARBAGE, 1, "audio/hit_wood.wav: "},
		{"audio/music_loop.mp3", REMOVED, 1, "Failed to open "},
		{"fonts/small.font", GARBAGE, 1, "fonts/small.font: "},
		{"localization/TEXTS_BASIC.texts", CHUNK_TAG, 1, "Unable to load the texts "},
		{"scripts/clatterbox/play.lua", GARBAGE, 1,
			"the game script scripts/clatterbox/play.lua is missing or damaged"},
	};
	for (const auto& c : cases)
	{
		const std::string parent = copyOfData(std::string("data-") + std::to_string(&c - cases));
		const std::string path = parent + "/data_iphone/" + c.file;
		if (c.damage == REMOVED)
			::unlink(path.c_str());
		else if (c.damage == GARBAGE)
			gametest::writeFile(path, garbage);
		else
			gametest::writeFile(path, gametest::readFile(path).replace(8, 4, "\x13\x37XY"));
		const ProgramRun run = play(std::string(TITLE_TAP) + levelTile("level1"), 16, {}, parent);
		EXPECT_EQ(c.status, run.status) << c.file << ": " << run.errors;
		EXPECT_NE(std::string::npos, run.errors.find(c.message)) << c.file << ": " << run.errors;
		EXPECT_NE(std::string::npos, run.errors.find(c.file)) << c.file << ": " << run.errors;
		if (c.status == 0)
		{
			EXPECT_EQ(2, run.count("best of level1: ")) << c.file << ": back in the menu";
		}
	}
}

TEST_F(DemoPlayTest, ADamagedLeaderboardsFileIsNamedAndTheGameIsPlayedWithoutIt)
{
	const std::string parent = copyOfData("boards");
	const std::string file = "scripts/gamecenter/iphonelite/leaderboards.lua";
	// Spoilt inside: it still deciphers, but the archive in it fails its check.
	const std::string path = parent + "/data_iphone/" + file;
	gametest::writeFile(path, gametest::readFile(path).replace(40, 8, "XXXXXXXX"));
	// The level is played to its end, where the results go to the game service.
	const std::string input = std::string(TITLE_TAP) + levelTile("level1") + launch(116, 158, 460) + launch(419, 172, 485);
	const ProgramRun run = play(input, 720, {}, parent);
	EXPECT_EQ(0, run.status) << run.errors;
	EXPECT_NE("", run.event("level level1 cleared with ")) << run.errors;
	EXPECT_NE(std::string::npos, run.output.find("EXCEPTION: " + path + ": ")) << run.output;
}

TEST_F(DemoPlayTest, DamagedSaveFilesAreReplacedByReadableOnes)
{
	gametest::writeFile(appData + "/highscores.lua", "level1 = { score = ");
	gametest::writeFile(appData + "/settings.lua", std::string("\x00\xff\x10 settings", 12));
	// The menu's sound switch: the settings are saved at once.
	const ProgramRun run = play(std::string(TITLE_TAP) + "10 down 1 910 50\n11 up 1 910 50\n", 14);
	EXPECT_EQ(0, run.status) << run.errors;
	EXPECT_EQ("best of level1: 0 points, 0 stars", run.event("best of level1: "));
	lua::LuaState lua;
	lua::LuaTable settings = saved(lua, "settings.lua");
	ASSERT_TRUE(settings.isBoolean("audioEnabled"));
	EXPECT_FALSE(settings.getBoolean("audioEnabled"));
	EXPECT_FLOAT_EQ(1.f, settings.getNumber("volume"));
}

TEST_F(DemoPlayTest, TheResultsShowTheOldBestUntilTheCountEndsAndEachAchievementOfOneShotInTurn)
{
	// An old best of 1 point; one shot clears the first level at three stars: a new best, and
	// two achievements of the game service (signed in at the start) at once.
	gametest::writeFile(appData + "/highscores.lua",
		gametest::enciphered(CipherKeys::current().persistentKey, "level1 = { score = 1, stars = 1 }\n"));
	const std::string input = std::string(TITLE_TAP) + levelTile("level1") +
		"116 down 1 220 442\n120 move 1 190 453\n124 move 1 160 464\n128 up 1 160 464\n";
	const ProgramRun run = play(input, 400);
	ASSERT_EQ(0, run.status) << run.errors;
	const std::string end = run.event("level level1 cleared with ");
	ASSERT_NE("", end) << ::testing::PrintToString(run.events);
	ASSERT_EQ(3, numberIn(end, "and ([0-9]+) stars")) << end;
	const std::string score = std::to_string(numberIn(end, "with ([0-9]+) points"));

	// Which events came, in their order.
	const auto at = [&run](const std::string& text) {
		return std::find(run.events.begin(), run.events.end(), text) - run.events.begin();
	};
	const std::ptrdiff_t none = std::ptrdiff_t(run.events.size());
	EXPECT_LT(at("results show the best 1"), at("results show a new best " + score))
		<< ::testing::PrintToString(run.events);
	EXPECT_LT(at("results show a new best " + score), none) << ::testing::PrintToString(run.events);
	EXPECT_LT(at("notice ACHIEVEMENT_FIRST_CLEAR"), at("notice ACHIEVEMENT_THREE_STARS"))
		<< ::testing::PrintToString(run.events);
	EXPECT_LT(at("notice ACHIEVEMENT_THREE_STARS"), none) << ::testing::PrintToString(run.events);
}

TEST_F(DemoPlayTest, ATapThatCannotDoWhatItOffersSaysWhy)
{
	// A locked level's tile; without a sound device (OpenAL finds no driver) the loudspeaker
	// buttons of the menu and of the pause menu, whose setting stays as it was.
	const std::string noDevice = "ALSOFT_DRIVERS=no-such-driver ALSOFT_LOGLEVEL=0";
	const struct
	{
		std::string environment;
		std::string input;
		int frames;
		std::string notice;
	} cases[] = {
		{"", std::string(TITLE_TAP) + levelTile("level2"), 16, "notice To open it, win a star on level 1"},
		{noDevice, std::string(TITLE_TAP) + "10 down 1 910 50\n11 up 1 910 50\n", 14, "notice NO_SOUND_DEVICE"},
		{noDevice,
			std::string(TITLE_TAP) + levelTile("level1") +
				"100 press KEY_BACK\n101 release KEY_BACK\n110 down 1 780 360\n111 up 1 780 360\n",
			114, "notice NO_SOUND_DEVICE"},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.notice + (c.environment.empty() ? "" : " (no sound device)"));
		std::system(("rm -rf " + fixture::shellQuoted(appData) + "/*").c_str());
		environment = c.environment;
		const ProgramRun run = play(c.input, c.frames);
		ASSERT_EQ(0, run.status) << run.errors;
		EXPECT_EQ(1, run.count(c.notice)) << ::testing::PrintToString(run.events);
		EXPECT_EQ(c.environment.empty() ? 0 : 1, run.count("no sound device")) << ::testing::PrintToString(run.events);
		EXPECT_EQ("", run.event("level level2 started"));
		lua::LuaState lua;
		lua::LuaTable settings = saved(lua, "settings.lua");
		EXPECT_FALSE(settings.isBoolean("audioEnabled") && !settings.getBoolean("audioEnabled"));
	}
}

TEST_F(DemoPlayTest, PausesAndResumesWhileIdleOnTheSecondLevelKnockOutNoGrumbler)
{
	// Pauses of 1 to 40 frames, 2 to 31 frames apart, at every point of the lift's travel and
	// in the level's intro, resumed in turn with the back key and the pause menu's button.
	openLevel("level2");
	std::ostringstream input;
	input << TITLE_TAP << levelTile("level2");
	int pauses = 0;
	for (int frame = 14; frame < 1100; ++pauses)
	{
		const int length = 1 + (pauses * 7) % 40;
		input << frame << " press KEY_BACK\n" << frame + 1 << " release KEY_BACK\n";
		const int resume = frame + 2 + length;
		if (pauses % 2 == 0)
			input << resume << " press KEY_BACK\n" << resume + 1 << " release KEY_BACK\n";
		else
			input << resume << " down 1 330 360\n" << resume + 1 << " up 1 330 360\n";
		frame = resume + 2 + (pauses * 13) % 30;
	}
	const ProgramRun run = play(input.str(), 1200);
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_EQ(0, run.count("grumbler ")) << ::testing::PrintToString(run.events);
	// Each pause tells its score; the program's end pauses once more.
	EXPECT_EQ(pauses + 1, run.count("paused with 0 points")) << ::testing::PrintToString(run.events);
}

TEST_F(DemoPlayTest, TheDuskThemeSheetLoadsWhenItsLevelIsEnteredAndADamagedOneIsNamedThere)
{
	const std::string garbage = "\x13\x37 not a sheet \x01\x02\x03\x04";
	const struct
	{
		bool damaged;
		const char* event;
	} cases[] = {{false, "level level3 started"}, {true, "the data file images/dusk.sheet is missing or damaged"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.event);
		std::system(("rm -rf " + fixture::shellQuoted(appData) + "/*").c_str());
		// The first two levels have stars, so the third is open.
		gametest::writeFile(appData + "/highscores.lua",
			gametest::enciphered(CipherKeys::current().persistentKey,
				"level1 = { score = 30000, stars = 3 }\nlevel2 = { score = 26000, stars = 2 }\n"));
		const std::string parent = copyOfData(std::string("dusk-") + (c.damaged ? "damaged" : "intact"));
		if (c.damaged)
			gametest::writeFile(parent + "/data_iphone/images/dusk.sheet", garbage);
		const ProgramRun run = play(std::string(TITLE_TAP) + levelTile("level3"), 16, {}, parent);
		EXPECT_EQ(0, run.status) << run.errors;
		EXPECT_NE(std::string::npos, run.errors.find(c.event)) << run.errors;
		// Start-up does not read the sheet: a damaged one leaves the menu as it was.
		EXPECT_EQ(c.damaged ? 2 : 1, run.count("best of level3: ")) << run.errors;
	}
}

/**
 * A recorded play of a level that clears it: drags on the marble in the launcher, each starting
 * some frames after the marble is ready (the camera has come to rest on the launcher by then),
 * and taps in flight for a marble's trick. The physics is deterministic, so the same input plays
 * the level the same way: a change to a level (or to the game's rules) that makes it unwinnable
 * fails here. The menu opens each level from the saved stars of the levels before it.
 */
struct Recording
{
	const char* key;
	const char* input; // frames from the start of the program; the level starts at frame 11
	int frames;
	int stars; // at least
	const char* achievement; // one the play earns, or nullptr
};

/** A recording by its level's key in the test's messages. */
void PrintTo(const Recording& r, std::ostream* out) { *out << r.key; }

class DemoLevelTest : public DemoPlayTest, public ::testing::WithParamInterface<Recording>
{
};

TEST_P(DemoLevelTest, TheRecordedInputClearsTheLevel)
{
	const Recording& r = GetParam();
	openLevel(r.key);
	const ProgramRun run = play(std::string(TITLE_TAP) + levelTile(r.key) + r.input, r.frames);
	ASSERT_EQ(0, run.status) << run.errors;
	ASSERT_NE("", run.event(std::string("level ") + r.key + " started")) << run.errors;
	const std::string end = run.event(std::string("level ") + r.key + " cleared with ");
	ASSERT_NE("", end) << ::testing::PrintToString(run.events);
	EXPECT_GE(numberIn(end, "and ([0-9]+) stars"), r.stars) << end;
	if (r.achievement)
	{
		EXPECT_NE(std::string::npos, run.errors.find(std::string("unlockAchievement: ") + r.achievement + "\n"))
			<< run.errors;
	}
}

TEST_P(DemoLevelTest, ALevelLeftAloneGivesNoPoints)
{
	// Forty seconds without a shot: nothing the level does by itself (motors, lifts, ropes, a
	// settling structure) knocks out a grumbler or scores.
	const Recording& r = GetParam();
	openLevel(r.key);
	const ProgramRun run = play(std::string(TITLE_TAP) + levelTile(r.key), 1200);
	ASSERT_EQ(0, run.status) << run.errors;
	EXPECT_EQ(0, run.count("grumbler ")) << ::testing::PrintToString(run.events);
	EXPECT_NE("", run.event("paused with 0 points")) << ::testing::PrintToString(run.events);
}

const Recording s_recordings[] = {
	// One shot that knocks out all three grumblers: two marbles left over, three stars.
	{"level1", "116 down 1 220 442\n120 move 1 190 453\n124 move 1 160 464\n128 up 1 160 464\n", 260, 3, nullptr},
	// Red onto the lift and the shelf, blue over the wall, the heavy one low under the ledge.
	{"level2",
		"116 down 1 219 453\n120 move 1 202 477\n124 move 1 186 500\n128 up 1 186 500\n"
		"370 down 1 219 453\n374 move 1 195 470\n378 move 1 172 486\n382 up 1 172 486\n"
		"553 down 1 219 453\n557 move 1 191 460\n561 move 1 163 468\n565 up 1 163 468\n",
		710, 1, nullptr},
	// A red through the keep's windows that tips the big grumbler off, then the blue high over
	// the wall onto the lookout: two marbles, three stars (one shot never clears it), and three
	// glass blocks broken, which earns the glass achievement.
	{"level3",
		"116 down 1 192 453\n120 move 1 164 474\n124 move 1 136 495\n128 up 1 136 495\n"
		"366 down 1 192 453\n370 move 1 169 480\n374 move 1 147 507\n378 up 1 147 507\n",
		720, 3, "demo.clatterbox.glass_breaker"},
};

INSTANTIATE_TEST_SUITE_P(EveryLevel, DemoLevelTest, ::testing::ValuesIn(s_recordings),
	[](const ::testing::TestParamInfo<Recording>& info) { return std::string(info.param.key); });

TEST_F(DemoPlayTest, ALayoutSavedAndAddedAsTheReadmeSaysIsPlayableWithoutStarsAndWarnedOfWithoutStarLimits)
{
	// The first level's layout saved from the pause menu (its save button is the leftmost):
	// every object as it stands, without the marble in the launcher and the ground.
	const ProgramRun saving = play(std::string(TITLE_TAP) + levelTile("level1") +
			"100 press KEY_BACK\n101 release KEY_BACK\n110 down 1 180 360\n111 up 1 180 360\n",
		114);
	ASSERT_EQ(0, saving.status) << saving.errors;
	const std::string layout = gametest::readFile(appData + "/levels/saved_level1.lua");
	{
		lua::LuaState lua;
		lua::LuaTable level(&lua);
		io::ByteArrayInputStream in(layout.data(), int(layout.size()));
		level.read(&in);
		const lua::LuaTable world = level.getTable("world");
		EXPECT_TRUE(world.isTable("grumbler_3"));
		EXPECT_TRUE(world.isTable("launcher"));
		EXPECT_FALSE(world.isTable("marble_1"));
		EXPECT_FALSE(world.isTable("ground"));
		EXPECT_EQ(3, level.getTable("counts").size());
	}

	// Named as a fourth level, listed with "open = true" and without star limits. Its tile is
	// the fourth of four; the first level's tile moves.
	const std::string parent = copyOfData("added");
	const std::string data = parent + "/data_iphone";
	demotest::ship(data + "/levels/level4.lua", layout + "\nfilename = \"level4.lua\"\n");
	demotest::ship(data + "/scripts/loadlist.lua",
		demotest::shippedText(data + "/scripts/loadlist.lua") +
			"\nlevelList[#levelList + 1] = { file = \"level4\", key = \"level4\", open = true }\n");
	std::vector<std::string> keys = demotest::levelKeys(data);
	ASSERT_EQ(4u, keys.size());

	::unlink((appData + "/highscores.lua").c_str());
	const ProgramRun run = play(std::string(TITLE_TAP) + levelTile("level4", keys), 20, {}, parent);
	EXPECT_EQ(0, run.status) << run.errors;
	EXPECT_NE("", run.event("level level4 started")) << run.errors;
	EXPECT_EQ("warning: the level level4 has no three rising star limits in scripts/starLimits.lua (level4 = "
			  "{ one, two, three }): it gives no stars, so the levels after it stay locked",
		run.event("warning: "));
	EXPECT_EQ(1, run.count("warning: ")) << "the shipped levels all have their limits";
}
