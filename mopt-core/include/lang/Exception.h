#ifndef LANG_EXCEPTION_H
#define LANG_EXCEPTION_H

#include <lang/Throwable.h>

namespace lang
{

/** Failures without a more particular class. */
class Exception : public Throwable
{
public:
	Exception() {}
	explicit Exception(const Format& message) : Throwable(message) {}
};

} // lang

#endif
