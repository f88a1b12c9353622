#ifndef IO_DATACORRUPTEDEXCEPTION_H
#define IO_DATACORRUPTEDEXCEPTION_H

#include <io/IOException.h>

namespace io
{

/** Data whose structure is broken (such as a corrupt bundle index). */
class DataCorruptedException : public IOException
{
public:
	DataCorruptedException() {}
	explicit DataCorruptedException(const lang::Format& message) : IOException(message) {}
};

} // io

#endif
