// The tool programs as the build runs them: a mistake ends with the program's name and the
// message on standard error and status 1; arguments the program cannot use give its usage and 2.
#include "ToolTestSupport.h"
#include <support/ShellQuoted.h>
#include <tools/ScriptPacker.h>
#include <sys/wait.h>

namespace
{

using tooltest::ToolTest;

// Starts the built tools through the shell and checks exit status, standard output, standard error
// and the files left behind. run changes into the test's folder first, so arguments can be plain
// relative names and messages repeat them without the folder's path. Both output streams go to
// files that the next run overwrites, so a test must read them before it calls run again.
class ProgramsTest : public ToolTest
{
protected:
	/**
	 * Runs the command line; answers the exit status and leaves standard error in "stderr.txt"
	 * and standard output in "stdout.txt".
	 */
	int run(const std::string& program, const std::string& arguments)
	{
		// Folder and program are quoted, but the arguments go in as they are for the shell to
		// split; an argument with blanks would need its own quotes.
		const std::string line = "cd " + fixture::shellQuoted(folder) + " && " + fixture::shellQuoted(program) + " " +
			arguments + " 2>stderr.txt >stdout.txt";
		const int status = std::system(line.c_str());
		// std::system returns a wait status, from which WEXITSTATUS takes the exit code. Anything
		// but a normal exit becomes -1, which matches no expected status.
		return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
	}
};

TEST_F(ProgramsTest, MistakesAndUsageEndTheProgramsWithAStatus)
{
	write("bad.txt", "sheet s.png\n\tsprite x\n");
	write("bad.lua", "x = \n");
	write("bad.art", "sprite s 4 4\n\trect 0 0 4 4 fill #12\n");
	write("bad.fontdef", "face DejaVuSans.ttf\n");
	struct Case
	{
		std::string program, arguments;
		int status;
		std::string message;
	};
	const Case cases[] = {
		{MOPT_TOOL_RESPACK, "bad.txt out.res", 1,
			"mopt-respack: bad.txt:2: expected: sprite <name> <png> [pivot center | pivot bottom | pivot top-left | "
			"pivot <x> <y>]\n"},
		{MOPT_TOOL_SCRIPTPACK, "bad.lua out.lua", 1, "mopt-scriptpack: bad.lua:2: unexpected symbol near '<eof>'\n"},
		{MOPT_TOOL_SCRIPTPACK, "--key 12 bad.lua out.lua", 2,
			"mopt-scriptpack: a key is 64 hexadecimal digits\n"
			"usage: mopt-scriptpack [--level] [--key <64 hex digits>] <script.lua> <shipped file>\n"},
		{MOPT_TOOL_ARTGEN, "bad.art out/s.txt --sheet s.png", 1,
			"mopt-artgen: bad.art:2: the fill colour must be #rgb, #rrggbb, #rrggbbaa or @name, not \"#12\"\n"},
		{MOPT_TOOL_FONTGEN, "bad.fontdef out/f.txt --image f.png --fonts .", 1,
			"mopt-fontgen: bad.fontdef:1: the definition gives no size\n"},
		{MOPT_TOOL_BUNDLE, "missing out", 1, "mopt-bundle: Failed to list the folder missing\n"},
		{MOPT_TOOL_BUNDLE, "one", 2,
			"mopt-bundle: expected a data folder and an output folder\nusage: mopt-bundle <data folder> <output "
			"folder> [--bundle <name>]\n"},
	};
	for (const Case& c : cases)
	{
		EXPECT_EQ(c.status, run(c.program, c.arguments)) << c.arguments;
		EXPECT_EQ(c.message, read("stderr.txt")) << c.arguments;
	}
	// Both failed script runs named out.lua as their output, and neither may leave a file there.
	EXPECT_EQ("<missing>", read("out.lua"));
}

TEST_F(ProgramsTest, EveryProgramAnswersHelpWithItsUsage)
{
	const struct
	{
		const char* program;
		const char* usage;
	} programs[] = {
		{MOPT_TOOL_RESPACK,
			"usage: mopt-respack <description> <resource file> [--depfile <file>] [--outputs <file>]\n"},
		{MOPT_TOOL_SCRIPTPACK,
			"usage: mopt-scriptpack [--level] [--key <64 hex digits>] <script.lua> <shipped file>\n"},
		{MOPT_TOOL_BUNDLE, "usage: mopt-bundle <data folder> <output folder> [--bundle <name>]\n"},
		{MOPT_TOOL_ARTGEN, "usage: mopt-artgen <art file> <sheet description> --sheet <image name>\n"},
		{MOPT_TOOL_FONTGEN,
			"usage: mopt-fontgen <font definition> <font description> --image <name> --fonts <folder>\n"},
	};
	for (const auto& p : programs)
	{
		// The last form shows that help wins even after another argument and although required
		// ones are absent.
		for (const char* arguments : {"--help", "-h", "a.txt --help"})
		{
			EXPECT_EQ(0, run(p.program, arguments)) << p.program << " " << arguments;
			// Only the start is compared, because the help may go on after the usage line.
			EXPECT_EQ(0u, read("stdout.txt").find(p.usage)) << p.program << " " << arguments;
			EXPECT_EQ("", read("stderr.txt")) << p.program << " " << arguments;
		}
	}
}

TEST_F(ProgramsTest, TheArtGeneratorsHelpListsEveryCommandAndItsExampleDraws)
{
	ASSERT_EQ(0, run(MOPT_TOOL_ARTGEN, "--help"));
	const std::string help = read("stdout.txt");
	// These are the beginnings of help lines; the two leading blanks tie a command to the indented
	// list, so a mention elsewhere in running text does not count.
	for (const char* line : {"  color <name> <colour>", "  template <name> [$param ...]", "  use <template>",
			 "  sprite <name> <width> <height> [pivot", "  rect <x> <y> <w> <h> [radius <r>] <paint>",
			 "  circle <cx> <cy> <r> <paint>", "  ellipse <cx> <cy> <rx> <ry> <paint>", "  poly <x> <y>",
			 "  line <x1> <y1> <x2> <y2> <width> <paint>", "  star <cx> <cy> <points> <outer> <inner>",
			 "  hills <base> <amplitude> <cycles> <phase>", "  grain <seed> <count> <width> <colour>",
			 "  speckle <seed> <count> <rmin> <rmax> <colour>", "  cracks <seed> <count> <width> <colour>",
			 "  chips <seed> <count> <size>", "  noise <seed> <amount>", "fill linear", "fill radial", "outline",
			 "atop", "erase"})
		EXPECT_NE(std::string::npos, help.find(line)) << line;

	// The example at the end of the help is a whole art file.
	const size_t example = help.find("Example:\n");
	ASSERT_NE(std::string::npos, example);
	// The example runs to the first blank line, or to the end of the help if there is none.
	const size_t end = help.find("\n\n", example);
	// "Example:\n" is 9 characters long, so the text starts at example + 9. The length end -
	// example - 8 is one more than the distance to end and keeps the final line break.
	write("example.art", help.substr(example + 9, end == std::string::npos ? std::string::npos : end - example - 8));
	EXPECT_EQ(0, run(MOPT_TOOL_ARTGEN, "example.art out/sheet.txt --sheet example.png")) << read("stderr.txt");
	// The example draws a sprite named crate, whose picture goes into the folder of the sheet
	// description.
	EXPECT_NE("<missing>", read("out/crate.png"));
}

TEST_F(ProgramsTest, ThePackerListsTheFilesItWrote)
{
	// The build keeps what the list names when it clears a data folder of files no source makes.
	tools::writePng(path("pebble.png"), tooltest::marked(4, 4, 0xFF808080u));
	// The image name is relative to the folder of the resource file, so sub/pebbles.png ends up
	// under out.
	write("pebbles.txt", "sheet sub/pebbles.png\n\tsprite pebble pebble.png\n");
	ASSERT_EQ(0, run(MOPT_TOOL_RESPACK, "pebbles.txt out/pebbles.sheet --outputs out.txt")) << read("stderr.txt");
	// The paths are listed in the form given on the command line, with the atlas before the
	// resource file.
	EXPECT_EQ("out/sub/pebbles.png\nout/pebbles.sheet\n", read("out.txt"));
	EXPECT_NE("<missing>", read("out/sub/pebbles.png"));
}

TEST_F(ProgramsTest, AScriptShipsWithTheDataKeyOrTheKeyGiven)
{
	write("a.lua", "answer = 42\n");
	ASSERT_EQ(0, run(MOPT_TOOL_SCRIPTPACK, "a.lua shipped.lua"));
	// 64 digits make a 32-byte key. Both runs pack the same script, so the key is the only
	// difference.
	ASSERT_EQ(0, run(MOPT_TOOL_SCRIPTPACK, "--key " + std::string(64, 'a') + " a.lua other.lua"));
	EXPECT_EQ("answer = 42\n", tools::unpackShippedFile(read("shipped.lua"), tools::dataKey(), "shipped.lua"));
	tools::CipherKey key;
	// The unpacking below needs a filled key, so the test stops if the digits are not accepted.
	ASSERT_TRUE(tools::keyFromHex(std::string(64, 'a'), key));
	EXPECT_EQ("answer = 42\n", tools::unpackShippedFile(read("other.lua"), key, "other.lua"));
}

} // namespace
