#ifndef LANG_NEWORTHROW_H
#define LANG_NEWORTHROW_H

#include <lang/throwError.h>
#include <cstddef>
#include <new>

namespace lang
{

// The containers' one out-of-memory policy: a block that cannot be allocated raises
// lang::OutOfMemoryException (never std::bad_alloc), and it does so before the container has
// changed. Failures of the elements' own constructors pass through unchanged.

/** A block of count default-constructed objects. */
template <class T>
T* newArrayOrThrow(size_t count)
{
	T* block = new (std::nothrow) T[count];
	if (block == nullptr)
		throw_OutOfMemoryException();
	return block;
}

/** One default-constructed object. */
template <class T>
T* newOrThrow()
{
	T* object = new (std::nothrow) T;
	if (object == nullptr)
		throw_OutOfMemoryException();
	return object;
}

} // lang

#endif
