#ifndef IO_FILEBUNDLE_H
#define IO_FILEBUNDLE_H

#include <io/FileDescriptor.h>
#include <lang/HashTable.h>
#include <lang/Object.h>
#include <lang/String.h>

namespace io
{

/**
 * Table from a packed data file's full path to its window in a bundle file,
 * read from the text index "bundleIndex.idx".
 */
class FileBundle : public lang::Object
{
public:
	FileBundle();
	~FileBundle() override;

	/**
	 * Reads the index file: tokens separated by commas and line feeds, four per record
	 * (bundle file, file name, offset, size), paths relative to baseFolder.
	 * io::DataCorruptedException "FileBundle corrupted" for an incomplete record or a negative
	 * offset or size; records read before a failure stay.
	 */
	void parseIndex(const lang::String& indexFile, const lang::String& baseFolder);

	/** Lists name (exactly as given) in the bundle at the byte range; a repeated name is replaced. */
	void addFile(const lang::String& name, const lang::String& bundle, int offset, int size);

	bool containsFile(const lang::String& name) const;

	/** Fields of a listed name; lang::Exception "File not found in bundle" for others. */
	const lang::String& getBundle(const lang::String& name) const;
	int getOffset(const lang::String& name) const;
	int getSize(const lang::String& name) const;

private:
	lang::Hashtable<lang::String, FileDescriptor> m_files;

	const FileDescriptor& descriptor(const lang::String& name) const;

	FileBundle(const FileBundle&) = delete;
	FileBundle& operator=(const FileBundle&) = delete;
};

} // io

#endif
