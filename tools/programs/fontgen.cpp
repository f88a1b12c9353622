// mopt-fontgen: renders the glyphs of a font definition through FreeType, writes each as
// g<code>.png beside the output description, and writes that description: a font of those
// glyphs for mopt-respack.
#include <tools/FontRenderer.h>
#include <tools/Files.h>
#include <tools/ToolMain.h>

namespace
{

const char* const USAGE = "mopt-fontgen <font definition> <font description> --image <name> --fonts <folder>";
const char* const HELP =
	"Renders the glyphs of a font definition through FreeType, writes each as g<code>.png beside\n"
	"the font description, and writes that description (the input of mopt-respack, which packs\n"
	"the glyphs into the picture --image).\n"
	"\n"
	"  --image <name>     the picture the packed glyphs go to (label.png)\n"
	"  --fonts <folder>   where the definition's face is found (/usr/share/fonts/truetype/dejavu)\n"
	"\n"
	"Font definition lines (# comments):\n"
	"  face <font file>                    a TrueType or OpenType file of the --fonts folder\n"
	"  size <pixels>                       the em size in pixels\n"
	"  color <top colour> [<bottom colour>]  glyph colour, a gradient from the ascender down\n"
	"                                      (#rgb, #rrggbb or #rrggbbaa)\n"
	"  outline <colour> <width>            an outline of whole pixels around every glyph\n"
	"  leading <n>                         the font's line spacing\n"
	"  tracking <n>                        extra space after each glyph\n"
	"  chars <first> <last>                a range of code points (decimal or U+XXXX)\n"
	"  text \"<characters>\"                 the code points of a text\n"
	"Example:\n"
	"  face DejaVuSans-Bold.ttf\n"
	"  size 24\n"
	"  color #fff\n"
	"  outline #333 2\n"
	"  chars 32 126\n";

// Gathers the arguments, checks them, then runs the steps in order: read the definition, render,
// write the pictures, write the description. Tokens without a leading "--" are taken in order, the
// definition first and the description second.
void work(const std::vector<std::string>& args)
{
	std::string image, fonts;
	std::vector<std::string> files;
	for (size_t i = 0; i < args.size(); ++i)
	{
		// The test on i + 1 keeps args[++i] inside the vector. An option given last, without its
		// value, therefore falls through to the unknown option message.
		if (args[i] == "--image" && i + 1 < args.size())
			image = args[++i];
		else if (args[i] == "--fonts" && i + 1 < args.size())
			fonts = args[++i];
		else if (args[i].compare(0, 2, "--") == 0)
			throw tools::UsageError{"unknown option " + args[i]};
		else
			files.push_back(args[i]);
	}
	// An empty value counts as a missing option, since both strings start out empty.
	if (files.size() != 2 || image.empty() || fonts.empty())
		throw tools::UsageError{"expected a definition, a description, --image and --fonts"};

	const tools::FontDefinition definition = tools::FontDefinition::read(files[0]);
	const std::vector<tools::RenderedGlyph> glyphs =
		tools::FontRenderer::render(definition, tools::joinPath(fonts, definition.face));
	// The pictures share the folder of the description, which has to exist before the first
	// picture is written.
	const std::string folder = tools::folderOf(files[1]);
	tools::makeFolders(folder);
	// The code is written in decimal: a glyph of code 65 goes to g65.png.
	for (const tools::RenderedGlyph& g : glyphs)
		tools::writePng(tools::joinPath(folder, "g" + std::to_string(g.code) + ".png"), g.picture);
	// This comes after the pictures, so an exception from rendering or from writing a picture
	// leaves no new description that names pictures which were not written.
	tools::writeFile(files[1], tools::fontDescription(glyphs, definition, image, tools::fileNameOf(files[0])));
}

} // namespace

int main(int argc, char** argv) { return tools::runTool("mopt-fontgen", USAGE, HELP, argc, argv, &work); }
