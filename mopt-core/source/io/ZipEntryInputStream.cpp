/*
 * Presents the bytes of one extracted archive entry as an in-memory stream.
 */
#include <io/ZipEntryInputStream.h>

namespace io
{

ZipEntryInputStream::ZipEntryInputStream(const lang::String&, const lang::Array<char>& data) :
	ByteArrayInputStream(data.begin(), data.size())
{
}

ZipEntryInputStream::~ZipEntryInputStream() {}

} // io
