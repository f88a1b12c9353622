/*
 * Raises an OutOfMemoryException through throwError, so callers need one plain call.
 */
#include <lang/OutOfMemoryException.h>

namespace lang
{

void throw_OutOfMemoryException() { throwError(OutOfMemoryException()); }

} // lang
