/*
 * Reads either a whole regular file or a window of a larger bundle file, and makes both look alike
 * to the caller. When the shared bundle lists the name, the constructor opens the bundle's file
 * instead and notes the entry's offset and size. From then on m_bundleLeft stands for the position
 * inside the window: read(), skip() and seek() must move it together with the file position, and
 * available() answers from it. Without a window the stdio position alone counts.
 */
#include <io/FileInputStream.h>
#include <io/FileBundle.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <climits>
#include <sys/stat.h>
#include "FileSystem.h"
#include "openFailureName.h"

namespace io
{

// Consulted once per construction; while it is null, names go straight to the file system.
FileBundle* FileInputStream::sm_fileBundle = nullptr;

FileInputStream::FileInputStream(const lang::String& name) :
	m_file(nullptr), m_name(name), m_bundleOffset(0), m_bundleSize(0), m_bundleLeft(-1), m_window(false)
{
	// The bundle is looked up byte for byte with the name as given.
	lang::String path = name;
	if (sm_fileBundle != nullptr && sm_fileBundle->containsFile(m_name))
	{
		const int offset = sm_fileBundle->getOffset(m_name);
		const int size = sm_fileBundle->getSize(m_name);
		// The bundle refuses negative ranges; a window is opened only for a sound one.
		if (offset >= 0 && size >= 0)
		{
			path = sm_fileBundle->getBundle(m_name);
			m_bundleOffset = offset;
			m_bundleSize = size;
			m_bundleLeft = size;
			// A flag of its own, since an entry of zero bytes is a window too and must not read on
			// into its neighbour.
			m_window = true;
		}
	}

	// Only a regular file has a size: a folder (which fopen accepts) or a device is not a file.
	m_file = filesystem::openFileForReading(path);
	if (m_file == nullptr)
		lang::throwError(IOException(lang::Format("Failed to open {0}", openFailureName(m_name))));

	if (m_bundleOffset > 0 && fseeko(m_file, m_bundleOffset, SEEK_SET) != 0)
	{
		// The destructor does not run for a constructor that throws, so the file is closed here.
		fclose(m_file);
		m_file = nullptr;
		lang::throwError(IOException(lang::Format("Failed to seek {0}", m_name)));
	}
}

FileInputStream::~FileInputStream()
{
	if (m_file != nullptr)
		fclose(m_file);
}

int FileInputStream::read(void* data, int size)
{
	if (size <= 0)
		return 0;
	// Keeps a read inside the entry: with 10 bytes left, a request for 64 becomes 10, and at the
	// end it becomes 0.
	if (m_window && size > m_bundleLeft)
		size = m_bundleLeft;
	if (size == 0)
		return 0;

	const int got = (int)fread(data, 1, size, m_file);
	if (got < size && ferror(m_file))
		lang::throwError(IOException(lang::Format("Failed to read {1} bytes from {0}", toString(), size)));
	if (m_window)
		m_bundleLeft -= got;
	return got;
}

int FileInputStream::skip(int n)
{
	if (n <= 0)
		return 0;
	// Limited to what is left, because fseeko would move past the end without an error.
	const int left = available();
	const int k = n < left ? n : left;
	if (k <= 0)
		return 0;
	if (fseeko(m_file, k, SEEK_CUR) != 0)
		lang::throwError(IOException(lang::Format("Failed to skip {1} bytes from {0}", toString(), k)));
	if (m_window)
		m_bundleLeft -= k;
	return k;
}

bool FileInputStream::seek(int offset, SeekMode mode)
{
	if (mode != SEEKMODE_BEGIN && mode != SEEKMODE_CURRENT && mode != SEEKMODE_END)
		return false;

	if (!m_window)
	{
		static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
		return fseeko(m_file, offset, origins[mode]) == 0;
	}

	// A window is the whole file: targets outside [0, size] are refused.
	const long long position = (long long)m_bundleSize - m_bundleLeft;
	// Computed in long long, so that offsets near the int limits cannot overflow before the range
	// check.
	long long target;
	switch (mode)
	{
	case SEEKMODE_BEGIN: target = offset; break;
	case SEEKMODE_CURRENT: target = position + offset; break;
	default: target = (long long)m_bundleSize + offset; break;
	}
	if (target < 0 || target > m_bundleSize)
		return false;
	if (fseeko(m_file, (off_t)m_bundleOffset + target, SEEK_SET) != 0)
		return false;
	// For an entry of 100 bytes at offset 4000, target 40 puts the file at 4040 and leaves 60.
	// Changed only after the seek succeeded.
	m_bundleLeft = m_bundleSize - (int)target;
	return true;
}

int FileInputStream::available() const
{
	if (m_window)
		return m_bundleLeft;

	const off_t pos = ftello(m_file);
	struct stat info;
	if (pos < 0 || fstat(fileno(m_file), &info) != 0)
		lang::throwError(IOException(lang::Format("Failed to seek {0}", toString())));
	const off_t left = info.st_size - pos;
	// A plain file can be positioned past its end; nothing is left there.
	if (left < 0)
		return 0;
	return left > INT_MAX ? INT_MAX : (int)left;
}

lang::String FileInputStream::toString() const { return m_name; }

} // io
