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
	/** Frames of a headless run that gives no --frames. */
	static constexpr int DEFAULT_HEADLESS_FRAMES = 300;
	/** The data folder that --data names the parent of. */
	static constexpr const char* DATA_FOLDER = "data_iphone";

	/** The program's name in its messages. */
	std::string programName;
	/** The folder that holds the data folder ("data_iphone"). */
	std::string dataFolder;
	/** Where settings and scores are saved; empty for the per-user default. */
	std::string appDataFolder;
	/** Window pixels per backbuffer pixel of the screen's full resolution. */
	float windowScale;
	/** No window: a surfaceless GL context and the same backbuffer. */
	bool headless;
	/**
	 * End (as the system would end the application) after this many frames; 0 for no limit.
	 * Headless runs default to DEFAULT_HEADLESS_FRAMES.
	 */
	int frames;
	/** A fixed time step in seconds instead of the wall clock; 0 for the wall clock. */
	double timeStep;
	/** A file of scripted input (see InputScript.h). */
	std::string script;
	/** (frame, file): PNG screenshots of the backbuffer after those frames. */
	std::vector<std::pair<int, std::string>> screenshots;
	/** The engine's debug log goes to standard error. */
	bool debugLog;
	bool help;

	Options();
};

/** Parses the arguments after the program name; false with a message on a bad command line. */
bool parseOptions(int argc, const char* const* argv, Options& options, std::string& error);

/**
 * Checks what the options name on disk: the data folder (readable), the application-data folder
 * (readable and writable) and the input script (a readable file); false with a message that
 * gives the system's reason. Screenshots after the last frame only add a warning.
 */
bool checkOptions(const Options& options, std::string& error, std::vector<std::string>& warnings);

/**
 * Checks that the folder --data names holds the data folder (DATA_FOLDER); false with a message
 * that says so and names --data. Without it the game would fail on each of its files in turn.
 */
bool checkDataFolder(const Options& options, std::string& error);

/** The text that --help prints. */
std::string usage(const char* program);

} // desktop
} // framework

#endif
