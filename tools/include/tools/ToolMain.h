#ifndef TOOLS_TOOLMAIN_H
#define TOOLS_TOOLMAIN_H

#include <string>
#include <vector>

namespace tools
{

/**
 * Runs a tool's work with its arguments (without the program name). An exception's message goes
 * to standard error after the tool's name and the status is 1; a usage error prints the usage
 * and gives 2. "--help" (or "-h") anywhere prints the usage and the help text to standard output,
 * does no work and gives 0.
 */
int runTool(const char* name, const char* usage, const std::string& help, int argc, char** argv,
	void (*work)(const std::vector<std::string>& args));

/** Thrown by a tool's work for arguments it cannot use; runTool then prints the usage. */
struct UsageError
{
	std::string message;
};

} // tools

#endif
