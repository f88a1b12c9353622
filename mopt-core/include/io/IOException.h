#ifndef IO_IOEXCEPTION_H
#define IO_IOEXCEPTION_H

#include <lang/Exception.h>

namespace io
{

/** Failures of streams, files, path names and the readers built on them. */
class IOException : public lang::Exception
{
public:
	IOException() {}
	explicit IOException(const lang::Format& message) : lang::Exception(message) {}
};

} // io

#endif
