/*
 * Writes a file from its start through stdio, opened in one of two ways. Given a single name, it
 * opens that path as it stands, links included; given a folder and a name, it descends through
 * openFolderBelow() and refuses links below the folder. A failed opening throws
 * FileNotFoundException, so write() can rely on an open file.
 */
#include <io/FileOutputStream.h>
#include <io/FileNotFoundException.h>
#include <lang/Format.h>
#include "FileSystem.h"

namespace io
{

FileOutputStream::FileOutputStream(const lang::String& name) : m_file(nullptr), m_name(name)
{
	m_file = fopen(name.c_str(), "wb");
	if (m_file == nullptr)
		throw FileNotFoundException(lang::Format("Failed to open {0} for writing", m_name));
}

FileOutputStream::FileOutputStream(const lang::String& folder, const lang::String& name) :
	m_file(nullptr),
	m_name(folder.length() == 0 || folder[folder.length() - 1] == '/' ? folder + name : folder + "/" + name)
{
	lang::String leaf;
	// Missing folders are not made (false), so they make the opening fail.
	const int opened = filesystem::openFolderBelow(folder, name, false, &leaf);
	if (opened >= 0)
	{
		m_file = filesystem::openFileForWriting(opened, leaf);
		// The opened file does not depend on the folder's descriptor, which is closed whether or
		// not the file opened.
		filesystem::closeFolder(opened);
	}
	if (m_file == nullptr)
		throw FileNotFoundException(lang::Format("Failed to open {0} for writing", m_name));
}

FileOutputStream::~FileOutputStream()
{
	if (m_file != nullptr)
		fclose(m_file);
}

void FileOutputStream::write(const void* data, int size)
{
	// Converted to size_t for fwrite, a negative size would become a huge count.
	if (size < 0)
		lang::throwError(IOException(lang::Format("Failed to write {1} bytes to {0}", toString(), size)));
	const int written = (int)fwrite(data, 1, size, m_file);
	if (written < size && ferror(m_file))
		lang::throwError(IOException(lang::Format("Failed to write {1} bytes to {0}", toString(), size)));
}

lang::String FileOutputStream::toString() const { return m_name; }

} // io
