#ifndef IO_FILEDESCRIPTOR_H
#define IO_FILEDESCRIPTOR_H

#include <lang/String.h>

namespace io
{

/** Where a packed file lies: its bundle file and its byte range there. */
class FileDescriptor
{
public:
	lang::String bundle;
	int offset;
	int size;

	FileDescriptor() : offset(0), size(0) {}
	FileDescriptor(const lang::String& bundle_, int offset_, int size_) : bundle(bundle_), offset(offset_), size(size_)
	{
	}
};

} // io

#endif
