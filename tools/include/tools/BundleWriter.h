#ifndef TOOLS_BUNDLEWRITER_H
#define TOOLS_BUNDLEWRITER_H

#include <string>
#include <vector>

namespace tools
{

/** A file of a data folder: its name below the folder ('/' between folders) and its path. */
struct FolderFile
{
	std::string name;
	std::string path;
};

/** Every file below folder, in every sub-folder, sorted by name; lang::Exception if unreadable. */
std::vector<FolderFile> listFolder(const std::string& folder);

/**
 * Packs files into one bundle file and writes the bundle index that the game reads at start-up:
 * one record a line, "bundle file,file name,offset,size", names relative to the folder that
 * holds the index. The files lie in the bundle one after another in the order given.
 */
class BundleWriter
{
public:
	/**
	 * Writes outputFolder/bundleName and outputFolder/indexName for the files. lang::Exception for
	 * a name the index cannot hold (a comma or a line break) or a bundle beyond 2 GiB.
	 */
	static void write(const std::vector<FolderFile>& files, const std::string& outputFolder,
		const std::string& bundleName, const std::string& indexName);

	/** The index text for the files at their offsets in bundleName. */
	static std::string indexText(
		const std::vector<FolderFile>& files, const std::vector<long long>& sizes, const std::string& bundleName);
};

} // tools

#endif
