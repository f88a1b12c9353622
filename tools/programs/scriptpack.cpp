// mopt-scriptpack: ships a Lua script or level as the game reads it from its data folder: the
// text as entry 0 of a 7z archive, enciphered with the data key. The text is compiled first; a
// level is also run alone and must name its own file in "filename".
#include <tools/Files.h>
#include <tools/ScriptPacker.h>
#include <tools/ToolMain.h>

namespace
{

const char* const USAGE = "mopt-scriptpack [--level] [--key <64 hex digits>] <script.lua> <shipped file>";
const char* const HELP =
	"Ships a Lua script as the game reads it: the text as entry 0 of a 7z archive, enciphered with\n"
	"the data key. The text must compile.\n"
	"\n"
	"  --level            the script is a level: it also runs alone, as the level loader runs it,\n"
	"                     and must set filename to the shipped file's name (\"level1.lua\")\n"
	"  --key <hex>        enciphers with this key (64 hex digits) instead of the data key\n";

void work(const std::vector<std::string>& args)
{
	bool level = false;
	tools::CipherKey key = tools::dataKey();
	std::vector<std::string> files;
	for (size_t i = 0; i < args.size(); ++i)
	{
		if (args[i] == "--level")
		{
			level = true;
		}
		else if (args[i] == "--key" && i + 1 < args.size())
		{
			if (!tools::keyFromHex(args[++i], key))
				throw tools::UsageError{"a key is 64 hexadecimal digits"};
		}
		else if (args[i].compare(0, 2, "--") == 0)
		{
			throw tools::UsageError{"unknown option " + args[i]};
		}
		else
		{
			files.push_back(args[i]);
		}
	}
	if (files.size() != 2)
		throw tools::UsageError{"expected a script and a shipped file"};

	const std::string text = tools::readFile(files[0]);
	const std::string shippedName = tools::fileNameOf(files[1]);
	if (level)
		tools::checkLevel(text, files[0], shippedName);
	else
		tools::checkScript(text, files[0]);
	tools::writeFile(files[1], tools::packShippedFile(text, tools::fileNameOf(files[0]), key));
}

} // namespace

int main(int argc, char** argv) { return tools::runTool("mopt-scriptpack", USAGE, HELP, argc, argv, &work); }
