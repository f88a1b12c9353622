#ifndef SHIPPEDFILE_H
#define SHIPPEDFILE_H

#include <io/ZipEntryInputStream.h>
#include <lang/Array.h>
#include <lang/String.h>
#include <memory>

namespace io
{
class InputStream;
}

/** Every byte from the stream's position to its end; io::IOException when fewer arrive. */
lang::Array<unsigned char> readWholeStream(io::InputStream& in);

/** The text of a shipped script, data or level file. */
struct ShippedText
{
	/** Entry 0 of the deciphered archive: the text itself. */
	std::unique_ptr<io::ZipEntryInputStream> entry;
	/** The name of the file's stream, which names the text's chunk. */
	lang::String fileName;
};

/**
 * Opens a shipped file: reads the file at path whole, deciphers it with key and takes entry 0 of
 * the 7z archive it holds. A file that does not decipher raises a lang::Exception with an empty
 * message; a missing file, a broken archive or one without entry 0 raise the stream's or the
 * archive reader's exception.
 */
ShippedText openShippedText(const lang::String& path, const lang::Array<unsigned char>& key);

#endif
