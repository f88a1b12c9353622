// mopt-bundle: packs every file of a data folder into one bundle file and writes the bundle
// index "bundleIndex.idx" beside it, the form in which the game finds its files in a bundle.
#include <tools/BundleWriter.h>
#include <tools/Files.h>
#include <tools/ToolMain.h>

namespace
{

const char* const USAGE = "mopt-bundle <data folder> <output folder> [--bundle <name>]";
const char* const HELP =
	"Packs every file of a data folder (e.g. build/demo/data_iphone) into one bundle file in the\n"
	"output folder and writes \"bundleIndex.idx\" beside it, one line a file:\n"
	"bundle,name,offset,size. An index or bundle left in the data folder is not packed again.\n"
	"\n"
	"  --bundle <name>    the bundle file's name (data.bundle unless given)\n";
const char* const INDEX_NAME = "bundleIndex.idx";

void work(const std::vector<std::string>& args)
{
	std::string bundleName = "data.bundle";
	std::vector<std::string> folders;
	for (size_t i = 0; i < args.size(); ++i)
	{
		if (args[i] == "--bundle" && i + 1 < args.size())
			bundleName = args[++i];
		else if (args[i].compare(0, 2, "--") == 0)
			throw tools::UsageError{"unknown option " + args[i]};
		else
			folders.push_back(args[i]);
	}
	if (folders.size() != 2)
		throw tools::UsageError{"expected a data folder and an output folder"};
	if (bundleName.find('/') != std::string::npos || bundleName == INDEX_NAME || bundleName.empty())
		throw tools::UsageError{"the bundle name is a plain file name other than the index's"};

	std::vector<tools::FolderFile> files;
	for (const tools::FolderFile& f : tools::listFolder(folders[0]))
	{
		// An index or bundle left in the data folder from an earlier run is not packed again.
		if (f.name != INDEX_NAME && f.name != bundleName)
			files.push_back(f);
	}
	tools::BundleWriter::write(files, folders[1], bundleName, INDEX_NAME);
}

} // namespace

int main(int argc, char** argv) { return tools::runTool("mopt-bundle", USAGE, HELP, argc, argv, &work); }
