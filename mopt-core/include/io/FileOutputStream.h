#ifndef IO_FILEOUTPUTSTREAM_H
#define IO_FILEOUTPUTSTREAM_H

#include <io/OutputStream.h>
#include <cstdio>

namespace io
{

/** Output stream over a file opened "wb" (created, or truncated when it exists). */
class FileOutputStream : public OutputStream
{
public:
	/** io::FileNotFoundException "Failed to open {0} for writing" when the file cannot be created. */
	explicit FileOutputStream(const lang::String& name);
	~FileOutputStream() override;

	void write(const void* data, int size) override;
	lang::String toString() const override;

private:
	FILE* m_file;
	lang::String m_name;

	FileOutputStream(const FileOutputStream&) = delete;
	FileOutputStream& operator=(const FileOutputStream&) = delete;
};

} // io

#endif
