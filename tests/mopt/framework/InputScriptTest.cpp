/*
 * Script text is turned into events sorted by frame, from a string in memory or from a file or
 * pipe, and compared with the events or messages expected. parseInputScript reports through its
 * error and ok arguments, while readInputScript throws io::IOException. Inputs that must exist on
 * disk are made in a scratch folder. The reads that could fill memory run in a child process, so a
 * runaway read ends the child and not the test run.
 */
#include <framework/linux/InputScript.h>
#include <io/IOException.h>
#include <support/GuardedChild.h>
#include <support/SanitizerAllocator.h>
#include <support/ScratchFolder.h>
#include <gtest/gtest.h>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <thread>
#include <sys/stat.h>

using framework::App;
using framework::desktop::parseInputScript;
using framework::desktop::ScriptEvent;

TEST(InputScript, ParsesEveryEventSortedByFrame)
{
	// The first event written belongs to frame 5 and must come out at index 6, behind the six
	// events of frames 1 to 4. The comment line and the empty line yield nothing, which leaves
	// twelve events.
	const std::string text = "# comment line\n"
							 "5 up 3 10 20\n"
							 "\n"
							 "1 down 3 7 8   # trailing comment\n"
							 "1 move 3 9 9\n"
							 "2 cancel 4 0 0\n"
							 "3 press VOLUME_UP\n"
							 "3 release KEY_BACK\n"
							 "4 accel 0.5 -1 0\n"
							 "6 resign\n"
							 "7 activate\n"
							 "8 dt 0.02\n"
							 "9 screenshot out.png\n"
							 "10 quit\n";
	std::string error;
	bool ok = false;
	const std::vector<ScriptEvent> e = parseInputScript(text, error, ok);
	ASSERT_TRUE(ok) << error;
	ASSERT_EQ(e.size(), 12u);
	EXPECT_EQ(e[0].kind, ScriptEvent::TOUCH_DOWN);
	EXPECT_EQ(e[0].frame, 1);
	EXPECT_EQ(e[0].id, 3u);
	EXPECT_EQ(e[0].x, 7);
	EXPECT_EQ(e[0].y, 8);
	EXPECT_EQ(e[1].kind, ScriptEvent::TOUCH_MOVE); // same frame: file order kept
	EXPECT_EQ(e[2].kind, ScriptEvent::TOUCH_CANCEL);
	EXPECT_EQ(e[3].kind, ScriptEvent::KEY_PRESS);
	EXPECT_EQ(e[3].key, App::KEY_VOLUME_UP);
	EXPECT_EQ(e[4].key, App::KEY_BACK);
	EXPECT_EQ(e[5].kind, ScriptEvent::ACCEL);
	EXPECT_FLOAT_EQ(e[5].ax, 0.5f);
	EXPECT_FLOAT_EQ(e[5].ay, -1.0f);
	EXPECT_EQ(e[6].kind, ScriptEvent::TOUCH_UP);
	EXPECT_EQ(e[6].frame, 5);
	EXPECT_EQ(e[7].kind, ScriptEvent::RESIGN);
	EXPECT_EQ(e[8].kind, ScriptEvent::ACTIVATE);
	EXPECT_DOUBLE_EQ(e[9].seconds, 0.02);
	EXPECT_EQ(e[10].file, "out.png");
	EXPECT_EQ(e[11].kind, ScriptEvent::QUIT);
}

TEST(InputScript, NamesTheBadLine)
{
	const struct
	{
		const char* text;
		const char* error;
	} cases[] = {
		{"x down 1 2 3\n", "line 1: a frame number (0 or more) must come first"},
		{"-1 quit\n", "line 1: a frame number (0 or more) must come first"},
		{"1 quit\n2\n", "line 2: an event must follow the frame number"},
		{"1 jump\n", "line 1: unknown event jump"},
		{"1 down 1 2\n", "line 1: down needs ID X Y"},
		{"1 down -1 2 3\n", "line 1: down needs ID X Y"},
		{"1 press VOLUME\n", "line 1: unknown key VOLUME"},
		{"1 release\n", "line 1: release needs a key name"},
		{"1 accel 1 nan 0\n", "line 1: accel needs X Y Z"},
		{"1 dt -0.5\n", "line 1: dt needs a time step in seconds (0 to 10)"},
		{"1 screenshot\n", "line 1: screenshot needs a file name"},
		{"# ok\n1 quit now\n", "line 2: unexpected now"},
	};
	for (const auto& c : cases)
	{
		std::string error;
		// Starts as the opposite of what is expected, so the parser has to write it itself.
		bool ok = true;
		// The list must be empty even when an earlier line was good, as with "1 quit" before the
		// bare "2".
		EXPECT_TRUE(parseInputScript(c.text, error, ok).empty());
		EXPECT_FALSE(ok) << c.text;
		EXPECT_EQ(error, c.error) << c.text;
	}
}

TEST(InputScript, AMissingFileIsAnIOException)
{
	EXPECT_THROW(framework::desktop::readInputScript("/nonexistent/input.txt"), io::IOException);
}

TEST(InputScript, ReadingFailuresGiveTheSystemsReason)
{
	// Linux lets a directory be opened for reading and fails the read with EISDIR, so a successful
	// open alone proves nothing about "/".
	const struct
	{
		const char* path;
		int error;
	} cases[] = {{"/nonexistent/input.txt", ENOENT}, {"/", EISDIR}};
	for (const auto& c : cases)
	{
		try
		{
			framework::desktop::readInputScript(c.path);
			ADD_FAILURE() << c.path;
		}
		catch (const io::IOException& e)
		{
			EXPECT_EQ(std::string(e.getMessage().format().c_str()),
				std::string("Failed to open ") + c.path + ": " + std::strerror(c.error));
		}
	}
}

// A device never ends and a huge file is no script: each is refused with its reason, quickly and
// without taking the memory it would fill (the child's address space is bounded to 1 GiB, but
// under a sanitizer, whose shadow alone takes more).
TEST(InputScript, OnlyAFileOrAPipeOfBoundedSizeIsRead)
{
	fixture::ScratchFolder dir("input-script");
	// One event, then empty lines up to the limit, and one byte more.
	std::string text = "0 press A\n";
	// The ten bytes of the event are padded to exactly the limit, which must still be read; the
	// huge file is that text and one more newline.
	text.resize(framework::desktop::MAX_INPUT_SCRIPT_BYTES, '\n');
	const std::string fits = dir.write("fits.txt", text);
	const std::string huge = dir.write("huge.txt", text + "\n");
	const struct
	{
		std::string path;
		std::string message; // empty: read
	} cases[] = {
		{"/dev/zero", "Failed to open /dev/zero: not a regular file or a pipe"},
		{huge, "Bad input script " + huge + ": longer than 16 MiB"},
		{fits, ""},
	};
	for (const auto& c : cases)
	{
		// The child answers 0 for the expected outcome, 1 when reading succeeded but should not
		// have or gave other than one event, and 2 for a wrong message.
		const fixture::ChildEnd end = fixture::runGuardedChild(
			[&] {
#ifndef SANITIZER_ALLOCATOR
				// Set inside the child because an unprivileged process cannot raise a hard limit
				// again once it is lowered.
				const rlimit space = {rlim_t(1) << 30, rlim_t(1) << 30};
				setrlimit(RLIMIT_AS, &space);
#endif
				try
				{
					return framework::desktop::readInputScript(c.path).size() == 1 && c.message.empty() ? 0 : 1;
				}
				catch (const io::IOException& e)
				{
					return std::string(e.getMessage().format().c_str()) == c.message ? 0 : 2;
				}
			},
			20);
		EXPECT_EQ(end.status, 0) << c.path << " (signal " << end.signal << ")";
	}
}

TEST(InputScript, APipeIsReadToItsEnd)
{
	fixture::ScratchFolder dir("input-script");
	const std::string fifo = dir.path("events");
	ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
	// Opening a pipe for writing blocks until a reader opens it, hence the thread. The temporary
	// stream closes at the end of the statement, and that gives the reader its end of file.
	std::thread writer([&] { std::ofstream(fifo) << "2 press A\n1 press B\n"; });
	const std::vector<ScriptEvent> events = framework::desktop::readInputScript(fifo);
	// Joined before the assertion: a failing ASSERT returns at once, and destroying a thread that
	// is still joinable terminates the process.
	writer.join();
	ASSERT_EQ(events.size(), 2u);
	EXPECT_EQ(events[0].frame, 1);
	EXPECT_EQ(events[1].frame, 2);
}

// Names of keys on the keyboard press what those keys press: Escape is the back key, + and -
// the volume keys, as --help says; every other name is its own key.
TEST(InputScript, KeyboardKeyNamesActAsTheKeysDo)
{
	// Letter case and a KEY_ prefix make no difference to a name, and MULTIPLY stays itself
	// although its neighbours ADD and SUBTRACT become volume keys.
	const struct
	{
		const char* name;
		App::KeyType key;
	} cases[] = {
		{"ESCAPE", App::KEY_BACK},
		{"escape", App::KEY_BACK},
		{"ADD", App::KEY_VOLUME_UP},
		{"SUBTRACT", App::KEY_VOLUME_DOWN},
		{"KEY_BACK", App::KEY_BACK},
		{"VOLUME_UP", App::KEY_VOLUME_UP},
		{"MULTIPLY", App::KEY_MULTIPLY},
		{"RETURN", App::KEY_RETURN},
		{"A", App::KEY_A},
	};
	for (const auto& c : cases)
	{
		std::string error;
		bool ok = false;
		const std::vector<ScriptEvent> e = parseInputScript(std::string("0 press ") + c.name + "\n", error, ok);
		ASSERT_TRUE(ok) << error;
		ASSERT_EQ(e.size(), 1u);
		EXPECT_EQ(e[0].key, c.key) << c.name;
	}
}
