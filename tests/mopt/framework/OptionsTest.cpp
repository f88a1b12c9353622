/*
 * Command lines are parsed into Options, the paths in them are checked against the file system,
 * and each refusal is compared word for word. Parsing and checking are separate steps: the path
 * tests skip parseOptions and fill the fields of an Options directly. Folders they need are made
 * under MOPT_TEST_TMP, or /tmp when it is unset, and stay there, so a repeated run has to cope
 * with finding them. The mapping of SDL key codes and key names to the application's keys is
 * tested here too.
 */
#include <framework/linux/KeyMap.h>
#include <framework/linux/Options.h>
#include <SDL_keycode.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using framework::App;
using framework::desktop::Options;
using framework::desktop::parseOptions;

namespace
{

// The list holds the options alone, with no program name in front. An empty list is passed as a
// count of zero, for which data() may be null.
bool parse(std::vector<const char*> args, Options& o, std::string& error)
{
	return parseOptions(int(args.size()), args.data(), o, error);
}

} // namespace

TEST(Options, Defaults)
{
	const Options o;
	EXPECT_EQ(o.dataFolder, ".");
	EXPECT_EQ(o.appDataFolder, "");
	EXPECT_EQ(o.windowScale, 1.0f);
	EXPECT_FALSE(o.headless);
	EXPECT_EQ(o.frames, 0);
	EXPECT_EQ(o.timeStep, 0.0);
	EXPECT_FALSE(o.help);
}

TEST(Options, ParsesEveryOption)
{
	Options o;
	std::string error;
	// The folders and the script named here need not exist, since parsing does not look for them.
	// --help among the options does not make parsing fail or drop the others.
	ASSERT_TRUE(
		parse({"--data", "/d", "--app-data", "/a", "--scale", "0.5", "--headless", "--frames", "12", "--dt", "0.02",
				  "--script", "s.txt", "--screenshot", "3:x.png", "--screenshot", "7:y:z.png", "--help"},
			o, error))
		<< error;
	EXPECT_EQ(o.dataFolder, "/d");
	EXPECT_EQ(o.appDataFolder, "/a");
	EXPECT_EQ(o.windowScale, 0.5f);
	EXPECT_TRUE(o.headless);
	EXPECT_EQ(o.frames, 12);
	EXPECT_DOUBLE_EQ(o.timeStep, 0.02);
	EXPECT_EQ(o.script, "s.txt");
	ASSERT_EQ(o.screenshots.size(), 2u);
	EXPECT_EQ(o.screenshots[0], std::make_pair(3, std::string("x.png")));
	// The value is split at its first colon only, so "7:y:z.png" gives frame 7 and a file name
	// that keeps its own colon.
	EXPECT_EQ(o.screenshots[1], std::make_pair(7, std::string("y:z.png")));
	EXPECT_TRUE(o.help);
}

TEST(Options, RefusesBadCommandLines)
{
	// A nan compares false with both limits, so a range test that only asks for "too small" or
	// "too large" would let it through. "5x" shows that the whole value must be a number, and "-1"
	// that a leading dash still makes it the value of --frames.
	const struct
	{
		std::vector<const char*> args;
		const char* error;
	} cases[] = {
		{{"--bogus"}, "Unknown option --bogus"},
		{{"--data"}, "Missing value after --data"},
		{{"--scale", "0"}, "Bad window scale 0 (0.1 to 8)"},
		{{"--scale", "nan"}, "Bad window scale nan (0.1 to 8)"},
		{{"--frames", "-1"}, "Bad frame count -1"},
		{{"--frames", "5x"}, "Bad frame count 5x"},
		{{"--dt", "11"}, "Bad time step 11 (seconds, 0 to 10)"},
		{{"--screenshot", "x.png"}, "Bad screenshot x.png (FRAME:FILE.png)"},
		{{"--screenshot", "3:"}, "Bad screenshot 3: (FRAME:FILE.png)"},
	};
	for (const auto& c : cases)
	{
		Options o;
		std::string error;
		EXPECT_FALSE(parse(c.args, o, error)) << c.error;
		EXPECT_EQ(error, c.error);
	}
	EXPECT_NE(framework::desktop::usage("mopt").find("--headless"), std::string::npos);
	// Every key name of input scripts is listed.
	const std::string help = framework::desktop::usage("mopt");
	// The space in front keeps a name from being found merely as the tail of a longer one.
	for (int k = 1; k < App::KEY_COUNT; ++k)
		EXPECT_NE(help.find(std::string(" ") + App::toString(App::KeyType(k))), std::string::npos) << k;
}

TEST(KeyMap, DesktopKeysAndNames)
{
	// Plus shares its key with the equals sign on US keyboards, so SDLK_EQUALS raises the volume
	// without Shift. F13 stands for the keys without a counterpart, which give KEY_NONE.
	const struct
	{
		int sdl;
		App::KeyType key;
	} cases[] = {
		{SDLK_a, App::KEY_A},
		{SDLK_z, App::KEY_Z},
		{SDLK_0, App::KEY_0},
		{SDLK_9, App::KEY_9},
		{SDLK_F1, App::KEY_F1},
		{SDLK_F12, App::KEY_F12},
		{SDLK_ESCAPE, App::KEY_BACK},
		{SDLK_PLUS, App::KEY_VOLUME_UP},
		{SDLK_KP_PLUS, App::KEY_VOLUME_UP},
		{SDLK_EQUALS, App::KEY_VOLUME_UP},
		{SDLK_MINUS, App::KEY_VOLUME_DOWN},
		{SDLK_KP_MINUS, App::KEY_VOLUME_DOWN},
		{SDLK_LSHIFT, App::KEY_SHIFT},
		{SDLK_LEFT, App::KEY_LEFT},
		{SDLK_MENU, App::KEY_MENU},
		{SDLK_F13, App::KEY_NONE},
	};
	for (const auto& c : cases)
		EXPECT_EQ(framework::desktop::keyFromSdl(c.sdl), c.key) << c.sdl;
	EXPECT_EQ(framework::desktop::keyFromName("VOLUME_DOWN"), App::KEY_VOLUME_DOWN);
	EXPECT_EQ(framework::desktop::keyFromName("KEY_BACK"), App::KEY_BACK);
	EXPECT_EQ(framework::desktop::keyFromName("volume_down"), App::KEY_VOLUME_DOWN);
	EXPECT_EQ(framework::desktop::keyFromName("Key_Back"), App::KEY_BACK);
	// The beginning of a valid name is not enough: VOLUME could be either of two keys.
	EXPECT_EQ(framework::desktop::keyFromName("VOLUME"), App::KEY_NONE);
}

TEST(Options, HeadlessRunsEndAfterTheirDefaultFramesUnlessToldOtherwise)
{
	// An explicit 0 must stay 0, so the default cannot be applied merely because frames is 0. It
	// must not overwrite a --frames given before --headless either.
	const struct
	{
		std::vector<const char*> args;
		int frames;
	} cases[] = {
		{{"--headless"}, Options::DEFAULT_HEADLESS_FRAMES},
		{{"--headless", "--frames", "0"}, 0},
		{{"--frames", "5", "--headless"}, 5},
		{{}, 0},
	};
	for (const auto& c : cases)
	{
		Options o;
		std::string error;
		ASSERT_TRUE(parse(c.args, o, error)) << error;
		EXPECT_EQ(o.frames, c.frames) << c.args.size();
	}
	Options o;
	std::string error;
	ASSERT_TRUE(parse({"--debug-log"}, o, error));
	EXPECT_TRUE(o.debugLog);
	EXPECT_FALSE(Options().debugLog);
}

TEST(Options, PathsMustBeWhatTheOptionsNameAndRefusalsGiveTheSystemsReason)
{
	const char* base = std::getenv("MOPT_TEST_TMP");
	const std::string dir = std::string(base != nullptr ? base : "/tmp") + "/options_paths";
	::mkdir(dir.c_str(), 0700);
	const std::string file = dir + "/file.txt";
	// The temporary stream is closed at the end of this statement, so the file is complete before
	// any check looks at it.
	std::ofstream(file) << "0 quit\n";
	const std::string missing = dir + "/missing";
	const struct
	{
		// The one field a case sets; the others keep their defaults.
		std::string Options::*field;
		std::string value;
		// Empty when the path must be accepted. Folders refuse a file with ENOTDIR, and the script
		// refuses a folder with EISDIR.
		std::string error;
	} cases[] = {
		{&Options::dataFolder, missing, "--data " + missing + ": " + std::strerror(ENOENT)},
		{&Options::dataFolder, file, "--data " + file + ": " + std::strerror(ENOTDIR)},
		{&Options::appDataFolder, missing, "--app-data " + missing + ": " + std::strerror(ENOENT)},
		{&Options::appDataFolder, file, "--app-data " + file + ": " + std::strerror(ENOTDIR)},
		{&Options::script, dir, "--script " + dir + ": " + std::strerror(EISDIR)},
		{&Options::script, missing, "--script " + missing + ": " + std::strerror(ENOENT)},
		{&Options::script, file, ""},
		{&Options::appDataFolder, dir, ""},
	};
	for (const auto& c : cases)
	{
		Options o;
		o.*c.field = c.value;
		std::string error;
		std::vector<std::string> warnings;
		EXPECT_EQ(framework::desktop::checkOptions(o, error, warnings), c.error.empty()) << c.error;
		EXPECT_EQ(error, c.error);
		EXPECT_TRUE(warnings.empty());
	}

	// A screenshot the run never reaches is only worth a warning.
	Options o;
	o.frames = 10;
	// Frames count from 0, so a run of 10 ends with frame 9: a.png is still written, and only
	// b.png is warned about.
	o.screenshots = {{9, "a.png"}, {10, "b.png"}};
	std::string error;
	std::vector<std::string> warnings;
	EXPECT_TRUE(framework::desktop::checkOptions(o, error, warnings));
	EXPECT_EQ(warnings,
		std::vector<std::string>{"--screenshot 10:b.png is not written: the run ends after 10 frames (0 to 9)"});
}

// A --data folder without the data folder in it is told first, naming --data, before the game
// would fail on each of its files in turn.
TEST(Options, TheDataFolderMustHoldTheGamesDataFolder)
{
	const char* base = std::getenv("MOPT_TEST_TMP");
	const std::string dir = std::string(base != nullptr ? base : "/tmp") + "/options_data";
	::mkdir(dir.c_str(), 0700);
	Options o;
	o.dataFolder = dir;
	std::string error;
	::rmdir((dir + "/" + Options::DATA_FOLDER).c_str());
	// The removal just above makes this hold on a repeated run too, because the test leaves the
	// data folder behind when it ends.
	EXPECT_FALSE(framework::desktop::checkDataFolder(o, error));
	EXPECT_EQ(error,
		"no data folder data_iphone in " + dir + " (" + std::strerror(ENOENT) +
			"): give the folder that holds it with --data DIR");
	::mkdir((dir + "/" + Options::DATA_FOLDER).c_str(), 0700);
	// Cleared so that the last check shows that success leaves no message.
	error.clear();
	// An empty folder of the right name is enough; its contents are not looked at.
	EXPECT_TRUE(framework::desktop::checkDataFolder(o, error));
	EXPECT_EQ(error, "");
}
