#ifndef IO_ZIPFILEINPUTSTREAM_H
#define IO_ZIPFILEINPUTSTREAM_H

#include <lang/Array.h>
#include <lang/Object.h>
#include <lang/String.h>

namespace io
{

class InputStream;
class ZipEntryInputStream;
class ZipFile;

/**
 * Reader of the members of a 7z or zip archive that lies in an input stream. Each entry is
 * decoded whole into memory and handed out as a stream of its own. The input stream must
 * stand at position 0, hold the whole archive and outlive the reader.
 */
class ZipFileInputStream : public lang::Object
{
public:
	/** Archive kind: 0 is 7z, any other value zip. */
	enum FileFormat
	{
		FILEFORMAT_7ZIP = 0,
		FILEFORMAT_ZIP = 1,
	};

	/** Opens the archive in in and reads its entry names. Throws lang::Exception on failure. */
	ZipFileInputStream(InputStream& in, FileFormat kind);
	~ZipFileInputStream() override;

	/** Name of entry index (0-based). Throws when index is out of bounds. */
	const lang::String& getEntryName(int index) const;

	/**
	 * A new stream over the whole decoded content of entry index; the caller deletes it.
	 * Throws when index is out of bounds or the entry cannot be decoded intact.
	 */
	ZipEntryInputStream* getEntryStream(int index);

private:
	ZipFile* m_zip;
	lang::Array<lang::String> m_names;

	ZipFileInputStream(const ZipFileInputStream&) = delete;
	ZipFileInputStream& operator=(const ZipFileInputStream&) = delete;
};

} // io

#endif
