/*
 * Takes a launch from the command line to an exit status: options are parsed, then checked
 * together with the data folder, then a Desktop runs the given callbacks. Status 2 means the
 * options or the folder were refused, 1 that an exception escaped, and 0 that help was printed.
 * Otherwise the run's own result is returned.
 */
#include <framework/linux/Desktop.h>
#include <lang/Debug.h>
#include <lang/Throwable.h>
#include <cstdio>
#include <exception>

namespace framework
{
namespace desktop
{

int runProgram(int argc, char** argv, AppController::ConfigureFunction configure, AppController::InitFunction init,
	void (*beforeLaunch)())
{
	Options options;
	std::string error;
	const char* program = argc > 0 ? argv[0] : "mopt";
	if (!parseOptions(argc - 1, argv + 1, options, error))
	{
		std::fprintf(stderr, "%s\n%s", error.c_str(), usage(program).c_str());
		return 2;
	}
	// Answered before the checks, so help still prints when the data folder would be refused.
	if (options.help)
	{
		std::fputs(usage(program).c_str(), stdout);
		return 0;
	}
	options.programName = program;
	std::vector<std::string> warnings;
	if (!checkOptions(options, error, warnings) || !checkDataFolder(options, error))
	{
		std::fprintf(stderr, "%s: %s\n", program, error.c_str());
		return 2;
	}
	for (const std::string& warning : warnings)
		std::fprintf(stderr, "%s: warning: %s\n", program, warning.c_str());
	lang::Debug::setEnabled(options.debugLog);
	// Comes after the early returns, so help and refused options never reach this hook.
	if (beforeLaunch != nullptr)
		beforeLaunch();
	// Whatever escapes the launch or the run ends the program with its message and a failure.
	try
	{
		Desktop desktop(options);
		return desktop.run(configure, init);
	}
	catch (const lang::Throwable& e)
	{
		std::fprintf(stderr, "%s: %s\n", program, e.getMessage().format().c_str());
	}
	catch (const std::exception& e)
	{
		std::fprintf(stderr, "%s: %s\n", program, e.what());
	}
	catch (...)
	{
		std::fprintf(stderr, "%s: unknown exception\n", program);
	}
	return 1;
}

} // desktop
} // framework
