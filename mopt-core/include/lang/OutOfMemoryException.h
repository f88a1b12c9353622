/*
 * Gives a failed allocation a class of its own, so a handler can tell it from other exceptions.
 */
#ifndef LANG_OUTOFMEMORYEXCEPTION_H
#define LANG_OUTOFMEMORYEXCEPTION_H

#include <lang/Exception.h>

namespace lang
{

/** An allocation that returned null. */
class OutOfMemoryException : public Exception
{
public:
	OutOfMemoryException() {}
	explicit OutOfMemoryException(const Format& message) : Exception(message) {}
};

} // lang

#endif
