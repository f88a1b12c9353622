#ifndef IO_STD_FILESYSTEM_H
#define IO_STD_FILESYSTEM_H

// The few file-system operations beyond stdio that the file streams need: telling files from
// folders, opening the folders below a root without following links, private temporary files
// beside a target, durable replacement. Implemented per platform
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

/**
 * Opens the folder of name below root, for writing into it. root is opened as it is named (a link
 * is followed: the user may keep the folder anywhere), its missing folders made first when
 * create; "" is the current folder, or the top one for a name that begins with '/'. The folders
 * of name below it are opened one by one without following a link, and those missing are made
 * when create; empty steps ("a//b") are passed over, as the system passes them. The last
 * component of name goes to *leaf. -1 when root cannot be opened, or when a folder of name is a
 * link, no folder, missing (without create) or a "." or ".." step, or when the last component
 * is empty or such a step.
 */
int openFolderBelow(const lang::String& root, const lang::String& name, bool create, lang::String* leaf);

void closeFolder(int folder);

/**
 * True when name in folder is there and is anything but a regular file: a folder, a pipe, a
 * device or a link (which is not followed). No save replaces such a thing.
 */
bool namesOtherThanFile(int folder, const lang::String& name);

/**
 * Opens name in folder for writing from its start: a new file, or a regular file that is
 * emptied. Null when it is anything else: a link (never written through), a pipe (never waited
 * on), a device or a folder, or when it cannot be opened.
 */
FILE* openFileForWriting(int folder, const lang::String& name);

/**
 * Creates a new private temporary file in folder beside target, named target + ".tmp-" and six
 * letters and digits, and opens it for writing. While the file stays open it is marked as in
 * use, so that removeStaleTemporaries of another save leaves it alone. Null when it cannot be
 * created; *name then names what was tried.
 */
FILE* createTemporaryIn(int folder, const lang::String& target, lang::String* name);

/**
 * Removes the temporary files of target in folder (named as above, regular files) that no open
 * save holds: those that saves killed before they finished left behind.
 */
void removeStaleTemporaries(int folder, const lang::String& target);

/** Flushes file to the disk; false when any step fails. The file stays open. */
bool flushToDisk(FILE* file);

/**
 * Renames from over to, both in folder, and makes the rename itself durable; false when the
 * rename fails. A link named to is replaced, never followed. A temporary file is renamed while
 * it is still open, so that it is never taken for stale.
 */
bool replaceFile(int folder, const lang::String& from, const lang::String& to);

void removeFile(int folder, const lang::String& name);

} // filesystem
} // io

#endif
