#ifndef IO_APPDATAOUTPUTSTREAM_H
#define IO_APPDATAOUTPUTSTREAM_H

#include <io/OutputStream.h>
#include <cstdio>

namespace io
{

/**
 * Writes a file under the application-data root by its bare name, without ever losing the old
 * file: the bytes go to a temporary file beside it (name + ".tmp-" and six letters or digits),
 * which close() flushes, syncs and renames over the old one. Until then the old file stays as it
 * was. A save that is killed leaves its temporary file behind; the next save of the same name
 * removes it (temporary files of saves that are still open stay).
 */
class AppDataOutputStream : public OutputStream
{
public:
	/** The root under which names are written; read only when a stream is constructed. */
	static void setRootPath(const lang::String& path);
	static const lang::String& rootPath();

	/**
	 * The path a stream of the name writes: the name joined to the root and resolved by
	 * io::PathName. pathOf("") is the root as the names' paths begin with it.
	 */
	static lang::String pathOf(const lang::String& name);

	/**
	 * Creates the temporary file beside root + name (and the missing folders above it), then
	 * removes the stale temporary files of that name; io::IOException "Failed to open {0} for
	 * writing" when the temporary file cannot be created, or, before anything is touched, when
	 * root + name is a folder (or anything but a regular file), which no save may replace.
	 */
	explicit AppDataOutputStream(const lang::String& name);

	/**
	 * Commits like close() when nothing failed and no exception is unwinding the caller;
	 * otherwise drops the temporary file and keeps the old one. Errors here cannot be reported:
	 * call close() to learn of them.
	 */
	~AppDataOutputStream() override;

	/** io::IOException "Failed to write {1} bytes to {0}" on a failed or refused write. */
	void write(const void* data, int size) override;

	/**
	 * Flushes, syncs and renames the temporary file over the old one.
	 * io::IOException "Failed to close {0}" when any step fails (the old file then stays).
	 * Closing twice does nothing.
	 */
	void close();

	/** The full path of the file being replaced. */
	lang::String toString() const override;

private:
	FILE* m_file;
	lang::String m_path;
	lang::String m_tempPath;
	bool m_failed;
	int m_uncaught;

	static lang::String m_rootPath;

	void discard();

	AppDataOutputStream(const AppDataOutputStream&) = delete;
	AppDataOutputStream& operator=(const AppDataOutputStream&) = delete;
};

} // io

#endif
