#ifndef IO_STD_FILESYSTEM_H
#define IO_STD_FILESYSTEM_H

// The few file-system operations beyond stdio that the file streams need: telling files from
// folders, private temporary files beside a target, durable replacement. Implemented per platform
// (POSIX on Linux: io/std/linux/FileSystem.cpp).
#include <lang/String.h>
#include <cstdio>

namespace io
{
namespace filesystem
{

/**
 * Opens path "rb" when it names a regular file (or a link to one). Null otherwise: a folder,
 * which fopen opens too but which has no bytes and no size, a device, a pipe (which would block
 * the opening until a writer comes), or a file that cannot be opened. Never waits.
 */
FILE* openFileForReading(const lang::String& path);

/** True when path names something that is not a regular file, such as a folder: no file can replace it. */
bool namesOtherThanFile(const lang::String& path);

/** Creates every missing folder of path up to its last '/'. Failures show when the file is created. */
void makeParentFolders(const lang::String& path);

/**
 * Creates a new private temporary file beside target, named target + ".tmp-" and six letters
 * and digits, and opens it for writing. While the file stays open it is marked as in
 * use, so that removeStaleTemporaries of another save leaves it alone. Null when it cannot be
 * created; *path then names what was tried.
 */
FILE* createTemporaryBeside(const lang::String& target, lang::String* path);

/**
 * Removes the temporary files of target (named as above, regular files) that no open save
 * holds: those that saves killed before they finished left behind.
 */
void removeStaleTemporaries(const lang::String& target);

/** Flushes file to the disk; false when any step fails. The file stays open. */
bool flushToDisk(FILE* file);

/**
 * Renames from over to and makes the rename itself durable; false when the rename fails. A
 * temporary file is renamed while it is still open, so that it is never taken for stale.
 */
bool replaceFile(const lang::String& from, const lang::String& to);

void removeFile(const lang::String& path);

} // filesystem
} // io

#endif
