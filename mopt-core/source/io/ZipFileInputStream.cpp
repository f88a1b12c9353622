/*
 * Offers the entries of a zip or 7z archive through one interface, with the backend chosen by the
 * format. The constructor opens the archive and lists its names; getEntryStream() later extracts
 * one entry in full and wraps its bytes in a stream. An entry's index is its position in that
 * list.
 */
#include <io/ZipFileInputStream.h>

#include <io/ZipEntryInputStream.h>
#include <io/ZipFile7Zip.h>
#include <io/ZipFileInfoZip.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>

#include <memory>

namespace io
{

ZipFileInputStream::ZipFileInputStream(InputStream& in, FileFormat kind) : m_zip(nullptr)
{
	std::unique_ptr<ZipFile> zip;
	if (kind == FILEFORMAT_7ZIP)
		zip.reset(new ZipFile7Zip);
	else
		zip.reset(new ZipFileInfoZip);

	const int err = zip->open(in);
	if (err != 0)
		lang::throwError(lang::Exception(lang::Format("Error opening 7zip file. Error {0}", err)));

	// Whatever names were listed before a failure make up the entries.
	zip->readHeader(m_names);
	// Released last, so that the unique_ptr frees the backend if opening or listing throws.
	m_zip = zip.release();
}

ZipFileInputStream::~ZipFileInputStream() { delete m_zip; }

const lang::String& ZipFileInputStream::getEntryName(int index) const
{
	if (index < 0 || index >= m_names.size())
		lang::throwError(
			lang::Exception(lang::Format("Entry index out of bounds! (index: {0}, size: {1})", index, m_names.size())));
	return m_names[index];
}

ZipEntryInputStream* ZipFileInputStream::getEntryStream(int index)
{
	// Doubles as the bounds check: a bad index throws before the backend sees it.
	const lang::String& name = getEntryName(index);

	// A failed extraction is an error, never an empty or partial entry.
	lang::Array<char> bytes;
	const int err = m_zip->extract(index, bytes);
	if (err != 0)
		lang::throwError(lang::Exception(lang::Format("Error extracting \"{0}\" from archive. Error {1}", name, err)));

	// Nothing here keeps the pointer, so the caller must delete the stream.
	return new ZipEntryInputStream(name, bytes);
}

} // io
