#ifndef IO_OUTPUTSTREAM_H
#define IO_OUTPUTSTREAM_H

#include <lang/Object.h>
#include <lang/String.h>

namespace io
{

/** Abstract sink of bytes. */
class OutputStream : public lang::Object
{
public:
	virtual ~OutputStream() {}

	/** Writes all size bytes or throws io::IOException. */
	virtual void write(const void* data, int size) = 0;

	/** The stream's name for messages. */
	virtual lang::String toString() const = 0;
};

} // io

#endif
