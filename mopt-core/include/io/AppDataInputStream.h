#ifndef IO_APPDATAINPUTSTREAM_H
#define IO_APPDATAINPUTSTREAM_H

#include <io/InputStream.h>
#include <cstdio>

namespace io
{

/** Reads a file under the application-data root (the user's own data folder) by its bare name. */
class AppDataInputStream : public InputStream
{
public:
	/** The root under which names are opened; read only when a stream is constructed. */
	static void setRootPath(const lang::String& path);
	static const lang::String& rootPath();

	/**
	 * Opens root + name "rb"; io::IOException "Failed to open {0}" when it cannot, or when the
	 * name is a folder (or anything but a regular file).
	 */
	explicit AppDataInputStream(const lang::String& name);
	~AppDataInputStream() override;

	int read(void* data, int size) override;
	bool seek(int offset, SeekMode mode) override;
	int available() const override;

	/** The full path. */
	lang::String toString() const override;

private:
	FILE* m_file;
	lang::String m_path;

	static lang::String m_rootPath;

	AppDataInputStream(const AppDataInputStream&) = delete;
	AppDataInputStream& operator=(const AppDataInputStream&) = delete;
};

} // io

#endif
