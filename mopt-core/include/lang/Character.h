#ifndef LANG_CHARACTER_H
#define LANG_CHARACTER_H

namespace lang
{

/**
 * Character classes of the C locale. Any int is accepted (a negative char value is simply
 * not in any class), so callers never hand a negative value to the C library.
 */
class Character
{
public:
	/** True exactly for '0' to '9'. */
	static bool isDigit(int c) { return c >= '0' && c <= '9'; }

	/** True for space, tab, line feed, vertical tab, form feed and carriage return. */
	static bool isSpace(int c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
};

} // lang

#endif
