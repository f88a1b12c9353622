#ifndef FRAMEWORK_LINUX_OPTIONS_H
#define FRAMEWORK_LINUX_OPTIONS_H

#include <string>
#include <utility>
#include <vector>

namespace framework
{
namespace desktop
{

/** What the command line asks of the shell. */
struct Options
{
	/** The folder that holds the data folder ("data_iphone"). */
	std::string dataFolder;
	/** Where settings and scores are saved; empty for the per-user default. */
	std::string appDataFolder;
	/** Window pixels per backbuffer pixel of the screen's full resolution. */
	float windowScale;
	/** No window: a surfaceless GL context and the same backbuffer. */
	bool headless;
	/** End (as the system would end the application) after this many frames; 0 for no limit. */
	int frames;
	/** A fixed time step in seconds instead of the wall clock; 0 for the wall clock. */
	double timeStep;
	/** A file of scripted input (see InputScript.h). */
	std::string script;
	/** (frame, file): PNG screenshots of the backbuffer after those frames. */
	std::vector<std::pair<int, std::string> > screenshots;
	bool help;

	Options();
};

/** Parses the arguments after the program name; false with a message on a bad command line. */
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

/** The text that --help prints. */
std::string usage(const char* program);

} // desktop
} // framework

#endif
