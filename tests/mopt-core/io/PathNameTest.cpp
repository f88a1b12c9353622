/*
 * Checks how PathName splits, joins and resolves path text, together with the free functions
 * pathInFolder, nameInFolder and folderOfPath. Tables pair inputs with the expected text, in which
 * backslashes have become slashes. The two groups treat a folder differently: PathName resolves
 * dot steps over the whole joined path, while the free functions keep the folder as it is named
 * and resolve only the name below it. The last tests cover the length limits and the independence
 * of copies.
 */
#include "IoTestSupport.h"
#include <io/IOException.h>
#include <io/PathName.h>
#include <utility>

using io::PathName;
using iotest::str;

TEST(PathNameTest, SplitsIntoParts)
{
	// The suffix starts at the last dot of the last component, so "archive.tar.gz" gives ".gz"
	// while "a.b/c" has none. A name like ".hidden" is all suffix with an empty base, and the
	// directory keeps its closing slash.
	const struct
	{
		const char* path;
		const char* whole;
		const char* drive;
		const char* dir;
		const char* base;
		const char* suffix;
	} cases[] = {
		{"a\\b\\c.txt", "a/b/c.txt", "", "a/b/", "c", ".txt"},
		{"C:\\x\\y.png", "C:/x/y.png", "C:", "/x/", "y", ".png"},
		{"archive.tar.gz", "archive.tar.gz", "", "", "archive.tar", ".gz"},
		{".hidden", ".hidden", "", "", "", ".hidden"},
		{"a.b/c", "a.b/c", "", "a.b/", "c", ""},
		{"/a/b/", "/a/b/", "", "/a/b/", "", ""},
		{"", "", "", "", "", ""},
	};
	for (const auto& c : cases)
	{
		PathName p{lang::String(c.path)};
		EXPECT_EQ(str(p.toString()), c.whole) << c.path;
		EXPECT_STREQ(p.drive(), c.drive) << c.path;
		EXPECT_STREQ(p.directory(), c.dir) << c.path;
		EXPECT_EQ(str(p.basename()), c.base) << c.path;
		EXPECT_STREQ(p.suffix(), c.suffix) << c.path;
		EXPECT_EQ(str(p.filename()), std::string(c.base) + c.suffix) << c.path;
	}
}

TEST(PathNameTest, ResolvesDotSteps)
{
	// A step is resolved only where a slash follows it, so "a/.." stays. A climb with nothing left
	// to cancel is kept in a relative path: in "a/../../b" the first climb removes "a" and the
	// second remains. After a leading slash it is dropped together with that slash. A component
	// that merely ends in a dot, as in "x/ab./c", goes as a whole.
	const struct
	{
		const char* path;
		const char* result;
	} cases[] = {
		{"a/b/../c", "a/c"},
		{"a/b/c/../../d", "a/d"},
		{"a/./././b", "a/b"},
		{"./a", "a"},
		{"../a", "../a"},
		{"a/../../b", "../b"},
		{"/../a", "a"},
		{"a/..", "a/.."},
		{"a/.", "a/."},
		{"a//b", "a//b"},
		{"x/ab./c", "x/c"},
		{"a\\b\\..\\c", "a/c"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(str(PathName(lang::String(c.path)).toString()), c.result) << c.path;
}

TEST(PathNameTest, JoinsFolderAndName)
{
	// A slash is added only if neither side brings one and the folder is not empty. Steps are
	// resolved after the joining, so "..\\x" cancels "data".
	const struct
	{
		const char* folder;
		const char* name;
		const char* result;
	} cases[] = {
		{"data", "/x.png", "data/x.png"},
		{"data/", "x.png", "data/x.png"},
		{"data", "x.png", "data/x.png"},
		{"", "/x.png", "/x.png"},
		{"data", "", "data/"},
		{"data\\", "..\\x", "x"},
		{"a/b", "../c", "a/c"},
	};
	for (const auto& c : cases)
		EXPECT_EQ(str(PathName(c.folder, c.name).toString()), c.result) << c.folder << " + " << c.name;
}

TEST(PathNameTest, InFolderTakesTheFolderAsItIsNamedAndResolvesTheName)
{
	// Text such as "ap..x" or "dot." survives in the folder, whereas the same kind of text in the
	// name is resolved: "sub/b./a" becomes "sub/a". In "a/../../../b" one climb cancels "a" and
	// the other two are kept.
	const struct
	{
		const char* folder;
		const char* name;
		const char* path;
	} cases[] = {
		{"/r/ap..x", "a.lua", "/r/ap..x/a.lua"},
		{"/r/dot./", "a.lua", "/r/dot./a.lua"},
		{"/r/dot.", "", "/r/dot./"},
		{"/r/..x\\", "\\a\\b", "/r/..x/a/b"},
		{"/r/x", "sub/../a", "/r/x/a"},
		{"/r/x", "sub/b./a", "/r/x/sub/a"},
		{"/r/x", "a/..", "/r/x/a/.."},
		// Names that climb above the folder keep the climbs.
		{"/r/x", "../a", "/r/x/../a"},
		{"/r/x", "a../b", "/r/x/../b"},
		{"/r/x", "a/../../../b", "/r/x/../../b"},
		{"/r/x", "..y/b", "/r/x/..//b"},
		// No folder: the name as PathName resolves it.
		{"", "a../b", "b"},
		{"", "/a", "/a"},
		{"", "../a", "../a"},
	};
	for (const auto& c : cases)
	{
		EXPECT_EQ(str(io::pathInFolder(c.folder, c.name)), c.path) << c.folder << " + " << c.name;
		// An empty name gives the folder with its closing slash. Adding nameInFolder to that must
		// rebuild the full path, which holds the two functions to the same rules.
		const std::string folder = str(io::pathInFolder(c.folder, ""));
		EXPECT_EQ(folder + str(io::nameInFolder(c.folder, c.name)), c.path) << c.folder << " + " << c.name;
	}

	// The limit applies to the name alone: 249 characters pass even below a folder of 300, and 250
	// throw.
	const std::string longest(249, 'n'), tooLong(250, 'n');
	const std::string folder(300, 'f');
	EXPECT_EQ(str(io::pathInFolder(folder.c_str(), longest.c_str())), folder + "/" + longest);
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { io::pathInFolder(folder.c_str(), tooLong.c_str()); }),
		"Too long path name: \"" + folder + "\" and \"" + tooLong + "\"");
}

TEST(PathNameTest, FolderOfAPathKeepsItsFoldersAsTheyAreNamed)
{
	// A closing slash does not count as an empty last name, so "/r/dot./x/" gives the folder of
	// "x". Both "/x" and "file" give an empty result, so a caller cannot tell the root from no
	// folder.
	const std::pair<const char*, const char*> cases[] = {{"/r/ap..x/a.sheet", "/r/ap..x"}, {"/r/dot./x/", "/r/dot."},
		{"a\\b\\c.png", "a/b"}, {"file", ""}, {"/x", ""}, {"", ""}};
	for (const auto& c : cases)
		EXPECT_EQ(str(io::folderOfPath(c.first)), c.second) << c.first;
}

TEST(PathNameTest, Parent)
{
	// The drive is kept when the last folder goes: "c:/x" leaves "c:", still reported as a drive.
	const struct
	{
		const char* path;
		const char* parent;
		const char* drive;
	} cases[] = {
		{"a/b/c.txt", "a/b", ""},
		{"a/b/", "a", ""},
		{"file", "", ""},
		{"/x", "", ""},
		{"c:/x", "c:", "c:"},
		{"", "", ""},
	};
	for (const auto& c : cases)
	{
		const PathName parent = PathName(lang::String(c.path)).parent();
		EXPECT_EQ(str(parent.toString()), c.parent) << c.path;
		EXPECT_STREQ(parent.drive(), c.drive) << c.path;
	}
}

TEST(PathNameTest, LengthLimits)
{
	// Two checks follow one another: 250 characters fail the length test, while 249 pass it and
	// then overflow the buffer. The sizes in the messages fit twice the length plus 4: 2 * 249 + 4
	// = 502.
	const std::string max(248, 'n');
	EXPECT_EQ(str(PathName(lang::String(max.c_str())).basename()), max);

	const std::string overflow(249, 'n');
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { PathName p{lang::String(overflow.c_str())}; }),
		"Path name buffer overflow, 502 bytes. Initial path name was \"" + overflow + "\".");

	const std::string tooLong(250, 'n');
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { PathName p{lang::String(tooLong.c_str())}; }),
		"Too long path name: \"" + tooLong + "\"");

	// Together these are 251 characters, fewer than the 252 that pass the length test below, so
	// the folder is also limited on its own.
	const std::string folder250(250, 'f');
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { PathName p(folder250.c_str(), "x"); }),
		"Too long path name: \"" + folder250 + "\" and \"x\"");
	// Joined with a slash, 100 and 152 characters make 253, and 2 * 253 + 4 = 510.
	const std::string folder100(100, 'f');
	const std::string name153(153, 'n');
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { PathName p(folder100.c_str(), name153.c_str()); }),
		"Too long path name: \"" + folder100 + "\" and \"" + name153 + "\"");
	const std::string name152(152, 'n');
	// 152 passes the length test; the joined path then overflows the arena.
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { PathName p(folder100.c_str(), name152.c_str()); }).substr(0, 36),
		"Path name buffer overflow, 510 bytes");
}

TEST(PathNameTest, CopiesAreIndependent)
{
	PathName copy;
	{
		PathName source{lang::String("dir/sub/file.ext")};
		copy = source;
		PathName constructed(source);
		PathName moved(std::move(source));
		// Giving the source new content must not reach the objects made from it. The parts are
		// handed out as plain character pointers, so a copy that kept the source's pointers would
		// fail here or after the block.
		source = PathName(lang::String("other/x.y"));
		EXPECT_EQ(str(constructed.basename()), "file");
		EXPECT_EQ(str(moved.toString()), "dir/sub/file.ext");
	}
	// The source is gone; the copy's parts live in its own arena.
	EXPECT_EQ(str(copy.toString()), "dir/sub/file.ext");
	EXPECT_STREQ(copy.directory(), "dir/sub/");
	EXPECT_EQ(str(copy.filename()), "file.ext");
	EXPECT_EQ(str(copy.parent().toString()), "dir/sub");
}
