/*
 * Exercises FileInputStream and FileOutputStream on real files in a scratch folder. The fixture
 * writes a plain file and a bundle file, then installs a FileBundle in the static
 * FileInputStream::sm_fileBundle, so that a registered name opens as a window of the bundle file
 * and another name opens as a file on disk. The tests compare reading, skipping and seeking in
 * both modes, then the refusals with their messages, and lastly what the output stream does with
 * old content, links and pipes.
 */
#include "IoTestSupport.h"
#include <support/GuardedChild.h>
#include <support/ShownFileName.h>
#include <io/FileBundle.h>
#include <io/FileInputStream.h>
#include <io/FileNotFoundException.h>
#include <io/FileOutputStream.h>
#include <io/FilterInputStream.h>
#include <lang/Ptr.h>

using io::FileInputStream;
using io::InputStream;
using iotest::str;

namespace
{

class FileStreamTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		dir = scratch.path();
		plain = dir + "/plain.bin";
		iotest::writeFile(plain, "0123456789");
		// Bundle bytes: byte i is 'A' + i % 26, so every window's content is known.
		std::string bytes;
		for (int i = 0; i < 200; ++i)
			bytes += (char)('A' + i % 26);
		bundleBytes = bytes;
		bundlePath = dir + "/pack.bundle";
		iotest::writeFile(bundlePath, bytes);

		bundle = new io::FileBundle;
		// The arguments after the name are the file that holds the bytes, the offset and the
		// length. This window is bytes 100 to 104; as 100 % 26 is 22, it reads "WXYZA".
		bundle->addFile("data/window.txt", bundlePath.c_str(), 100, 5);
		bundle->addFile("data/first.txt", bundlePath.c_str(), 0, 3);
		// Registering a file that does not exist is accepted; the failure is expected when a
		// stream is opened on the name.
		bundle->addFile("data/lost.txt", (dir + "/missing.bundle").c_str(), 0, 3);
		bundle->addFile("data/negative.txt", bundlePath.c_str(), -5, 3); // never opened as a window
		bundle->addFile("data/folder.txt", dir.c_str(), 0, 3);
		FileInputStream::sm_fileBundle = bundle;
	}

	// The static pointer outlasts the fixture object, so without this a later test would still
	// find this test's entries installed.
	void TearDown() override { FileInputStream::sm_fileBundle = nullptr; }

	// Declared before the bundle and so destroyed after it; the bundle's entries name files in
	// this folder.
	fixture::ScratchFolder scratch{"io"};
	std::string dir, plain, bundlePath, bundleBytes;
	lang::Ptr<io::FileBundle> bundle;
};

} // namespace

TEST_F(FileStreamTest, PlainFileReadsToTheEnd)
{
	FileInputStream in(plain.c_str());
	EXPECT_FALSE(in.isWindow());
	char buf[100];
	EXPECT_EQ(in.available(), 10);
	EXPECT_EQ(in.read(buf, 3), 3);
	EXPECT_EQ(in.available(), 7);
	EXPECT_EQ(in.available(), 7); // measuring does not move the position
	// With 7 bytes left, a request for 100 gives a short count and no error. The end shows only in
	// the next read, which gives 0.
	EXPECT_EQ(in.read(buf, 100), 7);
	EXPECT_EQ(std::string(buf, 7), "3456789");
	EXPECT_EQ(in.read(buf, 100), 0);
	// A negative length is answered with 0 here, not with an exception.
	EXPECT_EQ(in.read(buf, -1), 0);
	EXPECT_EQ(str(in.toString()), plain);
}

TEST_F(FileStreamTest, PlainFileSkipAndSeek)
{
	FileInputStream in(plain.c_str());
	EXPECT_EQ(in.skip(4), 4);
	// The position is 4 of 10, so the skip stops at the end and reports the 6 bytes it really
	// passed.
	EXPECT_EQ(in.skip(100), 6);
	EXPECT_EQ(in.skip(1), 0);
	// An offset from the end is added to it: -2 lands on 8 and leaves 2 bytes.
	EXPECT_TRUE(in.seek(-2, InputStream::SEEKMODE_END));
	EXPECT_EQ(in.available(), 2);
	EXPECT_TRUE(in.seek(1, InputStream::SEEKMODE_BEGIN));
	// Position 1 plus 2 is 3, so the next byte is '3' and 6 of the 10 bytes are left after it.
	EXPECT_TRUE(in.seek(2, InputStream::SEEKMODE_CURRENT));
	char c;
	EXPECT_EQ(in.read(&c, 1), 1);
	EXPECT_EQ(c, '3');
	// An unknown mode is refused and must leave the position at 4.
	EXPECT_FALSE(in.seek(0, (InputStream::SeekMode)7));
	EXPECT_EQ(in.available(), 6);
}

TEST_F(FileStreamTest, WindowBehavesAsTheWholeFile)
{
	FileInputStream in("data/window.txt");
	EXPECT_TRUE(in.isWindow());
	EXPECT_EQ(str(in.toString()), "data/window.txt");
	EXPECT_EQ(in.available(), 5);
	char buf[8];
	// The bundle file goes on well past byte 104, so a read that is not cut to the window would
	// return 8 bytes of it here.
	EXPECT_EQ(in.read(buf, 8), 5);
	EXPECT_EQ(std::string(buf, 5), bundleBytes.substr(100, 5));
	EXPECT_EQ(in.read(buf, 8), 0);
	EXPECT_EQ(in.available(), 0);
}

TEST_F(FileStreamTest, WindowSeeksCountFromTheWindow)
{
	FileInputStream in("data/window.txt");
	char c;
	// Offset 2 means bundle byte 102, with 5 - 2 = 3 bytes left.
	EXPECT_TRUE(in.seek(2, InputStream::SEEKMODE_BEGIN));
	EXPECT_EQ(in.available(), 3);
	EXPECT_EQ(in.read(&c, 1), 1);
	EXPECT_EQ(c, bundleBytes[102]);

	// The end is the window's end at bundle offset 105, so -1 is byte 104 and not the last byte of
	// the bundle file.
	EXPECT_TRUE(in.seek(-1, InputStream::SEEKMODE_END));
	EXPECT_EQ(in.available(), 1);
	EXPECT_EQ(in.read(&c, 1), 1);
	EXPECT_EQ(c, bundleBytes[104]);

	EXPECT_TRUE(in.seek(1, InputStream::SEEKMODE_BEGIN));
	EXPECT_TRUE(in.seek(1, InputStream::SEEKMODE_CURRENT));
	EXPECT_EQ(in.available(), 3);
	EXPECT_EQ(in.read(&c, 1), 1);
	EXPECT_EQ(c, bundleBytes[102]);
}

TEST_F(FileStreamTest, WindowRefusesSeeksIntoNeighbours)
{
	FileInputStream in("data/window.txt");
	ASSERT_TRUE(in.seek(2, InputStream::SEEKMODE_BEGIN));
	// From position 2 in a window of 5 the refused targets are -1 or 6, for instance 2 - 3 = -1
	// and 5 + 1 = 6. The bundle file has bytes at those places, so only the window's own limits
	// can refuse them. The last case is an unknown mode.
	const struct
	{
		int offset;
		InputStream::SeekMode mode;
	} refused[] = {
		{-1, InputStream::SEEKMODE_BEGIN},
		{6, InputStream::SEEKMODE_BEGIN},
		{-3, InputStream::SEEKMODE_CURRENT},
		{4, InputStream::SEEKMODE_CURRENT},
		{1, InputStream::SEEKMODE_END},
		{-6, InputStream::SEEKMODE_END},
		{0, (InputStream::SeekMode)7},
	};
	for (const auto& r : refused)
	{
		EXPECT_FALSE(in.seek(r.offset, r.mode)) << r.offset << " mode " << r.mode;
		// A refused seek must leave the position at 2, or the relative cases after it would count
		// from elsewhere.
		EXPECT_EQ(in.available(), 3);
	}
	char c;
	EXPECT_EQ(in.read(&c, 1), 1);
	EXPECT_EQ(c, bundleBytes[102]);
	// The window's end itself is a valid target, and a read there gives 0 although the bundle file
	// has a byte 105.
	EXPECT_TRUE(in.seek(5, InputStream::SEEKMODE_BEGIN));
	EXPECT_EQ(in.read(&c, 1), 0);
}

TEST_F(FileStreamTest, WindowSkipAndWindowAtOffsetZero)
{
	FileInputStream in("data/window.txt");
	EXPECT_EQ(in.skip(100), 5);
	EXPECT_EQ(in.available(), 0);

	// A window that starts at offset 0 must still stop after its 3 bytes.
	FileInputStream first("data/first.txt");
	char buf[8];
	EXPECT_EQ(first.read(buf, 8), 3);
	EXPECT_EQ(std::string(buf, 3), "ABC");
}

TEST_F(FileStreamTest, FilterAnswersForTheFile)
{
	FileInputStream in("data/window.txt");
	// The filter holds no file of its own, so name and size have to come from the stream it wraps.
	// That stream is declared first and so outlives the filter.
	io::FilterInputStream filter(&in);
	EXPECT_EQ(str(filter.toString()), "data/window.txt");
	EXPECT_EQ(filter.available(), 5);
}

TEST_F(FileStreamTest, OpenFailuresNameTheRequestedFile)
{
	// Names of exact lengths lie in a short folder that does not exist, so that they do not depend
	// on where the scratch folder lives.
	const std::string absent = "/absent-folder";
	// The folder name has 14 characters; with the slash and 113 letters the path has 128, the
	// longest shown whole here.
	const std::string missing128 = absent + "/" + std::string(127 - absent.size(), 'm');
	ASSERT_EQ(missing128.size(), 128u);
	// One of 200 characters is shown as "... " and its last 124, which starts at character 76 and
	// again makes 128.
	const std::string missing200 = absent + "/" + std::string(199 - absent.size(), 'm');
	// For bundle entries the message must show the name that was asked for, not the path of the
	// bundle file behind it.
	const struct
	{
		std::string name;
		std::string shown;
	} cases[] = {
		{dir + "/nothing", shownFileName(dir + "/nothing")},
		{missing128, missing128},
		{missing200, "... " + missing200.substr(200 - 124)},
		{"data/lost.txt", "data/lost.txt"},
		{"data/negative.txt", "data/negative.txt"},
		// A folder is no file, whether named directly or as a bundle.
		{dir, shownFileName(dir)},
		{"data/folder.txt", "data/folder.txt"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(iotest::messageOf<io::IOException>([&] { FileInputStream in(c.name.c_str()); }),
			"Failed to open " + c.shown);
	}
}

TEST_F(FileStreamTest, APipeIsNoFileAndIsRefusedWithoutWaitingForAWriter)
{
	// Opening a pipe for reading waits until something opens it for writing: here nothing will.
	const std::string pipe = dir + "/ui.png";
	ASSERT_EQ(0, mkfifo(pipe.c_str(), 0600));
	bundle->addFile("data/pipe.txt", pipe.c_str(), 0, 3);
	std::string shown[2];
	const fixture::ChildEnd end = fixture::runGuardedChild([&] {
		// The pipe is tried both by its own path and as the file behind a bundle entry. The child
		// returns 1 at the first wrong message, which the parent sees as the status.
		const std::string names[] = {pipe, "data/pipe.txt"};
		for (const std::string& name : names)
			if (iotest::messageOf<io::IOException>([&] { FileInputStream in(name.c_str()); }) !=
				"Failed to open " + shownFileName(name))
				return 1;
		return 0;
	});
	EXPECT_EQ(0, end.signal) << "the opening waited for a writer";
	EXPECT_EQ(0, end.status) << "the pipe was not refused with the usual message";
}

TEST_F(FileStreamTest, StreamsOpenedBeforeInstallKeepTheirMode)
{
	// With no bundle installed the name is taken as a path on disk, where nothing is found.
	FileInputStream::sm_fileBundle = nullptr;
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { FileInputStream in("data/window.txt"); }),
		"Failed to open data/window.txt");
	FileInputStream direct(plain.c_str());
	// Installing a bundle must not change a stream that is already open: it still measures the
	// whole plain file.
	FileInputStream::sm_fileBundle = bundle;
	EXPECT_EQ(direct.available(), 10);
}

TEST_F(FileStreamTest, OutputStreamTruncatesAndWrites)
{
	const std::string path = dir + "/out.bin";
	// The old content is longer than what is written below, so a file that was not truncated would
	// show a leftover tail.
	iotest::writeFile(path, "old content");
	{
		io::FileOutputStream out(path.c_str());
		// Checked before the first write: the opening itself empties the file.
		EXPECT_EQ(iotest::readFile(path), "");
		out.write("new", 3);
		out.write("", 0);
		EXPECT_EQ(str(out.toString()), path);
		// A length of zero is accepted, but a negative one throws and must add nothing to the
		// file.
		EXPECT_EQ(
			iotest::messageOf<io::IOException>([&] { out.write("x", -1); }), "Failed to write -1 bytes to " + path);
	}
	// Read after the block has destroyed the stream, so the result does not depend on whether
	// writes are buffered.
	EXPECT_EQ(iotest::readFile(path), "new");
}

TEST_F(FileStreamTest, OutputOpenFailureIsFileNotFound)
{
	const std::string path = dir + "/no/such/folder/out.bin";
	EXPECT_EQ(iotest::messageOf<io::FileNotFoundException>([&] { io::FileOutputStream out(path.c_str()); }),
		"Failed to open " + path + " for writing");
	// The same failure must also reach a handler for IOException, with the same text.
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { io::FileOutputStream out(path.c_str()); }),
		"Failed to open " + path + " for writing");
}

TEST_F(FileStreamTest, OutputBelowAFolderWritesOnlyARegularFileReachedWithoutLinks)
{
	// The folder itself may be a link; nothing below it is reached through one.
	const std::string outside = dir + "/outside", folder = dir + "/folder";
	ASSERT_EQ(0, mkdir(outside.c_str(), 0700));
	ASSERT_EQ(0, mkdir((dir + "/real").c_str(), 0700));
	// A relative link target is resolved from the folder that holds the link, so this leads to dir
	// + "/real".
	ASSERT_EQ(0, symlink("real", folder.c_str()));
	ASSERT_EQ(0, mkdir((folder + "/sub").c_str(), 0700));
	iotest::writeFile(outside + "/stone.lua", "outside");
	iotest::writeFile(folder + "/sub/old.lua", "old content");
	// Three links lead out: one to a folder, one to an existing file, and one to a file that is
	// not there, which an opening that follows links would create.
	ASSERT_EQ(0, symlink(outside.c_str(), (folder + "/away").c_str()));
	ASSERT_EQ(0, symlink((outside + "/stone.lua").c_str(), (folder + "/stone.lua").c_str()));
	ASSERT_EQ(0, symlink((outside + "/new.lua").c_str(), (folder + "/dangling.lua").c_str()));
	ASSERT_EQ(0, mkfifo((folder + "/pipe.lua").c_str(), 0600));
	// A doubled slash is accepted, but "." and ".." steps are refused even where, as in
	// "sub/../x.lua", they would stay inside the folder. "sub" is a folder, and "sub/" names no
	// file at all.
	const struct
	{
		const char* name;
		bool opens;
	} cases[] = {
		{"sub/old.lua", true},
		{"sub/new.lua", true},
		{"sub//double.lua", true},
		{"away/stone.lua", false},
		{"stone.lua", false},
		{"dangling.lua", false},
		{"pipe.lua", false},
		{"sub", false},
		{"missing/x.lua", false},
		{"sub/../x.lua", false},
		{"./x.lua", false},
		{"sub/", false},
	};
	// Run where a wait on the pipe would be ended, so that the test fails instead of holding the run.
	const fixture::ChildEnd end = fixture::runGuardedChild([&] {
		// A failed EXPECT in a child process is not recorded in the parent, so mismatches are
		// printed and counted, and the count comes back as the status.
		int wrong = 0;
		for (const auto& c : cases)
		{
			const std::string error = iotest::messageOf<io::FileNotFoundException>([&] {
				// The folder and the name below it are passed apart, since a link is allowed in
				// the first and refused in the second.
				io::FileOutputStream out((folder + "/").c_str(), c.name);
				out.write("new", 3);
			});
			const std::string expected =
				c.opens ? "<no exception>" : "Failed to open " + folder + "/" + c.name + " for writing";
			if (error != expected)
			{
				fprintf(stderr, "%s: \"%s\"\n", c.name, error.c_str());
				++wrong;
			}
		}
		return wrong;
	});
	EXPECT_EQ(0, end.signal) << "the opening waited on the pipe";
	EXPECT_EQ(0, end.status) << "cases with other outcomes than expected (see above)";
	// Read through the real folder, which shows that the writes went where the folder link leads.
	// The files outside must be neither changed nor created.
	EXPECT_EQ(iotest::readFile(dir + "/real/sub/old.lua"), "new");
	EXPECT_EQ(iotest::readFile(dir + "/real/sub/new.lua"), "new");
	EXPECT_EQ(iotest::readFile(outside + "/stone.lua"), "outside");
	EXPECT_EQ(iotest::readFile(outside + "/new.lua"), "<missing>");
	EXPECT_NE(0, access((folder + "/missing").c_str(), F_OK)) << "a folder was made";
}
