#ifndef IO_ZIPFILE_H
#define IO_ZIPFILE_H

#include <lang/Array.h>
#include <lang/String.h>

namespace io
{

class InputStream;

/**
 * Backend of the archive reader: one archive kind read through its decoding library.
 * Each operation returns 0 on success, else the backend's own code.
 */
class ZipFile
{
public:
	virtual ~ZipFile() {}

	/** Prepares the backend to read the archive that fills in from position 0 to its end. */
	virtual int open(InputStream& in) = 0;

	/** Appends the entry names in archive order. */
	virtual int readHeader(lang::Array<lang::String>& names) = 0;

	/** Sizes out to entry index's decoded size and fills it. index is below the entry count. */
	virtual int extract(int index, lang::Array<char>& out) = 0;
};

} // io

#endif
