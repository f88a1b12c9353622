#ifndef TOOLS_SEVENZIPWRITER_H
#define TOOLS_SEVENZIPWRITER_H

#include <string>
#include <vector>

namespace tools
{

/** One member of an archive: its name (UTF-8) and its bytes. */
struct ArchiveEntry
{
	std::string name;
	std::string bytes;
};

/**
 * A 7z archive of the entries, in the order given: entry 0 is the first. Each non-empty entry is
 * stored uncompressed in a folder of its own (the "copy" method) with its CRC; an empty entry is
 * an empty file. No times or attributes are stored, so the same entries always give the same
 * bytes. lang::Exception for a name that is not UTF-8.
 */
std::string sevenZipArchive(const std::vector<ArchiveEntry>& entries);

} // tools

#endif
