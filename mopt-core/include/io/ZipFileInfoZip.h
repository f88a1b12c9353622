#ifndef IO_ZIPFILEINFOZIP_H
#define IO_ZIPFILEINFOZIP_H

#include <io/ZipFile.h>

#include <cstdint>
#include <exception>
#include <unzip.h>

namespace io
{

/**
 * Position record that the zip library passes to our file functions as their opaque pointer.
 * The functions never throw through the library: a failure of the stream is kept in pending,
 * and an error the library asks about sets failed; the backend raises either after the
 * library call returns.
 */
struct ZipStreamRecord
{
	uint32_t pos;
	uint32_t size;
	InputStream* in;
	std::exception_ptr pending;
	bool failed;
};

/** Zip backend, over minizip with file functions that read our input stream. */
class ZipFileInfoZip : public ZipFile
{
public:
	ZipFileInfoZip();
	~ZipFileInfoZip() override;

	int open(InputStream& in) override;
	int readHeader(lang::Array<lang::String>& names) override;
	int extract(int index, lang::Array<char>& out) override;

private:
	unzFile m_zip;
	ZipStreamRecord m_record;

	/** Raises what a file function recorded during the last library call. */
	void raisePending();

	ZipFileInfoZip(const ZipFileInfoZip&) = delete;
	ZipFileInfoZip& operator=(const ZipFileInfoZip&) = delete;
};

} // io

#endif
