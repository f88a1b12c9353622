// The demo game played from end to end by the program itself: headless, with a fixed time
// step and scripted touches and keys. The game tells what happens in play in the debug log
// (lines "Clatterbox: ..."), which the tests read; they also read the saved files and compare
// screens at fixed frames with stored images (tests/demo/golden, see its README).
#include <source/GameTestSupport.h>
#include <source/GoldenImage.h>
#include <io/ByteArrayInputStream.h>
#include <lua/LuaTable.h>
#include <sys/wait.h>
#include <regex>
#include <sstream>

namespace
{

const std::string DATA = MOPT_DEMO_DATA; // .../data_iphone
const std::string DATA_PARENT = DATA.substr(0, DATA.rfind('/')); // what --data names
const char* const TIME_STEP = "0.034"; // seconds per frame

// Window pixels (960 by 640) of what the scripts touch.
const char* const TITLE_TAP = "5 down 1 600 200\n6 up 1 600 200\n";
const char* const LEVEL_ONE_TILE = "10 down 1 330 269\n11 up 1 330 269\n";

/** A drag that starts on the marble in the launcher at frame and lets go at (x, y). */
std::string launch(int frame, int x, int y)
{
	std::ostringstream s;
	s << frame << " down 1 240 442\n"
	  << frame + 4 << " move 1 " << (240 + x) / 2 << " " << (442 + y) / 2 << "\n"
	  << frame + 8 << " move 1 " << x << " " << y << "\n"
	  << frame + 12 << " up 1 " << x << " " << y << "\n";
	return s.str();
}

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

	void SetUp() override { ::mkdir(appData.c_str(), 0755); }

	/** Runs the program on a data folder's parent for the frames with the input script. */
	ProgramRun play(const std::string& input, int frames, const std::vector<int>& screenshots = {},
		const std::string& dataParent = DATA_PARENT)
	{
		const std::string scriptFile = scratch.path() + "/input.txt";
		gametest::writeFile(scriptFile, input);
		std::string command = "'" + std::string(MOPT_PROGRAM) + "' --headless --debug-log --dt " + TIME_STEP +
			" --frames " + std::to_string(frames) + " --data '" + dataParent + "' --app-data '" + appData +
			"' --script '" + scriptFile + "'";
		for (int frame : screenshots)
			command += " --screenshot " + std::to_string(frame) + ":'" + shot(frame) + "'";
		const std::string errorFile = scratch.path() + "/stderr.txt";
		const std::string outputFile = scratch.path() + "/stdout.txt";
		const int status = std::system((command + " >'" + outputFile + "' 2>'" + errorFile + "'").c_str());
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

	/** A copy of the demo's data folder whose parent --data can name. */
	std::string copyOfData(const std::string& name)
	{
		const std::string parent = scratch.path() + "/" + name;
		::mkdir(parent.c_str(), 0755);
		EXPECT_EQ(0, std::system(("cp -r '" + DATA + "' '" + parent + "/'").c_str()));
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
	const std::string input = std::string(TITLE_TAP) + LEVEL_ONE_TILE + launch(85, 160, 480) + launch(385, 180, 500);
	const ProgramRun run = play(input, 620, {3, 9, 93, 619});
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
	} screens[] = {{3, "title"}, {9, "menu"}, {93, "aiming"}, {619, "results"}};
	for (const auto& s : screens)
		EXPECT_TRUE(golden::matches("demo-" + std::string(s.name), shrunk(shot(s.frame)))) << s.name;
}

TEST_F(DemoPlayTest, TheSameInputPlaysTheSameWay)
{
	// One shot; once the world has come to rest, the back key pauses the level (which tells the
	// score and every object's pose) and the pause menu's menu button leaves it.
	const std::string input = std::string(TITLE_TAP) + LEVEL_ONE_TILE + launch(85, 160, 480) +
		"300 press KEY_BACK\n301 release KEY_BACK\n310 down 1 570 360\n311 up 1 570 360\n";
	std::string paused[2];
	for (std::string& p : paused)
	{
		std::system(("rm -rf '" + appData + "'/*").c_str());
		const ProgramRun run = play(input, 320);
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
		const ProgramRun run = play(std::string(TITLE_TAP) + LEVEL_ONE_TILE, 16, {}, parent);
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
	const std::string input = std::string(TITLE_TAP) + LEVEL_ONE_TILE + launch(85, 160, 480) + launch(385, 180, 500);
	const ProgramRun run = play(input, 620, {}, parent);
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

TEST_F(DemoPlayTest, TheDuskThemeSheetLoadsWhenItsLevelIsEnteredAndADamagedOneIsNamedThere)
{
	const std::string garbage = "\x13\x37 not a sheet \x01\x02\x03\x04";
	const std::string levelThreeTile = "10 down 1 630 269\n11 up 1 630 269\n";
	const struct
	{
		bool damaged;
		const char* event;
	} cases[] = {{false, "level level3 started"}, {true, "the data file images/dusk.sheet is missing or damaged"}};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.event);
		std::system(("rm -rf '" + appData + "'/*").c_str());
		// The first two levels have stars, so the third is open.
		gametest::writeFile(appData + "/highscores.lua",
			gametest::enciphered(CipherKeys::current().persistentKey,
				"level1 = { score = 30000, stars = 3 }\nlevel2 = { score = 26000, stars = 2 }\n"));
		const std::string parent = copyOfData(std::string("dusk-") + (c.damaged ? "damaged" : "intact"));
		if (c.damaged)
			gametest::writeFile(parent + "/data_iphone/images/dusk.sheet", garbage);
		const ProgramRun run = play(std::string(TITLE_TAP) + levelThreeTile, 16, {}, parent);
		EXPECT_EQ(0, run.status) << run.errors;
		EXPECT_NE(std::string::npos, run.errors.find(c.event)) << run.errors;
		// Start-up does not read the sheet: a damaged one leaves the menu as it was.
		EXPECT_EQ(c.damaged ? 2 : 1, run.count("best of level3: ")) << run.errors;
	}
}
