#ifndef IO_ZIPENTRYINPUTSTREAM_H
#define IO_ZIPENTRYINPUTSTREAM_H

#include <io/ByteArrayInputStream.h>

namespace io
{

/**
 * The decoded content of one archive entry as a byte-array stream. It holds a private copy
 * of the bytes, so it stays valid after the archive reader is gone.
 */
class ZipEntryInputStream : public ByteArrayInputStream
{
public:
	/** A stream over a copy of data; name is the entry's name. */
	ZipEntryInputStream(const lang::String& name, const lang::Array<char>& data);
	~ZipEntryInputStream() override;
};

} // io

#endif
