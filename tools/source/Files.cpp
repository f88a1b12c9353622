/*
 * Reads and writes whole files through the engine's streams, creates folders and takes paths
 * apart. The path helpers work on the string alone, with "/" as the separator, and do not look at
 * the file system. Reading and folder creation report failure by throwing.
 */
#include <tools/Files.h>
#include <io/FileInputStream.h>
#include <io/FileOutputStream.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/String.h>
#include <lang/throwError.h>
#include <errno.h>
#include <sys/stat.h>
#include <vector>

namespace tools
{

std::string readFile(const std::string& path)
{
	io::FileInputStream in(path.c_str());
	const int size = in.available();
	std::string bytes(size_t(size), '\0');
	int got = 0;
	// One read may deliver less than was asked for, so the loop requests the rest until size bytes
	// have arrived. An empty file skips it.
	while (got < size)
	{
		const int n = in.read(&bytes[size_t(got)], size - got);
		if (n <= 0)
			lang::throwError(
				io::IOException(lang::Format("Unexpected end of file in {0}.", lang::String(path.c_str()))));
		got += n;
	}
	return bytes;
}

void writeFile(const std::string& path, const std::string& bytes)
{
	io::FileOutputStream out(path.c_str());
	if (!bytes.empty())
		out.write(bytes.data(), int(bytes.size()));
}

// mkdir creates one level at a time, so "a/b/c" is made as "a", "a/b" and "a/b/c", parents first.
void makeFolders(const std::string& path)
{
	if (path.empty())
		return;
	std::string sofar;
	size_t start = 0;
	while (start <= path.size())
	{
		size_t slash = path.find('/', start);
		if (slash == std::string::npos)
			slash = path.size();
		sofar = path.substr(0, slash);
		// A leading "/" gives an empty first step, which is skipped. A step that exists already is
		// no error.
		if (!sofar.empty() && ::mkdir(sofar.c_str(), 0755) != 0 && errno != EEXIST)
			lang::throwError(lang::Exception(lang::Format("Failed to create folder {0}", lang::String(sofar.c_str()))));
		start = slash + 1;
	}
	// mkdir also answers EEXIST when a plain file has the name, so the last step is checked to be
	// a folder.
	struct stat info;
	if (::stat(path.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
		lang::throwError(lang::Exception(lang::Format("Failed to create folder {0}", lang::String(path.c_str()))));
}

// "a/b.txt" gives "a", "/b.txt" gives "/", and a bare name gives "", which joinPath takes as no
// folder.
std::string folderOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	if (slash == std::string::npos)
		return "";
	if (slash == 0)
		return "/";
	return path.substr(0, slash);
}

std::string fileNameOf(const std::string& path)
{
	const size_t slash = path.rfind('/');
	return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An absolute name wins over the folder.
std::string joinPath(const std::string& folder, const std::string& name)
{
	if (folder.empty() || (!name.empty() && name[0] == '/'))
		return name;
	if (folder[folder.size() - 1] == '/')
		return folder + name;
	return folder + "/" + name;
}

bool isPlainRelativePath(const std::string& path)
{
	if (path.empty() || path[0] == '/' || path.find('\\') != std::string::npos)
		return false;
	size_t start = 0;
	// The comparison includes the end, so "a/" yields an empty last step and is refused.
	while (start <= path.size())
	{
		size_t slash = path.find('/', start);
		if (slash == std::string::npos)
			slash = path.size();
		const std::string step = path.substr(start, slash - start);
		if (step.empty() || step == "." || step == "..")
			return false;
		start = slash + 1;
	}
	return true;
}

} // tools
