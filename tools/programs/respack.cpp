// mopt-respack: writes a resource file (sprite sheet, bitmap font, composite sprites, texts)
// from a plain text description and PNG pictures.
#include <tools/Files.h>
#include <tools/ResourceDescription.h>
#include <tools/ResourcePacker.h>
#include <tools/ToolMain.h>

namespace
{

const char* const USAGE = "mopt-respack <description> <resource file> [--depfile <file>] [--outputs <file>]";
const char* const HELP =
	"Writes a resource file (sprite sheet, bitmap font, composite sprites, texts) from a text\n"
	"description and the PNG pictures it names (relative to the description's folder). A packed\n"
	"picture <image> is written beside the resource file.\n"
	"\n"
	"  --depfile <file>   also writes a make rule naming every file the output was made from\n"
	"  --outputs <file>   also writes the files it wrote (its pictures, then the resource file), one a line\n"
	"\n"
	"Description lines (one item a line, # comments, \"quoted tokens\" with \\\" \\\\ \\n \\t):\n"
	"  sheet <image> [from <png>]          a sprite sheet; without \"from\" its pictures are packed into <image>\n"
	"      sprite <name> <png> [pivot center | pivot bottom | pivot top-left | pivot <x> <y>]\n"
	"      rect <name> <x> <y> <w> <h> <pivotX> <pivotY>      with \"from\": a rectangle of that picture\n"
	"  font <image> [from <png>] [leading <n>] [tracking <n>]\n"
	"      glyph <code> <png> baseline <n>                    code: decimal or U+XXXX (a UTF-16 unit)\n"
	"      glyphrect <code> <x> <y> <w> <h> <baseline>\n"
	"  composites\n"
	"      composite <name>\n"
	"          part <sprite> <x> <y>                          where the part's pivot goes\n"
	"  texts <locale> [<locale> ...]\n"
	"      text <id> <one text per locale>\n"
	"A file holds at most one section of each kind. Example:\n"
	"  texts en_EN fi_FI\n"
	"      text TITLE \"Marble Run\" \"Marmorirata\"\n";

/** A make rule naming the files the output was made from, for the build's dependency scan. */
std::string depfileText(const std::string& output, const std::vector<std::string>& inputs)
{
	auto escaped = [](const std::string& path) {
		std::string out;
		for (char c : path)
		{
			if (c == ' ' || c == '#' || c == '\\')
				out += '\\';
			if (c == '$')
				out += '$';
			out += c;
		}
		return out;
	};
	// The result is one line with the output as its target: "out.res: sheet.txt a.png" and a
	// newline.
	std::string text = escaped(output) + ":";
	for (const std::string& input : inputs)
		text += " " + escaped(input);
	return text + "\n";
}

void work(const std::vector<std::string>& args)
{
	std::string depfile;
	std::string outputs;
	std::vector<std::string> files;
	for (size_t i = 0; i < args.size(); ++i)
	{
		// An option takes its value only when another argument follows. Without one it is reported
		// as unknown instead of reading past the end of the vector.
		if (args[i] == "--depfile" && i + 1 < args.size())
			depfile = args[++i];
		else if (args[i] == "--outputs" && i + 1 < args.size())
			outputs = args[++i];
		else if (args[i].compare(0, 2, "--") == 0)
			throw tools::UsageError{"unknown option " + args[i]};
		else
			files.push_back(args[i]);
	}
	if (files.size() != 2)
		throw tools::UsageError{"expected a description and a resource file"};

	// The packer keeps a reference to the description, so this object has to outlive it and cannot
	// be a temporary in the packer's constructor call.
	const tools::ResourceDescription description = tools::ResourceDescription::read(files[0]);
	tools::ResourcePacker packer(description);
	packer.write(files[1]);
	// The packer fills its lists of inputs and outputs while it writes, so both optional files can
	// be made only after write has returned.
	if (!depfile.empty())
	{
		std::vector<std::string> inputs = packer.inputs();
		// The description was read here and not by the packer, so it is put in front of the
		// packer's inputs. Without it an edit of the description alone would not make the rule out
		// of date.
		inputs.insert(inputs.begin(), files[0]);
		tools::writeFile(depfile, depfileText(files[1], inputs));
	}
	if (!outputs.empty())
	{
		// The order of outputs is kept, so the resource file is the last line.
		std::string text;
		for (const std::string& output : packer.outputs())
			text += output + "\n";
		tools::writeFile(outputs, text);
	}
}

} // namespace

int main(int argc, char** argv) { return tools::runTool("mopt-respack", USAGE, HELP, argc, argv, &work); }
