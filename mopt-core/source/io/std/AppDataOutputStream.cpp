#include <io/AppDataOutputStream.h>
#include <io/IOException.h>
#include <io/PathName.h>
#include <lang/Format.h>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <vector>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace io
{

namespace
{

/** Creates every missing folder of path up to its last '/'. Failures show when the file is created. */
void makeParentFolders(const lang::String& path)
{
	std::vector<char> folder(path.c_str(), path.c_str() + path.length() + 1);
	char* p = folder.data();
	char* lastSlash = strrchr(p, '/');
	if (lastSlash == nullptr || lastSlash == p)
		return;
	*lastSlash = 0;
	for (char* q = p + 1; ; ++q)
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

/** Makes the rename itself durable by syncing the folder that holds path. */
void syncParentFolder(const lang::String& path)
{
	lang::String folder = path;
	const char* text = folder.c_str();
	const char* lastSlash = strrchr(text, '/');
	if (lastSlash == nullptr)
		folder = ".";
	else if (lastSlash == text)
		folder = "/";
	else
		folder.resize((int)(lastSlash - text));
	const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY);
	if (fd >= 0)
	{
		fsync(fd);
		::close(fd);
	}
}

} // namespace

lang::String AppDataOutputStream::m_rootPath;

void AppDataOutputStream::setRootPath(const lang::String& path)
{
	m_rootPath = path;
}

const lang::String& AppDataOutputStream::rootPath()
{
	return m_rootPath;
}

AppDataOutputStream::AppDataOutputStream(const lang::String& name) :
	m_file(nullptr),
	m_path(PathName(m_rootPath, name).toString()),
	m_failed(false),
	m_uncaught(std::uncaught_exceptions())
{
	makeParentFolders(m_path);

	// The new content goes to a private temporary file beside the old one, so the old file
	// survives any failure until close() renames the complete new one over it.
	const lang::String pattern = m_path + ".XXXXXX";
	std::vector<char> temp(pattern.c_str(), pattern.c_str() + pattern.length() + 1);
	const int fd = mkstemp(temp.data());
	m_tempPath = temp.data();
	if (fd >= 0)
	{
		m_file = fdopen(fd, "wb");
		if (m_file == nullptr)
		{
			::close(fd);
			unlink(m_tempPath.c_str());
		}
	}
	if (m_file == nullptr)
		lang::throwError(IOException(lang::Format("Failed to open {0} for writing", m_path)));
}

AppDataOutputStream::~AppDataOutputStream()
{
	if (m_file == nullptr)
		return;
	// A save interrupted by an exception, or one whose write failed, must not replace the old file.
	if (m_failed || std::uncaught_exceptions() > m_uncaught)
	{
		discard();
		return;
	}
	try
	{
		close();
	}
	catch (...)
	{
		// close() already dropped the temporary file; the old file stays.
	}
}

void AppDataOutputStream::write(const void* data, int size)
{
	if (m_file == nullptr || size < 0)
	{
		m_failed = true;
		lang::throwError(IOException(lang::Format("Failed to write {1} bytes to {0}", toString(), size)));
	}
	const int written = (int)fwrite(data, 1, size, m_file);
	if (written < size)
	{
		m_failed = true;
		lang::throwError(IOException(lang::Format("Failed to write {1} bytes to {0}", toString(), size)));
	}
}

void AppDataOutputStream::close()
{
	if (m_file == nullptr)
		return;
	bool ok = !m_failed;
	ok = fflush(m_file) == 0 && ok;
	ok = fsync(fileno(m_file)) == 0 && ok;
	ok = fclose(m_file) == 0 && ok;
	m_file = nullptr;
	if (ok)
		ok = rename(m_tempPath.c_str(), m_path.c_str()) == 0;
	if (!ok)
	{
		unlink(m_tempPath.c_str());
		m_failed = true;
		lang::throwError(IOException(lang::Format("Failed to close {0}", toString())));
	}
	syncParentFolder(m_path);
}

void AppDataOutputStream::discard()
{
	fclose(m_file);
	m_file = nullptr;
	unlink(m_tempPath.c_str());
}

lang::String AppDataOutputStream::toString() const
{
	return m_path;
}

} // io
