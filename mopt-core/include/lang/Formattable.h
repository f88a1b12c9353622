#ifndef LANG_FORMATTABLE_H
#define LANG_FORMATTABLE_H

#include <lang/String.h>

namespace lang
{

/** One argument of a lang::Format message: nothing, a number (as double) or a text. */
class Formattable
{
public:
	enum Kind
	{
		KIND_NONE = 0,
		KIND_NUMBER = 1,
		KIND_TEXT = 2,
	};

	Formattable() : m_value(0.0), m_kind(KIND_NONE) {}
	Formattable(double v) : m_value(v), m_kind(KIND_NUMBER) {}
	// Integer arguments (sizes, counts, positions) become numbers too.
	Formattable(float v) : m_value(v), m_kind(KIND_NUMBER) {}
	Formattable(int v) : m_value(v), m_kind(KIND_NUMBER) {}
	Formattable(unsigned v) : m_value(v), m_kind(KIND_NUMBER) {}
	Formattable(long v) : m_value(static_cast<double>(v)), m_kind(KIND_NUMBER) {}
	Formattable(unsigned long v) : m_value(static_cast<double>(v)), m_kind(KIND_NUMBER) {}
	Formattable(long long v) : m_value(static_cast<double>(v)), m_kind(KIND_NUMBER) {}
	Formattable(unsigned long long v) : m_value(static_cast<double>(v)), m_kind(KIND_NUMBER) {}
	Formattable(const char* s) : m_value(0.0), m_text(s), m_kind(KIND_TEXT) {}
	Formattable(const String& s) : m_value(0.0), m_text(s), m_kind(KIND_TEXT) {}

	Kind kind() const { return m_kind; }
	double doubleValue() const { return m_value; }
	const String& stringValue() const { return m_text; }

	/**
	 * Writes this argument for one placeholder into dst (room bytes), reading the number format
	 * from pattern at specStart up to the next '}'. Returns the full length of the argument's
	 * text, which may be more than was written.
	 */
	int format(char* dst, int room, const String& pattern, int specStart) const;

private:
	double m_value;
	String m_text;
	Kind m_kind;
};

} // lang

#endif
