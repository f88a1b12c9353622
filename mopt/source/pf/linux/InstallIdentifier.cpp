#include <pf/linux/InstallIdentifier.h>
#include <cerrno>
#include <fcntl.h>
#include <openssl/rand.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace pf
{

const char* const InstallIdentifier::FILE_NAME = "deviceIdentifier";
const int InstallIdentifier::LENGTH;

namespace
{

/** The identifier in the file, or "" when it is missing or holds anything else. */
std::string readValid(const std::string& path)
{
	// Opened without blocking, so that a pipe of the name (whose opening waits for a writer) is
	// refused at once: only a regular file holds an identifier.
	const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
	if (fd < 0)
		return std::string();
	struct stat status;
	if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
	{
		::close(fd);
		return std::string();
	}
	char buf[InstallIdentifier::LENGTH + 1];
	int total = 0;
	while (total < int(sizeof(buf)))
	{
		const ssize_t r = ::read(fd, buf + total, sizeof(buf) - size_t(total));
		if (r < 0 && errno == EINTR)
			continue;
		if (r <= 0)
			break;
		total += int(r);
	}
	::close(fd);
	return InstallIdentifier::isValid(buf, total) ? std::string(buf, size_t(total)) : std::string();
}

bool makeFolders(const std::string& folder)
{
	for (size_t i = 1; i <= folder.size(); ++i)
	{
		if (i < folder.size() && folder[i] != '/')
			continue;
		const std::string part = folder.substr(0, i);
		if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
			return false;
	}
	return true;
}

bool writeAll(int fd, const std::string& text)
{
	size_t done = 0;
	while (done < text.size())
	{
		const ssize_t w = ::write(fd, text.data() + done, text.size() - done);
		if (w < 0 && errno == EINTR)
			continue;
		if (w <= 0)
			return false;
		done += size_t(w);
	}
	return true;
}

} // namespace

bool InstallIdentifier::isValid(const char* text, int length)
{
	if (length != LENGTH)
		return false;
	for (int i = 0; i < length; ++i)
	{
		const char c = text[i];
		if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
			return false;
	}
	return true;
}

lang::String InstallIdentifier::readOrCreate(const lang::String& folder)
{
	const std::string dir(folder.c_str(), size_t(folder.length()));
	const std::string path = dir + FILE_NAME;
	std::string id = readValid(path);
	if (!id.empty())
		return id.c_str();

	unsigned char random[LENGTH / 2];
	if (RAND_bytes(random, int(sizeof(random))) != 1)
		return lang::String();
	static const char HEX[] = "0123456789abcdef";
	for (unsigned char b : random)
	{
		id.push_back(HEX[b >> 4]);
		id.push_back(HEX[b & 15]);
	}

	if (!dir.empty() && !makeFolders(dir))
		return lang::String();
	// Written aside and then put in place, so no reader ever sees a half-written identifier.
	const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
	const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
	if (fd < 0)
		return lang::String();
	const bool written = writeAll(fd, id) && ::fsync(fd) == 0;
	::close(fd);
	bool placed = false;
	if (written)
	{
		if (::link(temp.c_str(), path.c_str()) == 0)
			placed = true;
		else if (errno == EEXIST)
		{
			// Another process may have made one meanwhile: keep it if it is sound.
			const std::string other = readValid(path);
			if (!other.empty())
			{
				::unlink(temp.c_str());
				return other.c_str();
			}
			placed = ::rename(temp.c_str(), path.c_str()) == 0;
		}
	}
	::unlink(temp.c_str());
	return placed ? lang::String(id.c_str()) : lang::String();
}

} // pf
