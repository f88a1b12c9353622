#ifndef FRAMEWORK_LINUX_INPUTSCRIPT_H
#define FRAMEWORK_LINUX_INPUTSCRIPT_H

#include <framework/App.h>
#include <cstdint>
#include <string>
#include <vector>

namespace framework
{
namespace desktop
{

/**
 * One scripted event, applied before the frame with its number runs (frame 0 is the first).
 * A line reads "FRAME EVENT ARGS"; '#' starts a comment.
 */
struct ScriptEvent
{
	enum Kind
	{
		TOUCH_DOWN, // down ID X Y  (window pixels)
		TOUCH_MOVE, // move ID X Y
		TOUCH_UP, // up ID X Y
		TOUCH_CANCEL, // cancel ID X Y
		KEY_PRESS, // press NAME  (a key name such as VOLUME_UP or KEY_BACK)
		KEY_RELEASE, // release NAME
		ACCEL, // accel X Y Z  (g)
		RESIGN, // resign       (the application goes inactive)
		ACTIVATE, // activate     (and active again)
		QUIT, // quit         (the system ends the application)
		TIME_STEP, // dt SECONDS   (the fixed time step from here on)
		SCREENSHOT // screenshot FILE.png  (after this frame)
	};

	int frame;
	Kind kind;
	uint32_t id;
	int x;
	int y;
	App::KeyType key;
	float ax;
	float ay;
	float az;
	double seconds;
	std::string file;

	ScriptEvent();
};

/** The events of a script, sorted by frame (events of one frame keep their order). */
std::vector<ScriptEvent> parseInputScript(const std::string& text, std::string& error, bool& ok);

/**
 * The longest input script read: 16 MiB, hundreds of thousands of events (a script of a whole
 * level's play is a few kilobytes).
 */
const size_t MAX_INPUT_SCRIPT_BYTES = 16 * 1024 * 1024;

/**
 * Reads and parses a script file, a regular file or a pipe of at most MAX_INPUT_SCRIPT_BYTES;
 * throws io::IOException when it cannot be read or parsed, or is anything else or longer.
 */
std::vector<ScriptEvent> readInputScript(const std::string& path);

} // desktop
} // framework

#endif
