#ifndef IO_FILENOTFOUNDEXCEPTION_H
#define IO_FILENOTFOUNDEXCEPTION_H

#include <io/IOException.h>

namespace io
{

/** A file that cannot be created for writing. */
class FileNotFoundException : public IOException
{
public:
	FileNotFoundException() {}
	explicit FileNotFoundException(const lang::Format& message) : IOException(message) {}
};

} // io

#endif
