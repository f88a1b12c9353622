#include "../FileSystem.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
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

/** Whether the open file fd is the one that name in folder names (not through a link). */
bool sameFile(int fd, int folder, const char* name)
{
	struct stat opened, named;
	return fstat(fd, &opened) == 0 && fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 &&
		opened.st_dev == named.st_dev && opened.st_ino == named.st_ino;
}

/** A step that climbs or stays put: no folder below a root may be reached through one. */
bool isDotStep(const std::string& step) { return step == "." || step == ".."; }

/** Makes the missing folders of path, each from the one before it, following links as the system does. */
void makeFolders(const std::string& path)
{
	for (size_t i = 1; i <= path.size(); ++i)
	{
		if (i < path.size() && path[i] != '/')
			continue;
		if (mkdir(path.substr(0, i).c_str(), 0700) != 0 && errno != EEXIST)
			return;
	}
}

/** Opens the folder step in folder without following a link; made first when missing and create. */
int openStep(int folder, const std::string& step, bool create)
{
	const int flags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
	int fd = openat(folder, step.c_str(), flags);
	if (fd < 0 && errno == ENOENT && create && (mkdirat(folder, step.c_str(), 0700) == 0 || errno == EEXIST))
		fd = openat(folder, step.c_str(), flags);
	return fd;
}

/** Six random letters and digits for a temporary file's name. */
std::string randomLetters()
{
	static const char LETTERS[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
	unsigned char bytes[TEMPORARY_LETTERS];
	if (getrandom(bytes, sizeof(bytes), GRND_NONBLOCK) != ssize_t(sizeof(bytes)))
	{
		// Without the system's random bytes the names only have to differ: the creation refuses
		// one that is taken, and another is tried.
		static unsigned counter = 0;
		timespec now = {};
		clock_gettime(CLOCK_MONOTONIC, &now);
		unsigned long mix = (unsigned long)now.tv_nsec ^ ((unsigned long)getpid() << 16) ^ ++counter;
		for (unsigned char& b : bytes)
		{
			b = (unsigned char)mix;
			mix = mix * 6364136223846793005UL + 1442695040888963407UL;
		}
	}
	std::string letters;
	for (unsigned char b : bytes)
		letters.push_back(LETTERS[b % (sizeof(LETTERS) - 1)]);
	return letters;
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

/**
 * A stream in mode on fd, opened without blocking, when it is a regular file: it is then blocking
 * again, and emptied first when asked. Otherwise (a pipe, a device, a folder, or fd < 0) null,
 * and fd is closed.
 */
FILE* streamOnRegularFile(int fd, const char* mode, bool empty)
{
	if (fd < 0)
		return nullptr;
	struct stat status;
	const int flags = fcntl(fd, F_GETFL);
	if (fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || flags < 0 ||
		fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0 || (empty && ftruncate(fd, 0) != 0))
	{
		::close(fd);
		return nullptr;
	}
	FILE* file = fdopen(fd, mode);
	if (file == nullptr)
		::close(fd);
	return file;
}

} // namespace

FILE* openFileForReading(const lang::String& path)
{
	// Opened without blocking: opening a pipe (FIFO) for reading otherwise waits for a writer
	// that may never come. Only a regular file is read, and it is read blocking as usual.
	return streamOnRegularFile(open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC), "rb", false);
}

int openFolderBelow(const lang::String& root, const lang::String& name, bool create, lang::String* leaf)
{
	// The name is split first, so that one with a step that cannot be taken makes no folder.
	std::vector<std::string> steps;
	const char* text = name.c_str();
	for (const char* slash = strchr(text, '/'); slash != nullptr; slash = strchr(text, '/'))
	{
		if (slash > text)
			steps.emplace_back(text, size_t(slash - text));
		text = slash + 1;
	}
	*leaf = text;
	bool takes = *text != 0 && !isDotStep(text);
	for (const std::string& step : steps)
		takes = takes && !isDotStep(step);
	if (!takes)
		return -1;

	// No root: a name is taken from the current folder, or from the top one when it begins with '/'.
	const std::string rootPath = root.length() > 0 ? root.c_str() : name.c_str()[0] == '/' ? "/" : ".";
	if (create)
		makeFolders(rootPath);
	int folder = open(rootPath.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	for (size_t i = 0; folder >= 0 && i < steps.size(); ++i)
	{
		const int next = openStep(folder, steps[i], create);
		::close(folder);
		folder = next;
	}
	return folder;
}

void closeFolder(int folder)
{
	if (folder >= 0)
		::close(folder);
}

bool namesOtherThanFile(int folder, const lang::String& name)
{
	struct stat status;
	return fstatat(folder, name.c_str(), &status, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(status.st_mode);
}

FILE* openFileForWriting(int folder, const lang::String& name)
{
	// Opened without blocking and without following a link: opening a pipe for writing otherwise
	// waits for a reader, and a link may lead anywhere. Only a regular file is emptied and written.
	return streamOnRegularFile(
		openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666), "wb", true);
}

FILE* createTemporaryIn(int folder, const lang::String& target, lang::String* name)
{
	// A cleaner may take a new file for stale between its creation and its lock: then it is
	// gone, and another is made. A name that is taken is passed over.
	for (int attempt = 0; attempt < 100; ++attempt)
	{
		const std::string tried = std::string(target.c_str()) + TEMPORARY_MARK + randomLetters();
		*name = tried.c_str();
		const int fd = openat(folder, tried.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
		if (fd < 0)
		{
			if (errno == EEXIST)
				continue;
			return nullptr;
		}
		if (flock(fd, LOCK_EX | LOCK_NB) != 0 || !sameFile(fd, folder, tried.c_str()))
		{
			::close(fd);
			continue;
		}
		FILE* file = fdopen(fd, "wb");
		if (file == nullptr)
		{
			unlinkat(folder, tried.c_str(), 0);
			::close(fd);
		}
		return file;
	}
	return nullptr;
}

void removeStaleTemporaries(int folder, const lang::String& target)
{
	const int listed = openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
	DIR* dir = listed >= 0 ? fdopendir(listed) : nullptr;
	if (dir == nullptr)
	{
		closeFolder(listed);
		return;
	}
	while (const dirent* entry = readdir(dir))
	{
		if (!isTemporaryName(entry->d_name, target))
			continue;
		const int fd = openat(folder, entry->d_name, O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
		if (fd < 0)
			continue;
		struct stat status;
		// Unlinked while locked, so that no save can take the name in between.
		if (fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
			sameFile(fd, folder, entry->d_name))
			unlinkat(folder, entry->d_name, 0);
		::close(fd);
	}
	closedir(dir);
}

bool flushToDisk(FILE* file) { return fflush(file) == 0 && fsync(fileno(file)) == 0; }

bool replaceFile(int folder, const lang::String& from, const lang::String& to)
{
	if (renameat(folder, from.c_str(), folder, to.c_str()) != 0)
		return false;
	// The rename itself becomes durable with the folder that holds it.
	fsync(folder);
	return true;
}

void removeFile(int folder, const lang::String& name) { unlinkat(folder, name.c_str(), 0); }

} // filesystem
} // io
