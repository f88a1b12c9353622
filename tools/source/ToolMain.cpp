#include <tools/ToolMain.h>
#include <lang/Throwable.h>
#include <cstdio>
#include <exception>

namespace tools
{

int runTool(
	const char* name, const char* usage, int argc, char** argv, void (*work)(const std::vector<std::string>& args))
{
	std::vector<std::string> args(argv + 1, argv + argc);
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
	return 1;
}

} // tools
