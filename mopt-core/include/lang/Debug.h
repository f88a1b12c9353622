#ifndef LANG_DEBUG_H
#define LANG_DEBUG_H

namespace lang
{

/**
 * The debug log. Silent unless switched on; then each line goes to standard error. Callers
 * evaluate their arguments either way. Safe to use from any thread.
 */
class Debug
{
public:
	static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

	/** Switches the log's output to standard error on or off (off at start). */
	static void setEnabled(bool enabled);
	static bool enabled();
};

} // lang

#endif
