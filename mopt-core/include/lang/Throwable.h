#ifndef LANG_THROWABLE_H
#define LANG_THROWABLE_H

#include <lang/Format.h>
#include <lang/throwError.h>

namespace lang
{

/**
 * Root of every exception class: a lang::Format message and nothing else. Exceptions are thrown
 * by value and caught by class; there are no virtual operations.
 */
class Throwable
{
public:
	Throwable() {}

	/** Copies the message and expands it once for the debug log, so a bad pattern fails here. */
	Throwable(const Format& message);

	const Format& getMessage() const { return m_message; }

	/** Prints "EXCEPTION: <message>" to standard output. */
	void showExceptionDialog() const;

private:
	Format m_message;
};

} // lang

#endif
