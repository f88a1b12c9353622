#include <framework/linux/Options.h>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace framework
{
namespace desktop
{

Options::Options() :
	dataFolder("."),
	windowScale(1.0f),
	headless(false),
	frames(0),
	timeStep(0),
	help(false)
{
}

namespace
{

bool parseInt(const char* text, int& value)
{
	errno = 0;
	char* end = nullptr;
	const long v = std::strtol(text, &end, 10);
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
	if (errno != 0 || end == text || *end != 0 || !std::isfinite(v) || v < low || v > high)
		return false;
	value = v;
	return true;
}

} // namespace

bool parseOptions(int argc, const char* const* argv, Options& o, std::string& error)
{
	for (int i = 0; i < argc; ++i)
	{
		const std::string arg = argv[i];
		const bool hasValue = i + 1 < argc;
		const char* value = hasValue ? argv[i + 1] : "";
		auto need = [&]() {
			if (!hasValue)
				error = "Missing value after " + arg;
			return hasValue;
		};
		if (arg == "--help" || arg == "-h")
			o.help = true;
		else if (arg == "--headless")
			o.headless = true;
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
	return true;
}

std::string usage(const char* program)
{
	return std::string("Usage: ") + program + " [options]\n"
		"  --data DIR            folder that holds the data folder \"data_iphone\" (default: .)\n"
		"  --app-data DIR        where settings and scores are saved\n"
		"                        (default: $XDG_DATA_HOME/mopt or ~/.local/share/mopt)\n"
		"  --scale S             window size: S window pixels per screen pixel (default 1)\n"
		"  --headless            no window: draw off screen (for tests and CI)\n"
		"  --frames N            end after N frames, as when the window is closed (0: no limit)\n"
		"  --dt SECONDS          fixed time step per frame instead of the wall clock\n"
		"  --script FILE         scripted input, one event a line: FRAME EVENT ARGS, with EVENT one of\n"
		"                        down|move|up|cancel ID X Y (a touch, window pixels), press|release KEY,\n"
		"                        accel X Y Z (g), resign, activate, quit, dt SECONDS, screenshot FILE.png\n"
		"  --screenshot N:FILE   write the screen after frame N as a PNG file (repeatable)\n"
		"  --help                this text\n"
		"Mouse and touch are touches, Escape is the back key, + and - are the volume keys. Closing the\n"
		"window, SIGINT and SIGTERM end the program normally (settings are saved).\n";
}

} // desktop
} // framework
