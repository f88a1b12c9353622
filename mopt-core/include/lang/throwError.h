#ifndef LANG_THROWERROR_H
#define LANG_THROWERROR_H

namespace lang
{

/** Throws a copy of the given exception object. */
template <class T>
[[noreturn]] void throwError(T e)
{
	throw e;
}

/** Throws a lang::OutOfMemoryException with an empty message (for null allocation results). */
[[noreturn]] void throw_OutOfMemoryException();

} // lang

#endif
