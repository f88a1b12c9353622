#ifndef IO_STD_OPENFAILURENAME_H
#define IO_STD_OPENFAILURENAME_H

#include <lang/String.h>

namespace io
{

/** The name an open failure shows: whole up to 128 bytes, else "... " and its last 124 bytes. */
lang::String openFailureName(const lang::String& name);

} // io

#endif
