#ifndef TOOLS_FILES_H
#define TOOLS_FILES_H

#include <string>

namespace tools
{

/** The whole file, read through the engine's file stream; its open or read error propagates. */
std::string readFile(const std::string& path);

/** Creates or replaces the file with the bytes; io::IOException when it cannot be written. */
void writeFile(const std::string& path, const std::string& bytes);

/** Creates the folder and the folders above it that are missing; lang::Exception on failure. */
void makeFolders(const std::string& path);

/** The folder part of a path ("" for a bare name, "/" stays "/"), without a trailing slash. */
std::string folderOf(const std::string& path);

/** The last part of a path. */
std::string fileNameOf(const std::string& path);

/** name placed in folder; a name that is already absolute stays as it is. */
std::string joinPath(const std::string& folder, const std::string& name);

/** True for a relative path without "." or ".." steps or empty steps, as stored names must be. */
bool isPlainRelativePath(const std::string& path);

} // tools

#endif
