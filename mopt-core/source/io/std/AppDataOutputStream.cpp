#include <io/AppDataOutputStream.h>
#include <io/IOException.h>
#include <io/PathName.h>
#include <lang/Format.h>
#include "FileSystem.h"
#include <exception>

namespace io
{

lang::String AppDataOutputStream::m_rootPath;

void AppDataOutputStream::setRootPath(const lang::String& path) { m_rootPath = path; }

const lang::String& AppDataOutputStream::rootPath() { return m_rootPath; }

lang::String AppDataOutputStream::pathOf(const lang::String& name) { return pathInFolder(m_rootPath, name); }

AppDataOutputStream::AppDataOutputStream(const lang::String& name) :
	m_file(nullptr), m_folder(-1), m_path(pathOf(name)), m_failed(false), m_uncaught(std::uncaught_exceptions())
{
	// The folders below the root are made and opened one by one, never through a link, and the
	// file is then named in the folder opened: a link swapped in meanwhile is not followed either.
	m_folder = filesystem::openFolderBelow(pathOf(""), nameInFolder(m_rootPath, name), true, &m_leaf);
	// A folder (or anything else but a file, a link too) of the name is left alone: no save
	// replaces it.
	if (m_folder < 0 || filesystem::namesOtherThanFile(m_folder, m_leaf))
	{
		filesystem::closeFolder(m_folder);
		lang::throwError(IOException(lang::Format("Failed to open {0} for writing", m_path)));
	}

	// The new content goes to a private temporary file beside the old one, so the old file
	// survives any failure until close() renames the complete new one over it.
	m_file = filesystem::createTemporaryIn(m_folder, m_leaf, &m_tempName);
	if (m_file == nullptr)
	{
		filesystem::closeFolder(m_folder);
		lang::throwError(IOException(lang::Format("Failed to open {0} for writing", m_path)));
	}
	// Saves that were killed half-way left their temporary files: this save clears them away.
	filesystem::removeStaleTemporaries(m_folder, m_leaf);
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
	// Renamed while still open: an open temporary file is never taken for a stale one.
	const bool ok =
		!m_failed && filesystem::flushToDisk(m_file) && filesystem::replaceFile(m_folder, m_tempName, m_leaf);
	if (!ok)
		filesystem::removeFile(m_folder, m_tempName);
	fclose(m_file);
	m_file = nullptr;
	filesystem::closeFolder(m_folder);
	m_folder = -1;
	if (!ok)
	{
		m_failed = true;
		lang::throwError(IOException(lang::Format("Failed to close {0}", toString())));
	}
}

void AppDataOutputStream::discard()
{
	filesystem::removeFile(m_folder, m_tempName);
	fclose(m_file);
	m_file = nullptr;
	filesystem::closeFolder(m_folder);
	m_folder = -1;
}

lang::String AppDataOutputStream::toString() const { return m_path; }

} // io
