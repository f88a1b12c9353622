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

	/**
	 * Writes name below folder, where nothing may lead out of the folder: folder is opened as it
	 * is named (it may be a link), the folders of name below it one by one without following a
	 * link (none is made), and name itself only when it is missing or a regular file, never
	 * through a link and never waiting on a pipe. name is taken as it is written, its steps
	 * resolved already ("." and ".." steps are refused). io::FileNotFoundException "Failed to open
	 * {0} for writing" ({0} folder and name joined) when it cannot.
	 */
	FileOutputStream(const lang::String& folder, const lang::String& name);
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
