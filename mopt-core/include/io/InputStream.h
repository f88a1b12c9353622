#ifndef IO_INPUTSTREAM_H
#define IO_INPUTSTREAM_H

#include <lang/Object.h>
#include <lang/String.h>

namespace io
{

/** Abstract source of bytes. Every reader of the system takes one. */
class InputStream : public lang::Object
{
public:
	/** Origin of a seek (named apart from stdio's SEEK_* macros). Other values move nothing. */
	enum SeekMode : int
	{
		SEEKMODE_BEGIN = 0,
		SEEKMODE_CURRENT = 1,
		SEEKMODE_END = 2,
	};

	virtual ~InputStream() {}

	/** Reads up to size bytes; returns the count read, 0 when nothing is left. */
	virtual int read(void* data, int size) = 0;

	/** Moves forward by up to n bytes; returns the count skipped. Reads and discards by default. */
	virtual int skip(int n);

	/** Moves the position; false when the stream cannot move there. Never throws. */
	virtual bool seek(int offset, SeekMode mode) = 0;

	/** Bytes from the current position to the end of the stream. */
	virtual int available() const = 0;

	/** The stream's name, quoted by every message about it. */
	virtual lang::String toString() const = 0;
};

} // io

#endif
