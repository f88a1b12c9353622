#include "GameAppTestSupport.h"
#include <support/ShellQuoted.h>
#include <support/ShownFileName.h>
#include <filesystem>
#include <fstream>
#include <set>
#include <sys/wait.h>

namespace
{

/** The program mopt and a data folder of the test's own game, run as a new user runs it. */
class ProgramTest : public gametest::GameAppTest
{
protected:
	std::string errors;

	/**
	 * Runs the program with the arguments (each quoted), under env with the environment changes
	 * given (paths in them quoted with shellQuoted); its exit status, its stderr in errors.
	 */
	int runProgram(const std::vector<std::string>& args, const std::string& environment = "")
	{
		const char* program = std::getenv("MOPT_PROGRAM");
		std::string command = fixture::shellQuoted(program != nullptr ? program : "../mopt");
		if (!environment.empty())
			command = "env " + environment + " " + command;
		for (const std::string& a : args)
			command += " " + fixture::shellQuoted(a);
		const std::string errorFile = scratch.path() + "/stderr.txt";
		const int status = std::system((command + " >/dev/null 2>" + fixture::shellQuoted(errorFile)).c_str());
		errors = gametest::readFile(errorFile);
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}

	std::string savedSettings()
	{
		lang::Array<unsigned char> plain;
		if (!decrypt(CipherKeys::current().persistentKey, bytesOf(gametest::readFile(appData + "settings.lua")), plain))
			return "<not readable>";
		return textOf(plain);
	}
};

} // namespace

TEST_F(ProgramTest, RunsTheGameHeadlessForItsFramesAndSavesTheSettings)
{
	shipGame("function update(dt) settings.frames = (settings.frames or 0) + 1 end\n");
	EXPECT_EQ(0, runProgram({"--headless", "--frames", "60", "--data", root, "--app-data", appData}));
	EXPECT_EQ("", errors);
	EXPECT_EQ("frames = 60\n", savedSettings());

	// The engine's debug log goes to stderr when asked for.
	EXPECT_EQ(0, runProgram({"--headless", "--frames", "1", "--debug-log", "--data", root, "--app-data", appData}));
	EXPECT_NE(std::string::npos, errors.find("Can't find bundle, using files directly...\n")) << errors;
}

TEST_F(ProgramTest, RequestExitEndsTheGameAfterItsFrameWithoutSaving)
{
	shipGame("function update(dt) settings.frames = (settings.frames or 0) + 1\n"
			 "  if settings.frames == 3 then requestExit() end end\n");
	EXPECT_EQ(0, runProgram({"--headless", "--frames", "60", "--data", root, "--app-data", appData}));
	EXPECT_EQ("", errors);
	EXPECT_FALSE(std::ifstream(appData + "settings.lua").is_open());

	// What the game saves itself before it asks is kept.
	shipGame("function update(dt) settings.frames = (settings.frames or 0) + 1\n"
			 "  if settings.frames == 3 then saveLuaFile('settings.lua', 'settings', true) requestExit() end end\n");
	EXPECT_EQ(0, runProgram({"--headless", "--frames", "60", "--data", root, "--app-data", appData}));
	EXPECT_EQ("frames = 3\n", savedSettings());
}

TEST_F(ProgramTest, FailuresAtStartUpOrInAFrameEndItWithAMessageAndAFailure)
{
	const std::string logic = data + "/scripts/gamelogic.lua";
	const struct
	{
		const char* what;
		std::string extra;
		int frames;
		int status;
		std::string message;
	} cases[] = {
		{"start-up", "function createStartUpAssets() _G.error('no assets here') end\n", 5, 1, "no assets here"},
		{"frame", "function update(dt) _G.error('broken frame') end\n", 5, 1, "Exception from game: "},
	};
	for (const auto& c : cases)
	{
		shipGame(c.extra);
		EXPECT_EQ(c.status,
			runProgram({"--headless", "--frames", std::to_string(c.frames), "--data", root, "--app-data", appData}))
			<< c.what;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << c.what << ": " << errors;
	}

	::unlink(logic.c_str());
	EXPECT_EQ(1, runProgram({"--headless", "--data", root, "--app-data", appData}));
	EXPECT_NE(std::string::npos,
		errors.find(": Unable to load the game logic " + logic + ": Failed to open " + shownFileName(logic)))
		<< errors;
}

TEST_F(ProgramTest, OptionsNamingWhatIsNotThereAreRefusedWithTheSystemsReason)
{
	shipGame();
	const std::string missing = scratch.path() + "/missing";
	const struct
	{
		std::vector<std::string> args;
		std::string message;
	} cases[] = {
		{{"--headless", "--data", missing}, "--data " + missing + ": " + std::strerror(ENOENT)},
		{{"--headless", "--data", root, "--app-data", missing}, "--app-data " + missing + ": " + std::strerror(ENOENT)},
		{{"--headless", "--data", root, "--script", root}, "--script " + root + ": " + std::strerror(EISDIR)},
		// A folder without the data folder in it is told before the game would try its files.
		{{"--headless", "--data", appData, "--app-data", appData},
			"no data folder data_iphone in " + appData + " (" + std::strerror(ENOENT) +
				"): give the folder that holds it with --data DIR"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(2, runProgram(c.args)) << c.message;
		EXPECT_NE(std::string::npos, errors.find(c.message)) << errors;
		EXPECT_EQ(std::string::npos, errors.find("EXCEPTION")) << errors;
	}
}

// The user's own folders are taken as they are named: ".." or "." inside a folder's name is no
// step up or aside, however the paths of the names inside them are resolved.
TEST_F(ProgramTest, EveryFileTheGameWritesLandsInTheAppDataFolderGiven)
{
	shipGame("function update(dt) settings.frames = 1 end\n");
	const std::string top = scratch.path() + "/runs/";
	const struct
	{
		const char* what;
		std::string made;
		std::string folder;
		std::vector<std::string> args;
		std::string environment;
	} cases[] = {
		{"two dots inside the name", top + "q/ap..x/", top + "q/ap..x/", {"--app-data", top + "q/ap..x/"}, ""},
		{"a dot ending the name", top + "w/dot./", top + "w/dot./", {"--app-data", top + "w/dot./"}, ""},
		{"two dots inside the home folder's name", top + "hd/jo..e", top + "hd/jo..e/.local/share/mopt/", {},
			"-u XDG_DATA_HOME HOME=" + fixture::shellQuoted(top + "hd/jo..e")},
	};
	for (const auto& c : cases)
	{
		ASSERT_TRUE(std::filesystem::create_directories(c.made)) << c.made;
		std::vector<std::string> args = {"--headless", "--frames", "2", "--data", root};
		args.insert(args.end(), c.args.begin(), c.args.end());
		EXPECT_EQ(0, runProgram(args, c.environment)) << c.what << ": " << errors;
		std::set<std::string> written;
		for (const auto& entry : std::filesystem::recursive_directory_iterator(top))
			if (!entry.is_directory())
				written.insert(entry.path().string());
		for (const char* name : {"settings.lua", "ratingprompt.txt", "deviceIdentifier"})
			EXPECT_EQ(1u, written.count(c.folder + name)) << c.what << ": " << name;
		for (const std::string& path : written)
			EXPECT_EQ(0u, path.find(c.folder)) << c.what << ": " << path;
		std::filesystem::remove_all(top);
	}
}

// The program looks for a sound device on a thread of its own from the start. A launch that fails
// at once still tells why on standard error, every time, however the search and the failure fall
// together; and what the sound libraries print while they search (OpenAL asks every library it
// knows when no driver is named) stays off it.
TEST_F(ProgramTest, AFailingStartUpAlwaysTellsWhyWhileTheSoundDeviceIsSought)
{
	shipGame();
	const std::string script = scratch.path() + "/input.txt";
	std::ofstream(script) << "5 press NOSUCHKEY\n";
	for (int run = 0; run < 30; ++run)
	{
		ASSERT_EQ(1,
			runProgram({"--headless", "--script", script, "--data", root, "--app-data", appData},
				"-u ALSOFT_DRIVERS -u ALSOFT_LOGLEVEL"))
			<< "run " << run << ": " << errors;
		ASSERT_NE(std::string::npos, errors.find(": Bad input script " + script + ": ")) << "run " << run << ": " << errors;
		ASSERT_NE(std::string::npos, errors.find("unknown key NOSUCHKEY")) << "run " << run << ": " << errors;
		ASSERT_EQ(std::string::npos, errors.find("ALSA lib")) << "run " << run << ": " << errors;
		ASSERT_EQ(std::string::npos, errors.find("AL lib")) << "run " << run << ": " << errors;
	}
}
