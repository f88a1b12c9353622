#ifndef LANG_DEBUG_H
#define LANG_DEBUG_H

namespace lang
{

/** The debug log. It prints nothing in this build; callers still evaluate their arguments. */
class Debug
{
public:
	static void printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
};

} // lang

#endif
