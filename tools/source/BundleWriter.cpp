/*
 * Joins files end to end into one bundle and describes them in a text index, one line per file
 * holding the bundle's name, the file's name, its offset and its size. The offsets come from sizes
 * measured before any copying, so the bundle must be filled in the same order and with the same
 * lengths. A folder listing can supply the files, sorted by name.
 */
#include <tools/BundleWriter.h>
#include <tools/Files.h>
#include <io/FileOutputStream.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/throwError.h>
#include <dirent.h>
#include <sys/stat.h>
#include <algorithm>
#include <climits>

namespace tools
{

namespace
{

[[noreturn]] void fail(const char* pattern, const std::string& argument)
{
	lang::throwError(lang::Exception(lang::Format(pattern, lang::String(argument.c_str()))));
}

void listInto(const std::string& folder, const std::string& prefix, std::vector<FolderFile>& files)
{
	DIR* dir = ::opendir(folder.c_str());
	if (dir == nullptr)
		fail("Failed to list the folder {0}", folder);
	// Gathering the names first lets the folder be closed before the recursion, so nested folders
	// never hold more than one open at a time.
	std::vector<std::string> names;
	while (const dirent* entry = ::readdir(dir))
	{
		const std::string name = entry->d_name;
		if (name != "." && name != "..")
			names.push_back(name);
	}
	::closedir(dir);
	for (const std::string& name : names)
	{
		const std::string path = joinPath(folder, name);
		struct stat info;
		// stat follows symbolic links, so a link to a folder is walked like a folder; entries that
		// are neither folders nor regular files are skipped.
		if (::stat(path.c_str(), &info) != 0)
			fail("Failed to read {0}", path);
		if (S_ISDIR(info.st_mode))
			listInto(path, prefix + name + "/", files);
		else if (S_ISREG(info.st_mode))
			files.push_back(FolderFile{prefix + name, path});
	}
}

void checkIndexName(const std::string& name)
{
	if (name.find(',') != std::string::npos || name.find('\n') != std::string::npos || name.empty())
		fail("The bundle index cannot list \"{0}\": its names must not be empty or hold commas or line breaks", name);
}

} // namespace

std::vector<FolderFile> listFolder(const std::string& folder)
{
	std::vector<FolderFile> files;
	listInto(folder, "", files);
	// readdir promises no order; sorting makes the same names give the same sequence.
	std::sort(files.begin(), files.end(), [](const FolderFile& a, const FolderFile& b) { return a.name < b.name; });
	return files;
}

std::string BundleWriter::indexText(
	const std::vector<FolderFile>& files, const std::vector<long long>& sizes, const std::string& bundleName)
{
	checkIndexName(bundleName);
	std::string text;
	long long offset = 0;
	for (size_t i = 0; i < files.size(); ++i)
	{
		checkIndexName(files[i].name);
		// Files of 100 and 50 bytes get offsets 0 and 100. Testing each file's end keeps every
		// offset and size within an int, which the cast in write relies on.
		if (offset + sizes[i] > INT_MAX)
			fail("The bundle {0} would grow beyond 2 GiB, which its index cannot address", bundleName);
		text += bundleName + "," + files[i].name + "," + std::to_string(offset) + "," + std::to_string(sizes[i]) + "\n";
		offset += sizes[i];
	}
	return text;
}

void BundleWriter::write(const std::vector<FolderFile>& files, const std::string& outputFolder,
	const std::string& bundleName, const std::string& indexName)
{
	// Check every name and the total size before anything is written.
	std::vector<long long> sizes;
	for (const FolderFile& f : files)
	{
		struct stat info;
		if (::stat(f.path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
			fail("Failed to read {0}", f.path);
		sizes.push_back(static_cast<long long>(info.st_size));
	}
	const std::string index = indexText(files, sizes, bundleName);

	makeFolders(outputFolder);
	{
		io::FileOutputStream bundle(joinPath(outputFolder, bundleName).c_str());
		for (size_t i = 0; i < files.size(); ++i)
		{
			const std::string bytes = readFile(files[i].path);
			// A different length would shift every later file away from its indexed offset.
			if (static_cast<long long>(bytes.size()) != sizes[i])
				fail("{0} changed while it was packed", files[i].path);
			if (!bytes.empty())
				bundle.write(bytes.data(), int(bytes.size()));
		}
	}
	// Written last, after the bundle's stream has gone out of scope, so a failure while packing
	// leaves no new index behind.
	writeFile(joinPath(outputFolder, indexName), index);
}

} // tools
