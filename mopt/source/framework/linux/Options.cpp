/*
 * Reads the command line into an Options, checks it against the file system and writes the help
 * text. parseOptions looks only at the text of the arguments; checkOptions then tests the paths
 * that were given, and checkDataFolder looks for the data folder inside dataFolder. All three
 * return false with a message in error, while checkOptions also collects warnings that do not stop
 * the run. Since parseOptions writes into o as it goes, a failed parse leaves the earlier options
 * set.
 */
#include <framework/App.h>
#include <framework/linux/Options.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace framework
{
namespace desktop
{

Options::Options() :
	programName("mopt"),
	dataFolder("."),
	windowScale(1.0f),
	headless(false),
	frames(0),
	timeStep(0),
	debugLog(false),
	help(false)
{
}

namespace
{

bool parseInt(const char* text, int& value)
{
	// strtol leaves errno alone on success, so it must be cleared first for the test below to mean
	// anything.
	errno = 0;
	char* end = nullptr;
	const long v = std::strtol(text, &end, 10);
	// The whole text must be a number from 0 to 1000000000: "", "12x" and "-1" are refused, and
	// value then keeps what it had.
	if (errno != 0 || end == text || *end != 0 || v < 0 || v > 1000000000L)
		return false;
	value = int(v);
	return true;
}

bool parseNumber(const char* text, double low, double high, double& value)
{
	errno = 0;
	char* end = nullptr;
	const double v = std::strtod(text, &end);
	// strtod also reads "nan" and "inf". NaN would slip through both range tests, as any
	// comparison with it is false, hence isfinite.
	if (errno != 0 || end == text || *end != 0 || !std::isfinite(v) || v < low || v > high)
		return false;
	value = v;
	return true;
}

/** Why path cannot serve: "" when it is a folder (or, for a file, not one) with the access asked. */
std::string problemWith(const std::string& path, bool folder, int access)
{
	struct stat info;
	if (::stat(path.c_str(), &info) != 0)
		return std::strerror(errno);
	if (folder && !S_ISDIR(info.st_mode))
		return std::strerror(ENOTDIR);
	if (!folder && S_ISDIR(info.st_mode))
		return std::strerror(EISDIR);
	// The kind is tested before the access, so a file given as a folder is reported as "not a
	// directory" and not as a permission problem.
	if (::access(path.c_str(), access) != 0)
		return std::strerror(errno);
	return "";
}

} // namespace

bool checkOptions(const Options& o, std::string& error, std::vector<std::string>& warnings)
{
	// The table refers to the strings in o and does not copy them. Folders need X_OK to reach what
	// is inside; the app data folder needs W_OK too, as files are saved there.
	const struct
	{
		const char* option;
		const std::string& path;
		bool folder;
		int access;
	} paths[] = {
		{"--data", o.dataFolder, true, R_OK | X_OK},
		{"--app-data", o.appDataFolder, true, R_OK | W_OK | X_OK},
		{"--script", o.script, false, R_OK},
	};
	for (const auto& p : paths)
	{
		// An empty path means the option was not given, so there is nothing to check.
		if (p.path.empty())
			continue;
		const std::string why = problemWith(p.path, p.folder, p.access);
		if (!why.empty())
		{
			error = std::string(p.option) + " " + p.path + ": " + why;
			return false;
		}
	}
	for (const std::pair<int, std::string>& shot : o.screenshots)
	{
		// Frames count from 0: with --frames 5 the last is 4, so a screenshot of frame 5 gets a
		// warning. A limit of 0 means no limit, and then no frame is too late.
		if (o.frames > 0 && shot.first >= o.frames)
			warnings.push_back("--screenshot " + std::to_string(shot.first) + ":" + shot.second +
				" is not written: the run ends after " + std::to_string(o.frames) + " frames (0 to " +
				std::to_string(o.frames - 1) + ")");
	}
	return true;
}

bool checkDataFolder(const Options& o, std::string& error)
{
	// checkOptions tests only the outer folder; this tests the one the game reads from, so that
	// the message can point to --data.
	const std::string data = o.dataFolder + "/" + Options::DATA_FOLDER;
	const std::string why = problemWith(data, true, R_OK | X_OK);
	if (why.empty())
		return true;
	error = "no data folder " + std::string(Options::DATA_FOLDER) + " in " + o.dataFolder + " (" + why +
		"): give the folder that holds it with --data DIR";
	return false;
}

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error)
{
	bool framesGiven = false;
	// Starts at 0, so argv must hold the options alone: a program name in front would be an
	// unknown option.
	for (int i = 0; i < argc; ++i)
	{
		const std::string arg = argv[i];
		const bool hasValue = i + 1 < argc;
		const char* value = hasValue ? argv[i + 1] : "";
		// Asks only whether another argument follows. That argument is taken as the value whatever
		// it looks like, and each branch skips it with ++i.
		auto need = [&]() {
			if (!hasValue)
				error = "Missing value after " + arg;
			return hasValue;
		};
		if (arg == "--help" || arg == "-h")
			o.help = true;
		else if (arg == "--headless")
			o.headless = true;
		else if (arg == "--debug-log")
			o.debugLog = true;
		else if (arg == "--data" || arg == "--app-data" || arg == "--script")
		{
			if (!need())
				return false;
			(arg == "--data" ? o.dataFolder : arg == "--app-data" ? o.appDataFolder : o.script) = value;
			++i;
		}
		else if (arg == "--scale")
		{
			double v = 0;
			if (!need())
				return false;
			// Parsed into a double of its own, since windowScale is a float; it changes only when
			// the value is good.
			if (!parseNumber(value, 0.1, 8.0, v))
			{
				error = "Bad window scale " + std::string(value) + " (0.1 to 8)";
				return false;
			}
			o.windowScale = float(v);
			++i;
		}
		else if (arg == "--frames")
		{
			if (!need())
				return false;
			if (!parseInt(value, o.frames))
			{
				error = "Bad frame count " + std::string(value);
				return false;
			}
			// A count of 0 looks like the default, so a flag records that it was given: --headless
			// --frames 0 runs without a limit, while --headless alone gets
			// DEFAULT_HEADLESS_FRAMES. The test after the loop makes the order of the two options
			// irrelevant.
			framesGiven = true;
			++i;
		}
		else if (arg == "--dt")
		{
			if (!need())
				return false;
			if (!parseNumber(value, 0.0, 10.0, o.timeStep))
			{
				error = "Bad time step " + std::string(value) + " (seconds, 0 to 10)";
				return false;
			}
			++i;
		}
		else if (arg == "--screenshot")
		{
			if (!need())
				return false;
			// Split at the first colon, so "12:a:b.png" is frame 12 and file "a:b.png". Both "12:"
			// and ":a.png" are refused.
			const char* colon = std::strchr(value, ':');
			int frame = 0;
			if (colon == nullptr || colon[1] == 0 || !parseInt(std::string(value, colon).c_str(), frame))
			{
				error = "Bad screenshot " + std::string(value) + " (FRAME:FILE.png)";
				return false;
			}
			o.screenshots.push_back(std::make_pair(frame, std::string(colon + 1)));
			++i;
		}
		else
		{
			error = "Unknown option " + arg;
			return false;
		}
	}
	// Without a window nobody could end an endless run but a signal.
	if (o.headless && !framesGiven)
		o.frames = Options::DEFAULT_HEADLESS_FRAMES;
	return true;
}

std::string usage(const char* program)
{
	// The key names of input scripts, wrapped.
	std::string keys;
	std::string line = "   ";
	for (int k = 1; k < App::KEY_COUNT; ++k)
	{
		const std::string name = App::toString(App::KeyType(k));
		// The 1 is the space before the name. A line may fill 96 characters: at 90, a name of 5
		// still fits and one of 6 starts a new line.
		if (line.size() + name.size() + 1 > 96)
		{
			keys += line + "\n";
			line = "   ";
		}
		line += " " + name;
	}
	// The loop stores a line only when the next name does not fit, so the last one is added here.
	keys += line + "\n";
	// The data folder's name in the --data entry and the headless frame count come from Options;
	// the other defaults and limits are plain text and must be changed here along with the code.
	return std::string("Usage: ") + program +
		" [options]\n"
		"Runs the game from the data folder DIR/data_iphone (see --data) in a window of 960x640 pixels\n"
		"(landscape, at scale 1), or headless.\n"
		"  --data DIR            folder that holds the data folder \"" +
		std::string(Options::DATA_FOLDER) +
		"\" (default: .)\n"
		"  --app-data DIR        an existing folder where settings and scores are saved\n"
		"                        (default: $XDG_DATA_HOME/mopt or ~/.local/share/mopt)\n"
		"  --scale S             window size: S window pixels per screen pixel (default 1: 960x640)\n"
		"  --headless            no window: draw off screen (for tests and CI); ends after " +
		std::to_string(Options::DEFAULT_HEADLESS_FRAMES) +
		" frames\n"
		"                        unless --frames says otherwise\n"
		"  --frames N            end after N frames (numbered 0 to N-1), as when the window is closed\n"
		"                        (0: no limit)\n"
		"  --dt SECONDS          fixed time step per frame instead of the wall clock\n"
		"  --script FILE         scripted input, one event a line: FRAME EVENT ARGS, applied before that\n"
		"                        frame, with EVENT one of\n"
		"                          down|move|up|cancel ID X Y   a touch at window pixel (X, Y) of the\n"
		"                                                       960x640 window at scale 1, whatever the\n"
		"                                                       backbuffer's size\n"
		"                          press|release KEY            a key, by name in any case (list below)\n"
		"                          accel X Y Z (g), resign, activate, quit, dt SECONDS, screenshot FILE.png\n"
		"  --screenshot N:FILE   write the backbuffer after frame N as a PNG file (repeatable), at the\n"
		"                        backbuffer's own pixel size: 480x320 at the game's half resolution, 960x640\n"
		"                        at full resolution, whatever the window's size\n"
		"  --debug-log           write the engine's debug log to standard error\n"
		"  --help                this text\n"
		"Mouse and touch are touches, Escape is the back key, + and - are the volume keys (in scripts\n"
		"too: ESCAPE, ADD and SUBTRACT), F11 and Alt+Enter switch to full screen and back. Closing the\n"
		"window, SIGINT and SIGTERM end the program normally (settings are saved).\n"
		"Key names for --script:\n" +
		keys;
}

} // desktop
} // framework
