/*
 * Reads a file named relative to a root path shared by the whole process, using stdio.
 * setRootPath() has to come before construction, because the constructor joins root and name once
 * and keeps the result. Failures to open, read or measure are raised as IOException, while a
 * refused seek returns false.
 */
#include <io/AppDataInputStream.h>
#include <io/IOException.h>
#include <io/PathName.h>
#include <lang/Format.h>
#include <climits>
#include "FileSystem.h"
#include "openFailureName.h"

namespace io
{

lang::String AppDataInputStream::m_rootPath;

void AppDataInputStream::setRootPath(const lang::String& path) { m_rootPath = path; }

const lang::String& AppDataInputStream::rootPath() { return m_rootPath; }

AppDataInputStream::AppDataInputStream(const lang::String& name) :
	m_file(nullptr), m_path(pathInFolder(m_rootPath, name))
{
	// A folder of the name (which fopen accepts) has no size and no bytes: it is no file.
	m_file = filesystem::openFileForReading(m_path);
	if (m_file == nullptr)
		lang::throwError(IOException(lang::Format("Failed to open {0}", openFailureName(m_path))));
}

// m_file cannot be null here: a constructor that throws leaves no object to destroy.
AppDataInputStream::~AppDataInputStream() { fclose(m_file); }

int AppDataInputStream::read(void* data, int size)
{
	if (size <= 0)
		return 0;
	const int got = (int)fread(data, 1, size, m_file);
	// A short count alone just means the end of the file.
	if (got < size && ferror(m_file))
		lang::throwError(IOException(lang::Format("Failed to read {1} bytes from {0}", toString(), size)));
	return got;
}

bool AppDataInputStream::seek(int offset, SeekMode mode)
{
	// Indexed by mode, so the order must match the values of the SEEKMODE constants.
	static const int origins[] = {SEEK_SET, SEEK_CUR, SEEK_END};
	if (mode != SEEKMODE_BEGIN && mode != SEEKMODE_CURRENT && mode != SEEKMODE_END)
		return false;
	return fseeko(m_file, offset, origins[mode]) == 0;
}

int AppDataInputStream::available() const
{
	const off_t pos = ftello(m_file);
	// Goes to the end and back, so the read position is kept: at byte 30 of 100 the answer is 70.
	fseeko(m_file, 0, SEEK_END);
	const off_t end = ftello(m_file);
	fseeko(m_file, pos, SEEK_SET);
	if (ferror(m_file) || pos < 0 || end < pos)
		lang::throwError(IOException(lang::Format("Failed to seek {0}", toString())));
	const off_t left = end - pos;
	return left > INT_MAX ? INT_MAX : (int)left;
}

lang::String AppDataInputStream::toString() const { return m_path; }

} // io
