#ifndef IO_FILEINPUTSTREAM_H
#define IO_FILEINPUTSTREAM_H

#include <io/InputStream.h>
#include <cstdio>

namespace io
{

class FileBundle;

/**
 * Input stream over a file opened "rb". A name that the installed bundle lists opens as a
 * window of its bundle file: reads, skips and seeks then stay inside the window as if it were
 * the whole file.
 */
class FileInputStream : public InputStream
{
public:
	/** The installed bundle, consulted when a stream is opened; not owned. */
	static FileBundle* sm_fileBundle;

	/** Opens name for reading; io::IOException "Failed to open {0}" when it cannot. */
	explicit FileInputStream(const lang::String& name);
	~FileInputStream() override;

	int read(void* data, int size) override;
	int skip(int n) override;

	/** Seeks relative to the file, or to the window; a target outside the window answers false. */
	bool seek(int offset, SeekMode mode) override;

	int available() const override;
	lang::String toString() const override;

	/** Whether the stream reads a window of a bundle file. */
	bool isWindow() const { return m_window; }

private:
	FILE* m_file;
	lang::String m_name;
	int m_bundleOffset;
	int m_bundleSize;
	int m_bundleLeft;
	bool m_window;

	FileInputStream(const FileInputStream&) = delete;
	FileInputStream& operator=(const FileInputStream&) = delete;
};

} // io

#endif
