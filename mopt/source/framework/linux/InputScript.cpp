/*
 * Turns the text of an input script into ScriptEvents sorted by frame. readInputScript loads a
 * file or pipe into memory and throws an IOException when that or the parsing fails.
 * parseInputScript works on text alone and reports through error and ok instead; it gives
 * parseLine one line at a time, which fills one event or says why it cannot. A single bad line
 * rejects the whole script.
 */
#include <framework/linux/InputScript.h>
#include <framework/linux/KeyMap.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <sys/stat.h>

namespace framework
{
namespace desktop
{

ScriptEvent::ScriptEvent() :
	frame(0), kind(QUIT), id(0), x(0), y(0), key(App::KEY_NONE), ax(0), ay(0), az(0), seconds(0)
{
}

namespace
{

// Reads one more token as a number; the rest of the line must be consumed by the caller.
template <class T>
bool next(std::istringstream& in, T& value)
{
	return static_cast<bool>(in >> value);
}

bool parseLine(const std::string& line, ScriptEvent& e, std::string& why)
{
	std::istringstream in(line);
	std::string verb;
	long frame = -1;
	// Read as a long and checked before the cast to int, so a huge number is refused and not cut
	// short.
	if (!(in >> frame) || frame < 0 || frame > 1000000000L)
	{
		why = "a frame number (0 or more) must come first";
		return false;
	}
	e.frame = int(frame);
	if (!(in >> verb))
	{
		why = "an event must follow the frame number";
		return false;
	}
	bool ok = true;
	if (verb == "down" || verb == "move" || verb == "up" || verb == "cancel")
	{
		e.kind = verb == "down" ? ScriptEvent::TOUCH_DOWN
			: verb == "move"    ? ScriptEvent::TOUCH_MOVE
			: verb == "up"      ? ScriptEvent::TOUCH_UP
								: ScriptEvent::TOUCH_CANCEL;
		long id = -1;
		// A signed read lets -1 be refused; IDs from 0 to 4294967295 fit the uint32_t below. The
		// chain stops at the first token that fails.
		ok = next(in, id) && next(in, e.x) && next(in, e.y) && id >= 0 && id <= 0xFFFFFFFFL;
		e.id = uint32_t(id);
		if (!ok)
			why = verb + " needs ID X Y";
	}
	else if (verb == "press" || verb == "release")
	{
		e.kind = verb == "press" ? ScriptEvent::KEY_PRESS : ScriptEvent::KEY_RELEASE;
		std::string name;
		ok = next(in, name);
		e.key = ok ? keyFromScriptName(name.c_str()) : App::KEY_NONE;
		// KEY_NONE stands for "not found", so the name of KEY_NONE itself is refused as well.
		if (ok && e.key == App::KEY_NONE)
		{
			ok = false;
			why = "unknown key " + name;
		}
		else if (!ok)
			why = verb + " needs a key name";
	}
	else if (verb == "accel")
	{
		e.kind = ScriptEvent::ACCEL;
		// The finite check keeps a value that is no usable number from reaching the game as an
		// acceleration.
		ok = next(in, e.ax) && next(in, e.ay) && next(in, e.az) && std::isfinite(e.ax) && std::isfinite(e.ay) &&
			std::isfinite(e.az);
		if (!ok)
			why = "accel needs X Y Z";
	}
	else if (verb == "resign")
		e.kind = ScriptEvent::RESIGN;
	else if (verb == "activate")
		e.kind = ScriptEvent::ACTIVATE;
	else if (verb == "quit")
		e.kind = ScriptEvent::QUIT;
	else if (verb == "dt")
	{
		e.kind = ScriptEvent::TIME_STEP;
		ok = next(in, e.seconds) && e.seconds >= 0 && e.seconds <= 10;
		if (!ok)
			why = "dt needs a time step in seconds (0 to 10)";
	}
	else if (verb == "screenshot")
	{
		e.kind = ScriptEvent::SCREENSHOT;
		ok = next(in, e.file);
		if (!ok)
			why = "screenshot needs a file name";
	}
	else
	{
		why = "unknown event " + verb;
		return false;
	}
	std::string extra;
	// Tokens left over are an error: "5 quit now" fails with "unexpected now". When ok is already
	// false, the reason set above is kept.
	if (ok && (in >> extra))
	{
		why = "unexpected " + extra;
		return false;
	}
	return ok;
}

} // namespace

std::vector<ScriptEvent> parseInputScript(const std::string& text, std::string& error, bool& ok)
{
	std::vector<ScriptEvent> events;
	std::istringstream lines(text);
	std::string line;
	int number = 0;
	ok = true;
	while (std::getline(lines, line))
	{
		// Blank and comment lines count too, so the number in an error matches the one an editor
		// shows.
		++number;
		const size_t hash = line.find('#');
		if (hash != std::string::npos)
			line.erase(hash);
		// The \r lets an empty line of a file with CRLF line ends pass as blank; on other lines
		// the stream skips it as white space.
		if (line.find_first_not_of(" \t\r") == std::string::npos)
			continue;
		ScriptEvent e;
		std::string why;
		if (!parseLine(line, e, why))
		{
			error = "line " + std::to_string(number) + ": " + why;
			ok = false;
			// The events read before the bad line are dropped, so a caller cannot run half a
			// script.
			return std::vector<ScriptEvent>();
		}
		events.push_back(e);
	}
	// Lines may stand in any order, but events of one frame must keep theirs: frames 5 (down), 2
	// (press), 5 (up) become 2 (press), 5 (down), 5 (up). An unstable sort could put the up before
	// its down.
	std::stable_sort(
		events.begin(), events.end(), [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
	return events;
}

std::vector<ScriptEvent> readInputScript(const std::string& path)
{
	// Only a file or a pipe (a script another program writes) is read: a device such as
	// /dev/zero would never end, and opening some devices does something by itself.
	struct stat info;
	if (::stat(path.c_str(), &info) != 0)
		lang::throwError(io::IOException(lang::Format("Failed to open {0}: {1}", path.c_str(), std::strerror(errno))));
	if (S_ISDIR(info.st_mode))
		lang::throwError(io::IOException(lang::Format("Failed to open {0}: {1}", path.c_str(), std::strerror(EISDIR))));
	if (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode))
		lang::throwError(
			io::IOException(lang::Format("Failed to open {0}: not a regular file or a pipe", path.c_str())));
	std::FILE* file = std::fopen(path.c_str(), "rb");
	if (file == nullptr)
		lang::throwError(io::IOException(lang::Format("Failed to open {0}: {1}", path.c_str(), std::strerror(errno))));
	// What was opened is checked again: the name may have been replaced in between.
	if (::fstat(fileno(file), &info) != 0 || (!S_ISREG(info.st_mode) && !S_ISFIFO(info.st_mode)))
	{
		std::fclose(file);
		lang::throwError(
			io::IOException(lang::Format("Failed to open {0}: not a regular file or a pipe", path.c_str())));
	}
	std::string text;
	char buffer[4096];
	size_t n = 0;
	bool tooLong = false;
	while ((n = std::fread(buffer, 1, sizeof(buffer), file)) > 0)
	{
		// Tested before appending, so text never grows past the limit, even from a pipe that does
		// not end; a script of exactly the limit still passes.
		if (text.size() + n > MAX_INPUT_SCRIPT_BYTES)
		{
			tooLong = true;
			break;
		}
		text.append(buffer, n);
	}
	const bool readFailed = std::ferror(file) != 0;
	// Saved now because fclose may change errno.
	const int readError = errno;
	std::fclose(file);
	if (tooLong)
		lang::throwError(io::IOException(lang::Format("Bad input script {0}: longer than {1} MiB", path.c_str(),
			std::to_string(MAX_INPUT_SCRIPT_BYTES / (1024 * 1024)).c_str())));
	if (readFailed)
		lang::throwError(
			io::IOException(lang::Format("Failed to read {0}: {1}", path.c_str(), std::strerror(readError))));
	std::string error;
	bool ok = false;
	std::vector<ScriptEvent> events = parseInputScript(text, error, ok);
	if (!ok)
		lang::throwError(io::IOException(lang::Format("Bad input script {0}: {1}", path.c_str(), error.c_str())));
	return events;
}

} // desktop
} // framework
