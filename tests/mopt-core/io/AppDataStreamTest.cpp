/*
 * Checks the streams that load and save a program's files under a root folder, and the rule that
 * picks the user's data folder. A save goes to a temporary file beside its target and is renamed
 * over it on close, so the cases look at the old file, the new file and the leftover names in
 * turn. The input and output streams each keep a static root path, which the fixture points at a
 * scratch folder and resets afterwards. Later cases put pipes, folders and symbolic links in the
 * way, and drive a save from an application's destructor while the root is still set.
 */
#include "IoTestSupport.h"
#include <support/GuardedChild.h>
#include <support/ShownFileName.h>
#include <framework/App.h>
#include <io/AppDataFolder.h>
#include <io/AppDataInputStream.h>
#include <io/AppDataOutputStream.h>
#include <io/IOException.h>
#include <algorithm>
#include <dirent.h>
#include <signal.h>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using io::AppDataInputStream;
using io::AppDataOutputStream;
using io::InputStream;
using iotest::str;

namespace
{

// Gives a test a scratch folder that serves as the root for reading and for saving. A test that
// needs another root sets it itself, and TearDown resets both roots whatever the test did.
class AppDataStreamTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		dir = scratch.path();
		AppDataInputStream::setRootPath(dir.c_str());
		AppDataOutputStream::setRootPath(dir.c_str());
	}

	void TearDown() override
	{
		// The roots are static and outlive the test object, so a root left set would still point
		// at this test's scratch folder in the next test.
		AppDataInputStream::setRootPath("");
		AppDataOutputStream::setRootPath("");
	}

	/** Names in the scratch folder in byte order, to see that no temporary file is left behind. */
	std::string listing()
	{
		std::vector<std::string> names;
		DIR* d = opendir(dir.c_str());
		while (dirent* e = readdir(d))
		{
			// This drops "." and "..", and with them any hidden file. A save's temporary file
			// still shows, because its name starts with that of the file being saved.
			if (e->d_name[0] != '.')
				names.push_back(e->d_name);
		}
		closedir(d);
		std::sort(names.begin(), names.end());
		std::string text;
		for (const std::string& name : names)
			text += name + ";";
		return text;
	}

	/** The count of temporary files of name in the scratch folder. */
	int temporariesOf(const std::string& name)
	{
		int count = 0;
		// The prefix ends in ".tmp-", so "save.lua.backup" and "other.lua.tmp-Ab12Cd" are not
		// counted for "save.lua". A name shorter than the prefix compares unequal, so "." and ".."
		// need no special case.
		const std::string prefix = name + ".tmp-";
		DIR* d = opendir(dir.c_str());
		while (dirent* e = readdir(d))
			count += std::string(e->d_name).compare(0, prefix.size(), prefix) == 0 ? 1 : 0;
		closedir(d);
		return count;
	}

	fixture::ScratchFolder scratch{"io"};
	std::string dir;
};

} // namespace

TEST_F(AppDataStreamTest, PathIsRootAndName)
{
	iotest::writeFile(dir + "/settings.lua", "x");
	// A root may come bare, with a slash or with a backslash at its end, and a name may start with
	// a slash. The joined path has exactly one slash between them in all six pairings.
	const std::string roots[] = {dir, dir + "/", dir + "\\"};
	for (const auto& root : roots)
	{
		AppDataInputStream::setRootPath(root.c_str());
		EXPECT_EQ(str(AppDataInputStream("settings.lua").toString()), dir + "/settings.lua") << root;
		EXPECT_EQ(str(AppDataInputStream("/settings.lua").toString()), dir + "/settings.lua") << root;
	}
}

TEST_F(AppDataStreamTest, ReadsAvailableAndSeeks)
{
	iotest::writeFile(dir + "/ten.bin", "0123456789");
	AppDataInputStream in("ten.bin");
	EXPECT_EQ(in.available(), 10);
	char buf[16];
	EXPECT_EQ(in.read(buf, 16), 10);
	// At the end of the file a read answers 0 rather than throwing.
	EXPECT_EQ(in.read(buf, 16), 0);
	EXPECT_EQ(in.available(), 0);
	EXPECT_TRUE(in.seek(3, InputStream::SEEKMODE_BEGIN));
	EXPECT_EQ(in.available(), 7);
	EXPECT_EQ(in.skip(2), 2); // the base skip reads and discards
	EXPECT_EQ(in.read(buf, 1), 1);
	// The seek to 3 and the skip of 2 put the position at 5, so the next byte is the digit 5.
	EXPECT_EQ(buf[0], '5');
	// A seek mode outside the enumeration is refused and the position stays: 6 of the 10 bytes are
	// consumed, so 4 remain.
	EXPECT_FALSE(in.seek(0, (InputStream::SeekMode)3));
	EXPECT_EQ(in.available(), 4);
	EXPECT_TRUE(in.seek(0, InputStream::SEEKMODE_END));
	EXPECT_EQ(in.available(), 0);
}

TEST_F(AppDataStreamTest, MissingFileNamesThePath)
{
	// A short root that does not exist, so that the names' lengths do not depend on where the
	// scratch folder lives.
	const std::string root = "/absent-folder";
	AppDataInputStream::setRootPath(root.c_str());
	// The root has 14 characters, so 113 more after the slash make a path of exactly 128, the
	// longest that is shown whole.
	const std::string short128 = std::string(128 - root.size() - 1, 's');
	// One character more gives a path of 129, which is shortened from the front: the first 5
	// characters go and "... " takes their place, so the shown text is again 128 long.
	const std::string long129 = std::string(129 - root.size() - 1, 'l');
	const struct
	{
		std::string name;
		std::string shown;
	} cases[] = {
		{short128, root + "/" + short128},
		{long129, "... " + (root + "/" + long129).substr(5)},
	};
	for (const auto& c : cases)
		EXPECT_EQ(iotest::messageOf<io::IOException>([&] { AppDataInputStream in(c.name.c_str()); }),
			"Failed to open " + c.shown);
}

TEST_F(AppDataStreamTest, OldFileStaysUntilClose)
{
	iotest::writeFile(dir + "/save.lua", "old");
	{
		AppDataOutputStream out("save.lua");
		EXPECT_EQ(str(out.toString()), dir + "/save.lua");
		out.write("new ", 4);
		out.write("data", 4);
		out.write("", 0);
		// The writes have gone to the temporary file, so a reader of the real name still sees the
		// old content in full until the close.
		EXPECT_EQ(iotest::readFile(dir + "/save.lua"), "old");
		out.close();
		EXPECT_EQ(iotest::readFile(dir + "/save.lua"), "new data");
		out.close(); // a second close does nothing
	}
	EXPECT_EQ(listing(), "save.lua;");

	// Destroying the stream commits too.
	{
		// No close is called here: leaving the block runs the destructor, which has to do the
		// rename itself.
		AppDataOutputStream out("save.lua");
		out.write("again", 5);
	}
	EXPECT_EQ(iotest::readFile(dir + "/save.lua"), "again");
	EXPECT_EQ(listing(), "save.lua;");
}

TEST_F(AppDataStreamTest, InterruptedSaveKeepsTheOldFile)
{
	iotest::writeFile(dir + "/save.lua", "old");
	try
	{
		// The stream is destroyed while the exception unwinds the stack. The destructor must tell
		// this from a normal end of scope, or it would commit the half-written file over the good
		// one.
		AppDataOutputStream out("save.lua");
		out.write("half", 4);
		throw std::runtime_error("writer failed");
	}
	catch (const std::runtime_error&)
	{
	}
	EXPECT_EQ(iotest::readFile(dir + "/save.lua"), "old");

	{
		AppDataOutputStream out("save.lua");
		out.write("half", 4);
		// A failed write spoils the whole save: the 4 bytes written before it are not committed,
		// the close throws, and the destructor that follows must neither throw again nor replace
		// the old file.
		EXPECT_EQ(iotest::messageOf<io::IOException>([&] { out.write("x", -1); }),
			"Failed to write -1 bytes to " + dir + "/save.lua");
		EXPECT_EQ(iotest::messageOf<io::IOException>([&] { out.close(); }), "Failed to close " + dir + "/save.lua");
	}
	EXPECT_EQ(iotest::readFile(dir + "/save.lua"), "old");
	EXPECT_EQ(listing(), "save.lua;");
}

TEST_F(AppDataStreamTest, KilledSavesLeaveNothingBehindTheNextSave)
{
	iotest::writeFile(dir + "/save.lua", "old");
	for (int i = 0; i < 3; ++i)
	{
		// A save killed half-way, in a process of its own.
		const pid_t child = fork();
		ASSERT_GE(child, 0);
		// The child never gets past this block. SIGKILL cannot be caught, so no destructor runs
		// and the temporary file stays on disk as after a real crash.
		if (child == 0)
		{
			AppDataOutputStream out("save.lua");
			out.write("half", 4);
			raise(SIGKILL);
		}
		int status = 0;
		ASSERT_EQ(waitpid(child, &status, 0), child);
		// The child must have died by the signal. Had it ended normally, its stream might have
		// cleaned up and the count below would prove nothing.
		ASSERT_TRUE(WIFSIGNALED(status));
	}
	// Each save cleared what the one killed before it left: only the last one's file is there.
	ASSERT_EQ(temporariesOf("save.lua"), 1);
	// Another file's temporary file and a file that only looks like one are not this save's.
	iotest::writeFile(dir + "/other.lua.tmp-Ab12Cd", "other");
	iotest::writeFile(dir + "/save.lua.backup", "kept by hand");
	{
		// Opening this save removes the file left by the last killed one and adds its own, so the
		// count is still 1.
		AppDataOutputStream held("save.lua");
		EXPECT_EQ(temporariesOf("save.lua"), 1);
		{
			// The temporary file of a save that is still open is not stale.
			AppDataOutputStream out("save.lua");
			out.write("new", 3);
		}
		// The inner save has committed and its temporary file is gone. The one still counted below
		// belongs to the outer save, which the inner one had to leave alone.
		EXPECT_EQ(iotest::readFile(dir + "/save.lua"), "new");
		EXPECT_EQ(temporariesOf("save.lua"), 1);
		// Two saves of one name may overlap, and the one closed last wins: "newer" replaces "new"
		// when this block ends.
		held.write("newer", 5);
	}
	EXPECT_EQ(iotest::readFile(dir + "/save.lua"), "newer");
	EXPECT_EQ(listing(), "other.lua.tmp-Ab12Cd;save.lua;save.lua.backup;");
}

TEST_F(AppDataStreamTest, FailedCloseIsReported)
{
	// A folder made where the file should go while the save runs makes the final rename fail.
	AppDataOutputStream out("save.lua");
	// The folder is made after the stream has opened, since a folder already there would be
	// refused at opening. The file inside it shows that the failed rename removed nothing.
	ASSERT_EQ(mkdir((dir + "/save.lua").c_str(), 0700), 0);
	iotest::writeFile(dir + "/save.lua/keep", "k");
	out.write("data", 4);
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { out.close(); }), "Failed to close " + dir + "/save.lua");
	// The failed close has also removed its temporary file, so the folder is the one name left.
	EXPECT_EQ(listing(), "save.lua;");
	EXPECT_EQ(iotest::readFile(dir + "/save.lua/keep"), "k");
}

TEST_F(AppDataStreamTest, AFolderOfTheNameIsNoFileToReadOrReplace)
{
	// Read as a file, a folder answered a size of 2 GiB; a save would try to replace it.
	ASSERT_EQ(mkdir((dir + "/settings.lua").c_str(), 0700), 0);
	iotest::writeFile(dir + "/settings.lua/keep", "k");
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { AppDataInputStream in("settings.lua"); }),
		"Failed to open " + shownFileName(dir + "/settings.lua"));
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { AppDataOutputStream out("settings.lua"); }),
		"Failed to open " + dir + "/settings.lua for writing");
	// Nothing was written beside it, and the folder is as it was.
	EXPECT_EQ(listing(), "settings.lua;");
	EXPECT_EQ(iotest::readFile(dir + "/settings.lua/keep"), "k");
}

TEST_F(AppDataStreamTest, APipeOfTheNameIsRefusedWithoutWaitingAndLeftAlone)
{
	// Opening a pipe for reading waits until something opens it for writing: here nothing will.
	ASSERT_EQ(0, mkfifo((dir + "/highscores.lua").c_str(), 0600));
	// The opening runs in a guarded child process, so that one which blocks ends the child by a
	// signal instead of hanging the test run. The child's exit status tells whether both messages
	// matched.
	const fixture::ChildEnd end = fixture::runGuardedChild([&] {
		const std::string read = iotest::messageOf<io::IOException>([&] { AppDataInputStream in("highscores.lua"); });
		const std::string written =
			iotest::messageOf<io::IOException>([&] { AppDataOutputStream out("highscores.lua"); });
		return read == "Failed to open " + shownFileName(dir + "/highscores.lua") &&
				written == "Failed to open " + dir + "/highscores.lua for writing"
			? 0
			: 1;
	});
	EXPECT_EQ(0, end.signal) << "the opening waited for a writer";
	EXPECT_EQ(0, end.status) << "the pipe was not refused with the usual messages";
	struct stat status;
	// The kind of file is checked without opening it, as an opening here could itself wait. It
	// must still be a pipe, not a regular file renamed over it.
	ASSERT_EQ(0, lstat((dir + "/highscores.lua").c_str(), &status));
	EXPECT_TRUE(S_ISFIFO(status.st_mode));
	EXPECT_EQ(listing(), "highscores.lua;");
}

TEST_F(AppDataStreamTest, UncreatableFileFailsToOpen)
{
	// The root names a regular file, so neither the folder nor anything in it can be created.
	AppDataOutputStream::setRootPath((dir + "/blocked").c_str());
	iotest::writeFile(dir + "/blocked", "a file where a folder should be");
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { AppDataOutputStream out("x.lua"); }),
		"Failed to open " + dir + "/blocked/x.lua for writing");
}

TEST_F(AppDataStreamTest, CreatesMissingFoldersOfTheRoot)
{
	// Neither "app" nor "data" exists yet, so opening the stream has to make both levels.
	AppDataOutputStream::setRootPath((dir + "/app/data").c_str());
	{
		AppDataOutputStream out("settings.lua");
		out.write("s", 1);
		out.close();
	}
	EXPECT_EQ(iotest::readFile(dir + "/app/data/settings.lua"), "s");
}

TEST(AppDataFolderTest, FollowsTheXdgRule)
{
	const char* oldXdg = getenv("XDG_DATA_HOME");
	// The value is copied because a later setenv or unsetenv may invalidate the pointer that
	// getenv returned. The pointer itself is used afterwards just to tell whether the variable was
	// set.
	const std::string savedXdg = oldXdg != nullptr ? oldXdg : "";
	const char* oldHome = getenv("HOME");
	const std::string savedHome = oldHome != nullptr ? oldHome : "";

	setenv("HOME", "/home/player", 1);
	setenv("XDG_DATA_HOME", "/xdg/data", 1);
	EXPECT_EQ(str(io::userAppDataFolder("game")), "/xdg/data/game/");
	// A relative XDG_DATA_HOME is ignored as if it were unset, and the folder falls back to the
	// one under HOME.
	setenv("XDG_DATA_HOME", "relative/data", 1);
	EXPECT_EQ(str(io::userAppDataFolder("game")), "/home/player/.local/share/game/");
	unsetenv("XDG_DATA_HOME");
	EXPECT_EQ(str(io::userAppDataFolder("game")), "/home/player/.local/share/game/");
	// The user's folders are taken as they are named.
	setenv("HOME", "/home/jo..e", 1);
	EXPECT_EQ(str(io::userAppDataFolder("game")), "/home/jo..e/.local/share/game/");
	setenv("XDG_DATA_HOME", "/xdg/dot.", 1);
	EXPECT_EQ(str(io::userAppDataFolder("game")), "/xdg/dot./game/");
	unsetenv("XDG_DATA_HOME");

	setenv("HOME", savedHome.c_str(), 1);
	if (oldXdg != nullptr)
		setenv("XDG_DATA_HOME", savedXdg.c_str(), 1);
}

namespace
{

/** An application whose destructor saves, as the game's does. */
class SavingApp : public framework::App
{
public:
	SavingApp() : framework::App(nullptr) {}
	void update(float, gr::Context*, int) override {}
	~SavingApp() override
	{
		// This save needs the root path, so deleteApp must destroy the application before it
		// clears the roots. In the other order the file would not land in the scratch folder.
		io::AppDataOutputStream out("settings.lua");
		out.write("saved", 5);
		out.close();
	}
};

} // namespace

TEST_F(AppDataStreamTest, DeleteAppSavesUnderTheRootThenClearsIt)
{
	// The pointer is not kept: constructing an application makes it the current one, and deleteApp
	// destroys it.
	new SavingApp;
	ASSERT_TRUE(framework::App::initialized());
	framework::App::deleteApp();
	EXPECT_FALSE(framework::App::initialized());
	EXPECT_EQ(framework::App::get(), nullptr);
	EXPECT_EQ(iotest::readFile(dir + "/settings.lua"), "saved");
	EXPECT_EQ(str(AppDataInputStream::rootPath()), "");
	EXPECT_EQ(str(AppDataOutputStream::rootPath()), "");
	framework::App::deleteApp(); // with no application it does nothing
}

TEST_F(AppDataStreamTest, NothingBelowTheRootIsReachedThroughALink)
{
	const std::string outside = dir + "/outside";
	ASSERT_EQ(0, mkdir(outside.c_str(), 0700));
	iotest::writeFile(outside + "/stone.lua", "outside");
	// The links cover a folder, an existing file and a file that does not exist. The last matters
	// because creating through a dangling link would make a new file outside.
	ASSERT_EQ(0, symlink(outside.c_str(), (dir + "/away").c_str()));
	ASSERT_EQ(0, symlink((outside + "/stone.lua").c_str(), (dir + "/stone.lua").c_str()));
	ASSERT_EQ(0, symlink((outside + "/new.lua").c_str(), (dir + "/dangling.lua").c_str()));
	// The names try a link as a folder on the way, a folder to be made behind a link, a link as
	// the file itself, and a ".." step. Each must fail at opening, with nothing created in the
	// root.
	for (const char* name : {"away/stone.lua", "away/new/x.lua", "stone.lua", "dangling.lua", "x/.."})
		EXPECT_EQ(iotest::messageOf<io::IOException>([&] { AppDataOutputStream out(name); }),
			"Failed to open " + str(AppDataOutputStream::pathOf(name)) + " for writing")
			<< name;
	EXPECT_EQ(iotest::readFile(outside + "/stone.lua"), "outside");
	EXPECT_EQ(listing(), "away;dangling.lua;outside;stone.lua;");
	EXPECT_EQ(iotest::readFile(dir + "/outside/stone.lua"), "outside");

	// A folder swapped for a link while a save runs: the save lands in the folder it opened.
	ASSERT_EQ(0, mkdir((dir + "/sub").c_str(), 0700));
	{
		AppDataOutputStream out("sub/marble.lua");
		out.write("saved", 5);
		// The stream was opened on the original folder, so its rename must work from that open
		// folder and not look the path up again. Otherwise the close would follow the new link and
		// write outside.
		ASSERT_EQ(0, rename((dir + "/sub").c_str(), (dir + "/moved").c_str()));
		ASSERT_EQ(0, symlink(outside.c_str(), (dir + "/sub").c_str()));
		out.close();
	}
	EXPECT_EQ(iotest::readFile(dir + "/moved/marble.lua"), "saved");
	EXPECT_EQ(iotest::readFile(outside + "/marble.lua"), "<missing>");
}

TEST_F(AppDataStreamTest, ARootThatIsALinkIsSavedInto)
{
	ASSERT_EQ(0, mkdir((dir + "/real").c_str(), 0700));
	// Links are refused below the root, but the root itself may be one, as when a user has moved
	// the data folder elsewhere. Folders missing behind it are still made.
	ASSERT_EQ(0, symlink("real", (dir + "/linked").c_str()));
	AppDataOutputStream::setRootPath((dir + "/linked").c_str());
	AppDataInputStream::setRootPath((dir + "/linked").c_str());
	{
		AppDataOutputStream out("sub/settings.lua");
		out.write("s", 1);
		out.close();
	}
	EXPECT_EQ(iotest::readFile(dir + "/real/sub/settings.lua"), "s");
	AppDataInputStream in("sub/settings.lua");
	EXPECT_EQ(in.available(), 1);
}
