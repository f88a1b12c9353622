/*
 * Gives command-line tools a common frame: it answers help requests, runs work on the arguments
 * and turns exceptions into messages and exit statuses.
 */
#include <tools/ToolMain.h>
#include <lang/Throwable.h>
#include <cstdio>
#include <exception>

namespace tools
{

int runTool(const char* name, const char* usage, const std::string& help, int argc, char** argv,
	void (*work)(const std::vector<std::string>& args))
{
	std::vector<std::string> args(argv + 1, argv + argc);
	// Help is looked for before work starts, so it wins wherever it stands among the arguments.
	for (const std::string& arg : args)
	{
		if (arg == "--help" || arg == "-h")
		{
			std::printf("usage: %s\n\n%s\nA mistake stops the program with its name and the message on standard error\n"
						"(in a description: file:line: what is wrong) and status 1; arguments it cannot use\n"
						"print the usage and give 2. The same input always gives the same bytes.\n",
				usage, help.c_str());
			// Flushing here lets a failed write to standard output show in the status.
			return std::fflush(stdout) == 0 ? 0 : 1;
		}
	}
	try
	{
		work(args);
		return 0;
	}
	catch (const UsageError& e)
	{
		std::fprintf(stderr, "%s: %s\nusage: %s\n", name, e.message.c_str(), usage);
		return 2;
	}
	catch (const lang::Throwable& e)
	{
		std::fprintf(stderr, "%s: %s\n", name, e.getMessage().format().c_str());
	}
	catch (const std::exception& e)
	{
		std::fprintf(stderr, "%s: %s\n", name, e.what());
	}
	// Reached only from the two handlers above that do not return.
	return 1;
}

} // tools
