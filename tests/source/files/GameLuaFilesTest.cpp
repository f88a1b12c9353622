#include "GameTestSupport.h"
#include <files/SaveFile.h>
#include <io/IOException.h>
#include <lua/LuaException.h>
#include <support/DebugLogCapture.h>
#include <support/GuardedChild.h>
#include <dirent.h>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <sys/resource.h>
#include <sys/wait.h>

using gametest::GameTest;

namespace
{

const std::string s_identifier = "0123456789abcdef0123456789abcdef01234567";

/** The key of older save files: the identifier's first 32 bytes combined with the data key. */
lang::Array<unsigned char> legacyKey()
{
	lang::Array<unsigned char> key = CipherKeys::current().dataKey;
	for (int i = 0; i < 32; ++i)
		key[i] ^= (unsigned char)s_identifier[i];
	return key;
}

const lang::Array<unsigned char>& persistentKey() { return CipherKeys::current().persistentKey; }

/**
 * Plain save text that the persistent-file key also deciphers (into bytes that do not run): a
 * comment in its last block is varied until the padding comes out valid.
 */
std::string plainTextThatAKeyDeciphers()
{
	for (unsigned seed = 0;; ++seed)
	{
		// The varying letters close the text, inside its last block.
		std::string text = "a = 7\n-- " + std::string(23, 'a');
		for (unsigned s = seed, i = 31; s > 0; s /= 26, --i)
			text[i] = char('a' + s % 26);
		lang::Array<unsigned char> out;
		if (decrypt(persistentKey(), bytesOf(text), out) && !decrypt(legacyKey(), bytesOf(text), out))
			return text;
	}
}

} // namespace

class SaveFileTest : public GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		putAppData("deviceIdentifier", s_identifier);
		makeGame();
	}
};

TEST_F(SaveFileTest, SavedTableReadsBackFromItsEncipheredFile)
{
	run("saved = { volume = 0.5, audioEnabled = true, name = 'abc', nested = { level = 3 } }");
	game->saveLuaFile("saved.lua", "saved", true);

	const std::string raw = appData("saved.lua");
	EXPECT_EQ(0u, raw.size() % 16);
	EXPECT_EQ(std::string::npos, raw.find("volume"));
	lang::Array<unsigned char> plain;
	ASSERT_TRUE(decrypt(persistentKey(), bytesOf(raw), plain));
	EXPECT_NE(std::string::npos, textOf(plain).find("volume = 0.5"));

	lua::LuaTable t = game->loadPersistentFile("saved.lua");
	EXPECT_FLOAT_EQ(0.5f, t.getNumber("volume"));
	EXPECT_TRUE(t.getBoolean("audioEnabled"));
	EXPECT_EQ("abc", std::string(t.getString("name").c_str()));
	EXPECT_FLOAT_EQ(3.f, t.getTable("nested").getNumber("level"));
	EXPECT_TRUE(analytics.events.empty());
}

TEST_F(SaveFileTest, ReadingTriesThePersistentKeyThenTheDeviceKeyThenPlainText)
{
	struct Case
	{
		const char* what;
		std::string bytes;
		float a;
		int entries;
		bool loadFailed;
	};
	const std::string deciphersButBroken = plainTextThatAKeyDeciphers();
	const Case cases[] = {
		{"persistent key", gametest::enciphered(persistentKey(), "a = 7\n"), 7, 1, false},
		{"device key", gametest::enciphered(legacyKey(), "a = 7\n"), 7, 1, false},
		{"plain text", "a = 7\n", 7, 1, false},
		{"plain text a key deciphers", deciphersButBroken, 7, 1, true},
		// The deciphered text fails half way and the raw bytes are no text: what ran stays.
		{"broken enciphered text", gametest::enciphered(persistentKey(), "a = 7\nb = = 1\n"), 0, 0, false},
		{"assignments before an error", gametest::enciphered(persistentKey(), "a = 7\nerror('x')\n"), 7, 1, false},
		{"garbage", std::string("\x01\x02\x03", 3), 0, 0, false},
	};
	for (const Case& c : cases)
	{
		analytics.events.clear();
		putAppData("save.lua", c.bytes);
		lua::LuaTable t = game->loadPersistentFile("save.lua");
		EXPECT_FLOAT_EQ(c.a, t.getNumber("a")) << c.what;
		EXPECT_EQ(c.entries, t.size()) << c.what;
		if (c.loadFailed)
		{
			ASSERT_EQ(1u, analytics.events.size()) << c.what;
			EXPECT_EQ(0u, analytics.events[0].find("Load failed{")) << analytics.events[0];
			EXPECT_NE(std::string::npos, analytics.events[0].find("Filename=save.lua;"));
			EXPECT_NE(std::string::npos, analytics.events[0].find("Reason="));
		}
		else
			EXPECT_TRUE(analytics.events.empty()) << c.what;
	}
}

TEST_F(SaveFileTest, MissingSaveFileGivesAnEmptyTable)
{
	lua::LuaTable t = game->loadPersistentFile("none.lua");
	EXPECT_EQ(0, t.size());
	EXPECT_TRUE(analytics.events.empty());
}

class SaveFoldersTest : public GameTest
{
};

TEST_F(SaveFoldersTest, FoldersNamedAsTheSaveFilesGiveDefaultsAndStayUntouched)
{
	// Read as files, such folders were sized 2 GiB each: the start-up took seconds and gigabytes.
	for (const std::string name : {"settings.lua", "highscores.lua"})
	{
		ASSERT_EQ(0, ::mkdir((appDataDir + name).c_str(), 0700));
		putAppData(name + "/keep", "kept");
	}
	// The game starts and ends (saving "settings.lua") in a process of its own, whose peak memory
	// the system counts.
	const pid_t child = fork();
	ASSERT_GE(child, 0);
	if (child == 0)
	{
		int fault = 0;
		try
		{
			makeGame();
			run("if _G.next(settings) ~= nil or _G.next(highscores) ~= nil then error('saved values') end");
			game = nullptr;
		}
		catch (...)
		{
			fault = 1;
		}
		_exit(fault);
	}
	int status = 0;
	rusage usage = {};
	ASSERT_EQ(child, wait4(child, &status, 0, &usage));
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(0, WEXITSTATUS(status)) << "the game did not start with empty tables";
	EXPECT_LT(usage.ru_maxrss, 1024L * 1024L) << "kilobytes at the peak";
	for (const std::string name : {"settings.lua", "highscores.lua"})
		EXPECT_EQ("kept", appData(name + "/keep"));
	// No save was begun beside the folder.
	DIR* folder = opendir(appDataDir.c_str());
	ASSERT_NE(nullptr, folder);
	while (const dirent* entry = readdir(folder))
		EXPECT_EQ(std::string::npos, std::string(entry->d_name).find(".tmp-")) << entry->d_name;
	closedir(folder);
}

TEST_F(SaveFoldersTest, PipesNamedAsTheSaveFilesGiveDefaultsAtOnceAndStay)
{
	// Opening a pipe for reading waits until something opens it for writing: here nothing will.
	const std::string names[] = {"settings.lua", "highscores.lua", "deviceIdentifier"};
	for (const std::string& name : names)
		ASSERT_EQ(0, mkfifo((appDataDir + name).c_str(), 0600));
	const fixture::ChildEnd end = fixture::runGuardedChild([&] {
		makeGame();
		run("if _G.next(settings) ~= nil or _G.next(highscores) ~= nil then error('saved values') end");
		game = nullptr;
		return 0;
	});
	EXPECT_EQ(0, end.signal) << "the start-up waited for a writer";
	EXPECT_EQ(0, end.status) << "the game did not start with empty tables";
	// The save files are left as they were; the identifier, which is the game's own, is replaced.
	for (const std::string name : {"settings.lua", "highscores.lua"})
	{
		struct stat status;
		ASSERT_EQ(0, lstat((appDataDir + name).c_str(), &status));
		EXPECT_TRUE(S_ISFIFO(status.st_mode)) << name;
	}
}

TEST_F(SaveFoldersTest, HugeSaveFilesAreDamagedSavesNotReadAndLeftAsTheyAre)
{
	// Sized 3 GiB without taking the disk space: read whole, each took 2 GiB of memory.
	const off_t huge = off_t(3) << 30;
	for (const std::string name : {"settings.lua", "highscores.lua"})
	{
		putAppData(name, "");
		ASSERT_EQ(0, ::truncate((appDataDir + name).c_str(), huge));
	}
	const fixture::ChildEnd end = fixture::runGuardedChild([&] {
		makeGame();
		run("if _G.next(settings) ~= nil or _G.next(highscores) ~= nil then error('saved values') end");
		return 0;
	});
	EXPECT_EQ(0, end.signal);
	EXPECT_EQ(0, end.status) << "the game did not start with empty tables";
	EXPECT_LT(end.peakKilobytes, 1024L * 1024L) << "kilobytes at the peak";
	for (const std::string name : {"settings.lua", "highscores.lua"})
	{
		struct stat status;
		ASSERT_EQ(0, ::stat((appDataDir + name).c_str(), &status));
		EXPECT_EQ(huge, status.st_size) << name;
		EXPECT_LT(status.st_blocks, 64) << name << " was written";
	}

	// A save of the largest size the game reads is read as before.
	putAppData("large.lua", "a = 7\n" + std::string(size_t(SaveFile::MAX_BYTES) - 6, ' '));
	makeGame();
	EXPECT_FLOAT_EQ(7.f, game->loadPersistentFile("large.lua").getNumber("a"));
	putAppData("large.lua", "a = 7\n" + std::string(size_t(SaveFile::MAX_BYTES) - 5, ' '));
	EXPECT_EQ(0, game->loadPersistentFile("large.lua").size());
	EXPECT_TRUE(analytics.events.empty());
}

TEST_F(SaveFoldersTest, SavesThatRunWithoutEndGiveDefaultsAtStartUp)
{
	// Run without a bound, either held every start-up for ever.
	putAppData("settings.lua", "volume = 0.5 while true do end");
	putAppData("highscores.lua", gametest::enciphered(persistentKey(), "best = 7 while true do end"));
	const fixture::ChildEnd end = fixture::runGuardedChild([&] {
		makeGame();
		run("if _G.next(settings) ~= nil or _G.next(highscores) ~= nil then error('saved values') end");
		return 0;
	});
	EXPECT_EQ(0, end.signal) << "the start-up waited for a save";
	EXPECT_EQ(0, end.status) << "the game did not start with empty tables";
}

TEST_F(SaveFoldersTest, SavesLargerThanTheReaderTakesAreNotWrittenAndTheOldFileStays)
{
	// The writer's text of settings = { l = { 1, 1, ... } } is 2n + 12 bytes. With n = 4194298 it
	// is 8388608 bytes, a plain save that is read; enciphered, the padding takes it 16 bytes past.
	const int entries = 4194298;
	std::string text = "l = {\n    1";
	text.reserve(size_t(SaveFile::MAX_BYTES));
	for (int i = 1; i < entries; ++i)
		text += ",1";
	text += "\n}\n";
	ASSERT_EQ(size_t(SaveFile::MAX_BYTES), text.size());
	putAppData("settings.lua", text);
	makeGame();
	run("entries = #settings.l");
	EXPECT_FLOAT_EQ(float(entries), game->getNumber("entries"));
	{
		fixture::DebugLogCapture log;
		EXPECT_EQ("Cannot save settings.lua: a save may take at most 8388608 bytes",
			errorOf("saveLuaFile('settings.lua', 'settings', true)"));
		// The exit save is refused the same way.
		testing::internal::CaptureStdout();
		game = nullptr;
		EXPECT_EQ("EXCEPTION: Cannot save settings.lua: a save may take at most 8388608 bytes\n",
			testing::internal::GetCapturedStdout());
		const std::string logged = log.text();
		EXPECT_NE(std::string::npos, logged.find("Save settings.lua not written: larger than 8388608 bytes\n")) << logged;
	}
	EXPECT_TRUE(appData("settings.lua") == text) << "the old file changed";

	// The next start-up reads the settings whole. One entry fewer, enciphered they take exactly
	// the size that is read: written, and read back whole.
	makeGame();
	run("settings.l[#settings.l] = nil saveLuaFile('settings.lua', 'settings', true)");
	EXPECT_EQ(size_t(SaveFile::MAX_BYTES), appData("settings.lua").size());
	game->setTable("reread", game->loadPersistentFile("settings.lua"));
	run("entries = #reread.l");
	EXPECT_FLOAT_EQ(float(entries - 1), game->getNumber("entries"));
}

TEST_F(SaveFileTest, SavesOfManyFieldsNearTheSizeLimitReadBackWhole)
{
	run("fields = {} for i = 1, 100000 do fields['grumbler' .. i] = ('stone'):rep(11) .. i end");
	game->saveLuaFile("fields.lua", "fields", true);
	const size_t size = appData("fields.lua").size();
	EXPECT_GT(size, size_t(SaveFile::MAX_BYTES) * 7 / 8);
	EXPECT_LE(size, size_t(SaveFile::MAX_BYTES));
	lua::LuaTable fields = game->loadPersistentFile("fields.lua");
	EXPECT_EQ(100000, fields.size());
	std::string stones;
	for (int i = 0; i < 11; ++i)
		stones += "stone";
	EXPECT_EQ(stones + "12345", std::string(fields.getString("grumbler12345").c_str()));
}

// A table past what one chunk of Lua can hold (some 260,000 different constants) would be
// written but never read back, and the exit save would then replace it with what an empty start
// made: it is refused and the old file stays.
TEST_F(SaveFileTest, SavesThatWouldNotLoadBackAreNotWrittenAndTheOldFileStays)
{
	putAppData("many.lua", "old");
	run("t = {} for i = 1, 140000 do t['grumbler' .. i] = i end");
	fixture::DebugLogCapture log;
	const std::string error = errorOf("saveLuaFile('many.lua', 't', true)");
	EXPECT_EQ(0u, error.find("Cannot save many.lua: its text would not load back (")) << error;
	EXPECT_NE(std::string::npos, error.find("constant table overflow")) << error;
	EXPECT_NE(std::string::npos, log.text().find("Save many.lua not written: its text does not load back: "));
	EXPECT_EQ("old", appData("many.lua"));
}

TEST_F(SaveFileTest, PlainSavesGoToTheDataFolderAndNonTablesLeaveEmptyFiles)
{
	run("t = { a = 1 }\nnotTable = 5");
	game->saveLuaFile("plain.lua", "t", false);
	EXPECT_EQ("a = 1\n", gametest::readFile(dataDir + "/plain.lua"));

	putAppData("x.lua", "old");
	game->saveLuaFile("x.lua", "notTable", true);
	EXPECT_EQ("", appData("x.lua"));
	game->saveLuaFile("y.lua", "missing", false);
	EXPECT_EQ("", gametest::readFile(dataDir + "/y.lua"));

	EXPECT_THROW(game->saveLuaFile("no/such/folder.lua", "t", false), io::IOException);
}

TEST_F(SaveFileTest, NamesThatClimbOutOfTheirFolderAreRefusedBeforeAnythingIsWritten)
{
	::mkdir((appDataDir + "sub").c_str(), 0700);
	::mkdir((dataDir + "/sub").c_str(), 0700);
	const std::string above[] = {scratch.path() + "/x.lua", appDataDir + "../../x.lua"};
	for (const std::string& path : above)
		::unlink(path.c_str());
	run("t = { a = 1 }");
	const struct
	{
		const char* name;
		bool toAppData;
		const char* folder;
	} cases[] = {
		{"../x.lua", true, "application-data folder"},
		{"../../x.lua", true, "application-data folder"},
		{"sub/../../x.lua", true, "application-data folder"},
		{"../x.lua", false, "data folder"},
		{"sub/../../x.lua", false, "data folder"},
	};
	for (const auto& c : cases)
	{
		const std::string script =
			std::string("saveLuaFile('") + c.name + "', 't', " + (c.toAppData ? "true" : "false") + ")";
		EXPECT_EQ(std::string("Cannot save ") + c.name + " outside the " + c.folder, errorOf(script)) << script;
	}
	// Nothing reached the folders above the two (the scratch folder holds both).
	for (const std::string& path : above)
		EXPECT_EQ("<missing>", gametest::readFile(path)) << path;
	// Names that stay inside are saved as before.
	run("saveLuaFile('sub/inside.lua', 't', true) saveLuaFile('sub/inside.lua', 't', false)");
	EXPECT_FLOAT_EQ(1.f, game->loadPersistentFile("sub/inside.lua").getNumber("a"));
	EXPECT_EQ("a = 1\n", gametest::readFile(dataDir + "/sub/inside.lua"));
}

/** Folders three levels down the scratch folder, so that every name that climbs out lands in it. */
class SaveNamesTest : public GameTest
{
protected:
	std::string deepAppData, deepData;

	void SetUp() override
	{
		GameTest::SetUp();
		deepAppData = scratch.path() + "/one/two/three/appdata/";
		deepData = scratch.path() + "/four/five/six/data";
		std::filesystem::create_directories(deepAppData);
		std::filesystem::create_directories(deepData);
		io::AppDataInputStream::setRootPath(deepAppData.c_str());
		io::AppDataOutputStream::setRootPath(deepAppData.c_str());
		app->setDataPath(deepData.c_str());
		makeGame();
		run("t = { a = 1 } objects.world = {}");
	}

	/** Every file and folder under the scratch folder, by its path there. */
	std::set<std::string> listing()
	{
		std::set<std::string> paths;
		for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path()))
			paths.insert(entry.path().string().substr(scratch.path().size() + 1));
		return paths;
	}
};

TEST_F(SaveNamesTest, ANameIsJudgedByThePathItsWriterResolvesItTo)
{
	// The paths resolve ".." with something after it as a step up too ("a../b" is "b" one folder
	// up), and a name given for the data folder is resolved alone before it is joined to it.
	// Each case: the name, then for saveLuaFile into the app-data folder, saveLuaFile into the
	// data folder and saveLevel, where the file lands ("" when the name is refused).
	const struct
	{
		const char* name;
		const char* appData;
		const char* data;
		const char* level;
	} cases[] = {
		{"a../b", "", "four/five/six/data/b", ""},
		{"..x/y", "", "", ""},
		{"x/..", "", "", "one/two/three/appdata/lua"},
		{"a/../../b", "", "", ""},
		{"./../c", "", "", ""},
		{"a../b../escaped_save.lua", "", "four/five/six/data/escaped_save.lua", ""},
		{".../x.lua", "", "", ""},
		{"/../x", "", "four/five/six/data/x", ""},
		{"marble..", "one/two/three/appdata/marble..", "four/five/six/data/marble..", ""},
		{"sub/../kept.lua", "one/two/three/appdata/kept.lua", "four/five/six/data/kept.lua",
			"one/two/three/appdata/kept.lua.lua"},
	};
	for (const auto& c : cases)
	{
		const struct
		{
			std::string script;
			std::string refusal;
			const char* lands;
		} saves[] = {
			{std::string("saveLuaFile('") + c.name + "', 't', true)",
				std::string("Cannot save ") + c.name + " outside the application-data folder", c.appData},
			{std::string("saveLuaFile('") + c.name + "', 't', false)",
				std::string("Cannot save ") + c.name + " outside the data folder", c.data},
			{std::string("saveLevel('") + c.name + "')",
				std::string("Cannot save the level ") + c.name + ".lua outside the application-data folder", c.level},
		};
		for (const auto& save : saves)
		{
			const std::set<std::string> before = listing();
			const std::string error = errorOf(save.script);
			std::set<std::string> made;
			for (const std::string& path : listing())
				if (before.count(path) == 0)
					made.insert(path);
			if (*save.lands == 0)
			{
				EXPECT_EQ(save.refusal, error) << save.script;
				EXPECT_EQ(std::set<std::string>(), made) << save.script;
			}
			else
			{
				EXPECT_EQ("", error) << save.script;
				EXPECT_EQ(std::set<std::string>{save.lands}, made) << save.script;
			}
			for (auto it = made.rbegin(); it != made.rend(); ++it)
				std::filesystem::remove_all(scratch.path() + "/" + *it);
		}
	}
}

/**
 * The three ways of saving (into the application-data folder, into the data folder, a level)
 * with folders of their own in the scratch folder, and a folder "outside" beside them.
 */
class SaveWaysTest : public GameTest
{
protected:
	/** Answers the user's data folder that the test gives. */
	class DataRootOS : public gametest::RecordingOS
	{
	public:
		lang::String root;
		lang::String getDefaultDataPath() override { return root; }
	};

	std::string outside;
	DataRootOS os;

	/** A way of saving: its folder, its script for a name, its refusal and the file it writes. */
	struct Way
	{
		const char* what;
		std::string folder;
		std::function<std::string(const std::string&)> script;
		std::function<std::string(const std::string&)> refusal;
		std::function<std::string(const std::string&)> file;
	};

	void SetUp() override
	{
		GameTest::SetUp();
		outside = scratch.path() + "/outside";
		::mkdir(outside.c_str(), 0700);
		app.reset(new gametest::QuietApp(&os));
		makeGame();
		run("t = { a = 1 } objects.world = {}");
	}

	/**
	 * The ways of saving into these folders, given as the user gives them: the application-data
	 * root and the data folder (ending in '/').
	 */
	std::vector<Way> ways(const std::string& appRoot, const std::string& dataRoot)
	{
		io::AppDataInputStream::setRootPath(appRoot.c_str());
		io::AppDataOutputStream::setRootPath(appRoot.c_str());
		os.root = dataRoot.c_str();
		const auto same = [](const std::string& name) { return name; };
		return {
			{"saveLuaFile to app data", appRoot, [](const std::string& name) { return "saveLuaFile('" + name + "', 't', true)"; },
				[](const std::string& name) { return "Cannot save " + name + " outside the application-data folder"; },
				same},
			{"saveLuaFile to data", dataRoot, [](const std::string& name) { return "saveLuaFile('" + name + "', 't', false)"; },
				[](const std::string& name) { return "Cannot save " + name + " outside the data folder"; }, same},
			{"saveLevel", appRoot, [](const std::string& name) { return "saveLevel('" + name + "')"; },
				[](const std::string& name) {
					return "Cannot save the level " + name + ".lua outside the application-data folder";
				},
				[](const std::string& name) { return name + ".lua"; }},
		};
	}

	/** Every file, folder, link and pipe under the scratch folder (links not followed), with what it holds. */
	std::map<std::string, std::string> listing()
	{
		std::map<std::string, std::string> entries;
		for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch.path()))
		{
			const std::string path = entry.path().string();
			std::string held = "folder";
			if (entry.is_symlink())
				held = "link to " + std::filesystem::read_symlink(entry.path()).string();
			else if (entry.is_fifo())
				held = "pipe";
			else if (entry.is_regular_file())
				held = gametest::readFile(path);
			entries[path.substr(scratch.path().size() + 1)] = held;
		}
		return entries;
	}

	/** What changed between two listings: "+path", "-path" or "~path" for each. */
	static std::set<std::string> changes(
		const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after)
	{
		std::set<std::string> changed;
		for (const auto& entry : after)
		{
			const auto old = before.find(entry.first);
			if (old == before.end())
				changed.insert("+" + entry.first);
			else if (old->second != entry.second)
				changed.insert("~" + entry.first);
		}
		for (const auto& entry : before)
			if (after.count(entry.first) == 0)
				changed.insert("-" + entry.first);
		return changed;
	}

	/**
	 * The error of the script, run in a process of its own that is ended should it wait: a
	 * save that waits on a pipe fails its test instead of holding the run. "<waited>" then.
	 */
	std::string guardedErrorOf(const std::string& script)
	{
		int channel[2];
		if (::pipe(channel) != 0)
			return "<no pipe>";
		const fixture::ChildEnd end = fixture::runGuardedChild(
			[&] {
				::close(channel[0]);
				const std::string error = errorOf(script);
				const bool sent = ::write(channel[1], error.data(), error.size()) == ssize_t(error.size());
				::close(channel[1]);
				return sent ? 0 : 1;
			},
			20);
		::close(channel[1]);
		std::string error;
		char buffer[256];
		for (ssize_t got; (got = ::read(channel[0], buffer, sizeof(buffer))) > 0;)
			error.append(buffer, size_t(got));
		::close(channel[0]);
		return end.signal != 0 ? "<waited>" : end.status != 0 ? "<failed>" : error;
	}
};

TEST_F(SaveWaysTest, NoSaveWritesThroughALinkOrIntoAPipeBelowItsFolder)
{
	gametest::writeFile(outside + "/stone.lua", "outside");
	const std::string appRoot = appDataDir, dataRoot = dataDir + "/";
	// Each case lays out its folder for a way of saving and gives the name saved; what it leaves
	// there is removed after it.
	const struct
	{
		const char* what;
		std::function<void(const std::string& folder, const std::string& file)> lay;
		const char* name;
		bool failsToOpen;
	} cases[] = {
		{"a pipe", [](const std::string& folder, const std::string& file) { ASSERT_EQ(0, ::mkfifo((folder + file).c_str(), 0600)); },
			"marble", true},
		{"a link to a file outside",
			[&](const std::string& folder, const std::string& file) {
				ASSERT_EQ(0, ::symlink((outside + "/stone.lua").c_str(), (folder + file).c_str()));
			},
			"marble", false},
		{"a folder that is a link to outside",
			[&](const std::string& folder, const std::string&) {
				ASSERT_EQ(0, ::symlink(outside.c_str(), (folder + "sub").c_str()));
			},
			"sub/marble", false},
		{"a dangling link", [&](const std::string& folder, const std::string& file) {
				ASSERT_EQ(0, ::symlink((outside + "/new.lua").c_str(), (folder + file).c_str()));
			},
			"marble", false},
	};
	for (const Way& way : ways(appRoot, dataRoot))
	{
		for (const auto& c : cases)
		{
			const std::string file = way.file(c.name);
			c.lay(way.folder, file);
			const auto before = listing();
			const std::string error = guardedErrorOf(way.script(c.name));
			const std::string expected =
				c.failsToOpen ? "Failed to open " + way.folder + file + " for writing" : way.refusal(c.name);
			EXPECT_EQ(expected, error) << way.what << ", " << c.what;
			EXPECT_EQ(std::set<std::string>(), changes(before, listing())) << way.what << ", " << c.what;
			std::filesystem::remove(way.folder + file);
			std::filesystem::remove(way.folder + "sub");
		}
	}
}

TEST_F(SaveWaysTest, FoldersThatAreLinksThemselvesAreSavedInto)
{
	// A user may keep the folders on another disk.
	::mkdir((scratch.path() + "/realAppData").c_str(), 0700);
	::mkdir((scratch.path() + "/realData").c_str(), 0700);
	ASSERT_EQ(0, ::symlink("realAppData", (scratch.path() + "/linkedAppData").c_str()));
	ASSERT_EQ(0, ::symlink("realData", (scratch.path() + "/linkedData").c_str()));
	const std::string appRoot = scratch.path() + "/linkedAppData", dataRoot = scratch.path() + "/linkedData/";
	const std::string lands[] = {"realAppData/marble.lua", "realData/marble.lua", "realAppData/marble.lua.lua"};
	int i = 0;
	for (const Way& way : ways(appRoot, dataRoot))
	{
		const auto before = listing();
		EXPECT_EQ("", errorOf(way.script("marble.lua"))) << way.what;
		EXPECT_EQ(std::set<std::string>{"+" + lands[i]}, changes(before, listing())) << way.what;
		std::filesystem::remove(scratch.path() + "/" + lands[i++]);
	}
}

TEST_F(SaveWaysTest, FoldersNamedWithDotsAreTakenAsTheyAreNamed)
{
	// ".." or "." in a folder's own name is no step, whatever the names inside resolve to.
	const std::string top = scratch.path() + "/deep/";
	const struct
	{
		std::string appRoot, dataRoot;
	} folders[] = {
		{top + "q/ap..x/", top + "q/da..ta/"},
		{top + "w/dot./", top + "w/data./"},
		{top + "q/ap..x", top + "q/da..ta"},
	};
	for (const auto& f : folders)
	{
		std::filesystem::create_directories(f.appRoot);
		std::filesystem::create_directories(f.dataRoot);
		for (const Way& way : ways(f.appRoot, f.dataRoot))
		{
			const std::string folder = way.folder.back() == '/' ? way.folder : way.folder + "/";
			const auto before = listing();
			EXPECT_EQ("", errorOf(way.script("sub/../marble"))) << way.what << " in " << way.folder;
			EXPECT_EQ(std::set<std::string>{"+" + folder.substr(scratch.path().size() + 1) + way.file("marble")},
				changes(before, listing()))
				<< way.what << " in " << way.folder;
			// Names that climb out of the folder are refused as before.
			const auto saved = listing();
			for (const char* name : {"../marble", "sub/../../marble"})
			{
				EXPECT_EQ(way.refusal(name), errorOf(way.script(name))) << way.what << " in " << way.folder;
				EXPECT_EQ(std::set<std::string>(), changes(saved, listing())) << way.what << ", " << name;
			}
		}
		// What was saved into the application-data folder is read from there.
		EXPECT_FLOAT_EQ(1.f, game->loadPersistentFile("marble").getNumber("a")) << f.appRoot;
		std::filesystem::remove_all(top);
	}
}

TEST_F(SaveFileTest, ScriptsSaveThroughTheGameTable)
{
	run("s = { level = 4 }\nsaveLuaFile('s.lua', 's', true)");
	EXPECT_FLOAT_EQ(4.f, game->loadPersistentFile("s.lua").getNumber("level"));
}

class ScriptPackerTest : public GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
	}

	/** What loading printed to standard output. */
	template <class F>
	std::string printed(F f)
	{
		testing::internal::CaptureStdout();
		f();
		std::fflush(stdout);
		return testing::internal::GetCapturedStdout();
	}
};

TEST_F(ScriptPackerTest, FilesRunInTheGameTableOrAreStoredAsTables)
{
	ship("/starLimits.lua", "limit = 3\n");
	game->loadLuaFile("/starLimits.lua", "starTable", false, false);
	EXPECT_FLOAT_EQ(3.f, game->getTable("starTable").getNumber("limit"));
	EXPECT_FALSE(game->isNumber("limit"));

	game->loadLuaFile("/starLimits.lua", "", false, false);
	EXPECT_FLOAT_EQ(3.f, game->getNumber("limit"));

	game->loadLuaFile("/starLimits.lua", "materials", true, false);
	EXPECT_FLOAT_EQ(3.f, game->blockTable().getTable("materials").getNumber("limit"));
	EXPECT_FALSE(game->isTable("materials"));
}

TEST_F(ScriptPackerTest, BlockFilesMergeIntoTheBlockDefinitions)
{
	lua::LuaTable blocks(&lua);
	game->blockTable().setTable("blocks", blocks);
	ship("/blocks.lua",
		"wood = { [1] = { definition = 'WoodBox' }, [2] = { definition = 'WoodPlank' }, x = { definition = 'Skipped' } "
		"}\n"
		"stone = { [3] = { definition = 'WoodBox', hard = true } }\n"
		"loose = 5\n");
	game->loadLuaFile("/blocks.lua", "ignored", true, true);
	EXPECT_EQ(2, blocks.size());
	lua::LuaTable plank = blocks.getTable("WoodPlank");
	EXPECT_FLOAT_EQ(2.f, plank.getNumber("index"));
	EXPECT_EQ("wood", std::string(plank.getString("group").c_str()));
	// A definition in two groups: the group read last wins (table order), either way it has one.
	lua::LuaTable box = blocks.getTable("WoodBox");
	EXPECT_TRUE(box.isString("group"));
	EXPECT_FALSE(game->blockTable().isTable("ignored"));
}

TEST_F(ScriptPackerTest, AFileThatCannotBeLoadedLeavesItsTargetAndIsReported)
{
	gametest::writeFile(dataDir + "/plain.lua", "limit = 1\n");
	gametest::writeFile(
		dataDir + "/notArchive.lua", gametest::enciphered(CipherKeys::current().dataKey, "limit = 1\n"));
	ship("/broken.lua", "limit = = 1\n");
	gametest::writeFile(dataDir + "/emptyArchive.lua", gametest::enciphered(CipherKeys::current().dataKey, ""));
	::mkdir((dataDir + "/folder.lua").c_str(), 0700);
	const char* names[] = {
		"/missing.lua", "/plain.lua", "/notArchive.lua", "/broken.lua", "/emptyArchive.lua", "/folder.lua"};
	run("starTable = { old = 1 }");
	for (const char* name : names)
	{
		const std::string out = printed([&] { game->loadLuaFile(name, "starTable", false, false); });
		EXPECT_EQ(0u, out.find("EXCEPTION: ")) << name << ": " << out;
		// Whatever failed, the report names the file.
		EXPECT_NE(std::string::npos, out.find(name)) << out;
		EXPECT_FLOAT_EQ(1.f, game->getTable("starTable").getNumber("old")) << name;
	}
	// A file that the data key does not decipher is named in the message; a script error gets
	// the file's path in front.
	const std::string plain = app->path("/plain.lua").c_str();
	EXPECT_EQ("EXCEPTION: " + plain + " cannot be deciphered with the data key\n",
		printed([&] { game->loadLuaFile("/plain.lua", "starTable", false, false); }));
	const std::string broken = app->path("/broken.lua").c_str();
	EXPECT_EQ(0u, printed([&] {
		game->loadLuaFile("/broken.lua", "starTable", false, false);
	}).find("EXCEPTION: " + broken + ": "));
	run("holder = {}");
	EXPECT_EQ(0u,
		printed([&] { run("loadLuaFileToObject('/broken.lua', holder, 'x')"); }).find("EXCEPTION: " + broken + ": "));
	// Run in the game table itself, what ran before the error stays.
	ship("/partial.lua", "partial = 1\nerror('stop')\n");
	printed([&] { game->loadLuaFile("/partial.lua", "", false, false); });
	EXPECT_FLOAT_EQ(1.f, game->getNumber("partial"));
}

TEST_F(ScriptPackerTest, GameLogicRunsThenUpdateValues)
{
	ship("/gamelogic.lua", "function updateValues() updated = level end\nlevel = 2\n");
	game->compile(app->path("/gamelogic.lua"));
	EXPECT_TRUE(game->isGameLogicLoaded());
	EXPECT_FLOAT_EQ(2.f, game->getNumber("updated"));
	EXPECT_TRUE(analytics.events.empty());
}

TEST_F(ScriptPackerTest, FailedGameLogicIsReportedAndLeavesTheGameWithoutIt)
{
	ship("/syntax.lua", "function updateValues( end\n");
	ship("/noUpdate.lua", "level = 2\n");
	ship("/updateFails.lua", "function updateValues() error('no values') end\n");
	const char* names[] = {"/missing.lua", "/syntax.lua", "/noUpdate.lua", "/updateFails.lua"};
	for (const char* name : names)
	{
		analytics.events.clear();
		const std::string out = printed([&] { game->compile(app->path(name)); });
		EXPECT_EQ(0u, out.find("EXCEPTION: ")) << name;
		EXPECT_FALSE(game->isGameLogicLoaded()) << name;
		ASSERT_EQ(1u, analytics.events.size()) << name;
		EXPECT_EQ(0u, analytics.events[0].find("Loading gamelogic failed{Reason=")) << analytics.events[0];
	}
}

TEST_F(ScriptPackerTest, ScriptsLoadAFileIntoAnObjectThatReachesTheGameTable)
{
	ship("/object.lua", "value = 5\nfound = gamelua.checkDirectory ~= nil\n");
	run("holder = {}\nloadLuaFileToObject('/object.lua', holder, 'thing')\n"
		"same = holder.thing.gamelua == this\n"
		"loadLuaFileToObject('/missing.lua', holder, 'other')\n"
		"loadLuaFileToObject('/', holder, 'folder')\n");
	lua::LuaTable thing = game->getTable("holder").getTable("thing");
	EXPECT_FLOAT_EQ(5.f, thing.getNumber("value"));
	EXPECT_TRUE(thing.getBoolean("found"));
	EXPECT_TRUE(game->getBoolean("same"));
	EXPECT_FALSE(game->getTable("holder").isTable("other"));
	EXPECT_FALSE(game->getTable("holder").isTable("folder"));

	EXPECT_THROW(run("loadLuaFileToObject(5, holder, 'thing')"), lua::LuaException);
	EXPECT_THROW(run("loadLuaFileToObject('/object.lua', nil, 'thing')"), lua::LuaException);
}

TEST_F(ScriptPackerTest, FileAndFolderQueries)
{
	ship("/there.lua", "x = 1\n");
	::mkdir((dataDir + "/folder.lua").c_str(), 0700);
	run("a = checkForLuaFile('/there.lua')\nb = checkForLuaFile('/none.lua')\ne = checkForLuaFile('/folder.lua')\n"
		"c = checkDirectory('/')\nd = checkDirectory('levels')\ncreateDirectory('made')\n");
	EXPECT_TRUE(game->getBoolean("a"));
	EXPECT_FALSE(game->getBoolean("b"));
	EXPECT_FALSE(game->getBoolean("e"));
	EXPECT_TRUE(game->isBoolean("c"));
	EXPECT_FALSE(game->getBoolean("c"));
	EXPECT_FALSE(game->getBoolean("d"));
	EXPECT_NE(0, ::access((dataDir + "/made").c_str(), F_OK));
}
