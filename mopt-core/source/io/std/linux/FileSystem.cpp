#include "../FileSystem.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

// A save's temporary file is held with an exclusive flock(2) lock for as long as it is open: a
// lock that can be taken means the save that made the file is gone.

namespace io
{
namespace filesystem
{

namespace
{

const char* const TEMPORARY_MARK = ".tmp-";
const int TEMPORARY_LETTERS = 6;

/** The folder part of path ("." for a bare name, "/" for a file at the root) and the name part. */
void splitPath(const lang::String& path, lang::String* folder, lang::String* name)
{
	const char* text = path.c_str();
	const char* lastSlash = strrchr(text, '/');
	if (lastSlash == nullptr)
	{
		*folder = ".";
		*name = path;
		return;
	}
	*name = lastSlash + 1;
	if (lastSlash == text)
		*folder = "/";
	else
		folder->assign(text, int(lastSlash - text));
}

bool sameFile(int fd, const char* path)
{
	struct stat opened, named;
	return fstat(fd, &opened) == 0 && stat(path, &named) == 0 && opened.st_dev == named.st_dev &&
		opened.st_ino == named.st_ino;
}

/** True for a name of target's temporary files: targetName + ".tmp-" + six letters or digits. */
bool isTemporaryName(const char* name, const lang::String& targetName)
{
	const size_t length = size_t(targetName.length());
	const size_t mark = strlen(TEMPORARY_MARK);
	if (strncmp(name, targetName.c_str(), length) != 0 || strncmp(name + length, TEMPORARY_MARK, mark) != 0)
		return false;
	const char* letters = name + length + mark;
	for (int i = 0; i < TEMPORARY_LETTERS; ++i)
		if (!isalnum(static_cast<unsigned char>(letters[i])))
			return false;
	return letters[TEMPORARY_LETTERS] == 0;
}

} // namespace

FILE* openFileForReading(const lang::String& path)
{
	// Opened without blocking: opening a pipe (FIFO) for reading otherwise waits for a writer
	// that may never come. Only a regular file is read, and it is read blocking as usual.
	const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
	if (fd < 0)
		return nullptr;
	struct stat status;
	const int flags = fcntl(fd, F_GETFL);
	if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
		fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
	{
		::close(fd);
		return nullptr;
	}
	FILE* file = fdopen(fd, "rb");
	if (file == nullptr)
		::close(fd);
	return file;
}

bool namesOtherThanFile(const lang::String& path)
{
	struct stat status;
	return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode);
}

void makeParentFolders(const lang::String& path)
{
	std::vector<char> folder(path.c_str(), path.c_str() + path.length() + 1);
	char* p = folder.data();
	char* lastSlash = strrchr(p, '/');
	if (lastSlash == nullptr || lastSlash == p)
		return;
	*lastSlash = 0;
	for (char* q = p + 1;; ++q)
	{
		if (*q == '/' || *q == 0)
		{
			const char saved = *q;
			*q = 0;
			if (mkdir(p, 0700) != 0 && errno != EEXIST)
				return;
			*q = saved;
			if (saved == 0)
				break;
		}
	}
}

FILE* createTemporaryBeside(const lang::String& target, lang::String* path)
{
	const lang::String pattern = target + TEMPORARY_MARK + "XXXXXX";
	// A cleaner may take a new file for stale between its creation and its lock: then it is
	// gone, and another is made.
	for (int attempt = 0; attempt < 10; ++attempt)
	{
		std::vector<char> name(pattern.c_str(), pattern.c_str() + pattern.length() + 1);
		const int fd = mkostemp(name.data(), O_CLOEXEC);
		*path = name.data();
		if (fd < 0)
			return nullptr;
		if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, name.data()))
		{
			::close(fd);
			continue;
		}
		FILE* file = fdopen(fd, "wb");
		if (file == nullptr)
		{
			unlink(name.data());
			::close(fd);
		}
		return file;
	}
	return nullptr;
}

void removeStaleTemporaries(const lang::String& target)
{
	lang::String folder, targetName;
	splitPath(target, &folder, &targetName);
	DIR* dir = opendir(folder.c_str());
	if (dir == nullptr)
		return;
	while (const dirent* entry = readdir(dir))
	{
		if (!isTemporaryName(entry->d_name, targetName))
			continue;
		const lang::String path = folder + "/" + entry->d_name;
		const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
		if (fd < 0)
			continue;
		struct stat status;
		// Unlinked while locked, so that no save can take the name in between.
		if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
			sameFile(fd, path.c_str()))
			unlink(path.c_str());
		::close(fd);
	}
	closedir(dir);
}

bool flushToDisk(FILE* file) { return fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool replaceFile(const lang::String& from, const lang::String& to)
{
	if (rename(from.c_str(), to.c_str()) != 0)
		return false;
	// The rename itself becomes durable with the folder that holds it.
	lang::String folder, name;
	splitPath(to, &folder, &name);
	const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	if (fd >= 0)
	{
		fsync(fd);
		::close(fd);
	}
	return true;
}

void removeFile(const lang::String& path) { unlink(path.c_str()); }

} // filesystem
} // io
