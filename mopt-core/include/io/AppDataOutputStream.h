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
 *
 * The root may be a link (the user may keep the folder on another disk), but nothing below it is
 * reached through one: the folders of the name are opened one by one without following links,
 * and a name that is a link is refused like a folder, so that no save lands outside the root.
 */
class AppDataOutputStream : public OutputStream
{
public:
	/** The root under which names are written; read only when a stream is constructed. */
	static void setRootPath(const lang::String& path);
	static const lang::String& rootPath();

	/**
	 * The path a stream of the name writes: io::pathInFolder(root, name), the root taken as it is
	 * named and the name resolved inside it. pathOf("") is the root as the names' paths begin with it.
	 */
	static lang::String pathOf(const lang::String& name);

	/**
	 * Creates the temporary file beside root + name (and the missing folders above it), then
	 * removes the stale temporary files of that name; io::IOException "Failed to open {0} for
	 * writing" when the temporary file cannot be created, or, before any file is touched, when
	 * root + name is a folder, a link or anything else but a regular file, which no save may
	 * replace, or when a folder of the name below the root is a link, no folder, or a "." or ".."
	 * step.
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
	/** The open folder that holds the file, while the stream is open. */
	int m_folder;
	lang::String m_path;
	/** The file's and its temporary file's names in m_folder. */
	lang::String m_leaf;
	lang::String m_tempName;
	bool m_failed;
	int m_uncaught;

	static lang::String m_rootPath;

	void discard();

	AppDataOutputStream(const AppDataOutputStream&) = delete;
	AppDataOutputStream& operator=(const AppDataOutputStream&) = delete;
};

} // io

#endif
