#ifndef LANG_FORMATEXCEPTION_H
#define LANG_FORMATEXCEPTION_H

#include <lang/Exception.h>

namespace lang
{

/** A malformed message pattern or number. */
class FormatException : public Exception
{
public:
	FormatException() {}
	explicit FormatException(const Format& message) : Exception(message) {}
};

} // lang

#endif
