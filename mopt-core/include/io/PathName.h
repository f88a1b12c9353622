#ifndef IO_PATHNAME_H
#define IO_PATHNAME_H

#include <lang/String.h>

namespace io
{

/**
 * A file path with '\' turned into '/', "./" and "../" steps resolved, split into
 * drive prefix, folder part, base name and suffix.
 *
 * Everything lives in a fixed arena inside the object (no heap memory), which limits a stored
 * path to 248 characters. The parts are kept as offsets into the arena, so copies and moves
 * are self-contained and never point into another object.
 */
class PathName
{
public:
	enum
	{
		BUFFER_SIZE = 500
	};

	/** The empty path. */
	PathName();

	/** Parses one path; io::IOException when it is longer than 249 characters or overflows the arena. */
	explicit PathName(const lang::String& path);

	/** Joins name to folder and parses the result; a leading separator of name is dropped. */
	PathName(const lang::String& folder, const lang::String& name);

	/** The whole normalised path. */
	lang::String toString() const;

	/** The last component without its suffix. */
	lang::String basename() const;

	/** The last component with its suffix. */
	lang::String filename() const;

	/** The folder that holds the path. */
	PathName parent() const;

	/** Drive prefix up to and including the first ':', or empty. */
	const char* drive() const { return m_buf + m_drv; }
	/** Folder part after the drive prefix up to and including the last '/', or empty. */
	const char* directory() const { return m_buf + m_dir; }
	/** Suffix from the last '.' of the last component, or empty. */
	const char* suffix() const { return m_buf + m_suffix; }
	/** The whole path as a C string. */
	const char* c_str() const { return m_buf + m_path; }

private:
	// Offsets into m_buf; offset 0 is the shared empty string.
	int m_path;
	int m_drv;
	int m_dir;
	int m_basename;
	int m_suffix;
	int m_alloc;
	char m_buf[BUFFER_SIZE];

	struct ParseTag
	{
	};
	PathName(ParseTag, const char* folder, const char* name);

	int allocate(int n);
	void parse(const char* folder, const char* name);
	void removeDotSteps();
	int copyPart(const char* begin, int length);
};

/**
 * The part below folder of pathInFolder(folder, name): name with a leading separator dropped,
 * '\\' turned into '/' and its steps resolved as PathName resolves them, inside the folder. A
 * name whose steps climb above the folder begins with a "../" for each folder climbed, and its
 * rest is resolved as far as it goes. An empty folder (the current one) leaves the name as
 * PathName(name) resolves it. io::IOException when the name is longer than 249 characters.
 */
lang::String nameInFolder(const lang::String& folder, const lang::String& name);

/**
 * The path of name inside folder, for a folder that the user or the system names (such as
 * the application-data folder): the folder is taken as it is, only its '\\' separators written
 * '/', for a folder's own name is never a step ("a..b" or "b." is a name there), then '/' and
 * nameInFolder(folder, name). The name keeps the resolver's rule.
 */
lang::String pathInFolder(const lang::String& folder, const lang::String& name);

/**
 * The folder that holds path, taken as it is named (no step of it resolved, for the folders a
 * path was made with are names): path with '\\' written '/', one trailing '/' dropped, cut before
 * its last '/'; "" when no '/' is left. The folder of a file that pathInFolder placed.
 */
lang::String folderOfPath(const lang::String& path);

} // io

#endif
