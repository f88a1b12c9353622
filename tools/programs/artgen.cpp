// mopt-artgen: draws the pictures of an art description, writes each as <sprite>.png beside the
// output description, and writes that description: a sheet of those pictures for mopt-respack.
#include <tools/ArtDescription.h>
#include <tools/Files.h>
#include <tools/ToolMain.h>

namespace
{

const char* const USAGE = "mopt-artgen <art file> <sheet description> --sheet <image name>";

std::string help()
{
	return "Draws the pictures of an art file, writes each as <sprite>.png beside the sheet description,\n"
		   "and writes that description (the input of mopt-respack, which packs the pictures into the\n"
		   "picture --sheet).\n"
		   "\n"
		   "  --sheet <image>    the picture the packed sprites go to (crates.png)\n"
		   "\n" +
		tools::artLanguageHelp();
}

void work(const std::vector<std::string>& args)
{
	std::string image;
	std::vector<std::string> files;
	for (size_t i = 0; i < args.size(); ++i)
	{
		if (args[i] == "--sheet" && i + 1 < args.size())
			image = args[++i];
		else if (args[i].compare(0, 2, "--") == 0)
			throw tools::UsageError{"unknown option " + args[i]};
		else
			files.push_back(args[i]);
	}
	if (files.size() != 2 || image.empty())
		throw tools::UsageError{"expected an art file, a sheet description and --sheet"};

	const std::vector<tools::ArtSprite> sprites = tools::ArtDescription::read(files[0]).draw();
	const std::string folder = tools::folderOf(files[1]);
	tools::makeFolders(folder);
	for (const tools::ArtSprite& s : sprites)
		tools::writePng(tools::joinPath(folder, s.name + ".png"), s.picture);
	// Written last: the build takes the description as the sign that every picture is there.
	tools::writeFile(files[1], tools::sheetDescription(sprites, image, tools::fileNameOf(files[0])));
}

} // namespace

int main(int argc, char** argv) { return tools::runTool("mopt-artgen", USAGE, help(), argc, argv, &work); }
