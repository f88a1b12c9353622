// The bundle writer: one bundle file and the index the game reads at start-up, read back through
// the engine's bundle index and file streams.
#include "ToolTestSupport.h"
#include <tools/BundleWriter.h>
#include <tools/Files.h>
#include <io/FileBundle.h>
#include <io/FileInputStream.h>
#include <support/ReadAll.h>

namespace
{

using tooltest::ToolTest;

// Writes a data folder, packs it with BundleWriter and opens the packed files through the engine
// again. The engine finds a bundle through the static FileInputStream::sm_fileBundle, which the
// reading test points at a local FileBundle after parsing the index. TearDown clears that pointer
// before the base class cleans up, since the bundle is gone once the test body ends and later
// streams would follow a dangling pointer.
class BundleWriterTest : public ToolTest
{
protected:
	void TearDown() override
	{
		io::FileInputStream::sm_fileBundle = nullptr;
		ToolTest::TearDown();
	}
};

TEST_F(BundleWriterTest, EveryFileOfTheFolderReadsBackThroughTheBundle)
{
	tools::makeFolders(path("data/scripts/sub"));
	// The empty script and the 3000-byte file cover an entry of length 0 and one that follows it.
	const std::vector<std::pair<std::string, std::string>> files = {
		{"bundleIndex.idx", "left from before\n"},
		{"scripts/a.lua", "a = 1\n"},
		{"scripts/sub/b.lua", ""},
		{"z.bin", std::string(3000, '\x7f')},
	};
	for (const auto& f : files)
		write("data/" + f.first, f.second);

	std::vector<tools::FolderFile> listed = tools::listFolder(path("data"));
	ASSERT_EQ(4u, listed.size());
	EXPECT_EQ("bundleIndex.idx", listed[0].name);
	EXPECT_EQ("scripts/sub/b.lua", listed[2].name);
	// listFolder also returns the old index, which must not be packed into the bundle it
	// describes.
	listed.erase(listed.begin());
	tools::BundleWriter::write(listed, path("out"), "data.bundle", "bundleIndex.idx");
	// Each row is bundle, name, offset and length. The first script takes bytes 0 to 5, the empty
	// one takes none, so z.bin starts at 6 as well.
	EXPECT_EQ("data.bundle,scripts/a.lua,0,6\ndata.bundle,scripts/sub/b.lua,6,0\ndata.bundle,z.bin,6,3000\n",
		read("out/bundleIndex.idx"));

	io::FileBundle bundle;
	bundle.parseIndex(path("out/bundleIndex.idx").c_str(), path("out").c_str());
	io::FileInputStream::sm_fileBundle = &bundle;
	for (const tools::FolderFile& f : listed)
	{
		io::FileInputStream in(path("out/" + f.name).c_str());
		EXPECT_EQ(read("data/" + f.name), readAll(in)) << f.name;
	}
}

TEST_F(BundleWriterTest, NamesTheIndexCannotHoldAreRefusedBeforeAnythingIsWritten)
{
	write("a,b.lua", "x");
	// The file exists on disk, so the refusal can only come from its name.
	const std::vector<tools::FolderFile> files = {{"a,b.lua", path("a,b.lua")}};
	EXPECT_EQ("The bundle index cannot list \"a,b.lua\": its names must not be empty or hold commas or line breaks",
		messageOf([&] { tools::BundleWriter::write(files, path("out"), "data.bundle", "bundleIndex.idx"); }));
	EXPECT_EQ("<missing>", read("out/data.bundle"));
}

} // namespace
