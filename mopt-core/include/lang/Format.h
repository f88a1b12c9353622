#ifndef LANG_FORMAT_H
#define LANG_FORMAT_H

#include <lang/Formattable.h>

namespace lang
{

/**
 * A message: a pattern with numbered placeholders and up to four arguments, expanded only when
 * read. "{0}" inserts argument 0; "{0,x}" (or "{0x}") gives a number format; a backslash takes
 * the next character literally. Copied deeply.
 */
class Format
{
public:
	enum
	{
		MAX_ARGS = 10
	};

	Format();
	Format(const String& pattern);
	Format(const String& pattern, const Formattable& arg0);
	Format(const String& pattern, const Formattable& arg0, const Formattable& arg1);
	Format(const String& pattern, const Formattable& arg0, const Formattable& arg1, const Formattable& arg2);
	Format(const String& pattern, const Formattable& arg0, const Formattable& arg1, const Formattable& arg2,
		const Formattable& arg3);

	const String& pattern() const { return m_pattern; }
	int argumentCount() const { return m_argc; }
	const Formattable& argument(int index) const { return m_args[index]; }

	/**
	 * Expands the message into buf (size bytes, always terminated when size >= 1; a longer
	 * message is cut). Returns one more than the characters produced, an argument counting with
	 * its full length. Throws lang::FormatException for a malformed pattern.
	 */
	int format(char* buf, int size) const;

	/** The whole expanded message, however long. */
	String format() const;

private:
	String m_pattern;
	int m_argc;
	Formattable m_args[MAX_ARGS];
};

} // lang

#endif
