#ifndef TOOLS_TOOLMAIN_H
#define TOOLS_TOOLMAIN_H

#include <string>
#include <vector>

namespace tools
{

/**
 * Runs a tool's work with its arguments (without the program name). An exception's message goes
 * to standard error after the tool's name and the status is 1; a usage error prints the usage
 * and gives 2.
 */
int runTool(
	const char* name, const char* usage, int argc, char** argv, void (*work)(const std::vector<std::string>& args));

/** Thrown by a tool's work for arguments it cannot use; runTool then prints the usage. */
struct UsageError
{
	std::string message;
};

} // tools

#endif
