#include <game/ResourceChunkReader.h>
#include <io/FileInputStream.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace game
{

int ResourceChunkReader::tag(const char* fourChars)
{
	unsigned v = 0;
	for (int i = 0; i < 4; ++i)
		v = (v << 8) | static_cast<unsigned char>(fourChars[i]);
	return static_cast<int>(v);
}

ResourceChunkReader::ResourceChunkReader(const lang::String& fileName) :
	m_fileName(fileName), m_in(&m_buffer), m_chunksWalked(0), m_chunksOfTag(0)
{
	io::FileInputStream file(fileName);
	const int size = file.available();
	if (size < 0)
		lang::throwError(io::IOException(lang::Format("Failed to seek {0}", fileName)));
	m_buffer.reset(nullptr, size);
	// One read fills the buffer; a file that shrank meanwhile would leave zeros to parse.
	if (size > 0 && file.read(m_buffer.data(), size) != size)
		lang::throwError(io::IOException(lang::Format("Unexpected end of file in {0}.", fileName)));
}

bool ResourceChunkReader::openContainer(LengthCheck check)
{
	if (m_in.readInt() != magic())
	{
		m_in.seek(0, io::InputStream::SEEKMODE_BEGIN);
		return false;
	}
	const int length = m_in.readInt();
	const int rest = m_buffer.available();
	const bool tooLong =
		check == LENGTH_UNSIGNED ? static_cast<unsigned>(length) > static_cast<unsigned>(rest) : length > rest;
	if (tooLong)
		throwMalformed();
	return true;
}

bool ResourceChunkReader::nextChunk(int chunkTag)
{
	int t;
	int size;
	while (readChunkHeader(&t, &size))
	{
		++m_chunksWalked;
		if (t != chunkTag)
		{
			skipBody(size);
			continue;
		}
		++m_chunksOfTag;
		if (m_in.readShort() == 1)
			return true;
		// Another version of our own kind: its body (less the version read) is passed over.
		if (size < 2)
			throwMalformed();
		skipBody(size - 2);
	}
	return false;
}

bool ResourceChunkReader::readChunkHeader(int* chunkTag, int* size)
{
	if (m_buffer.available() <= 0)
		return false;
	*chunkTag = m_in.readInt();
	*size = m_in.readInt();
	// A negative size would move the walk backwards and could repeat forever.
	if (*size < 0)
		throwMalformed();
	return true;
}

void ResourceChunkReader::skipBody(int size)
{
	if (size < 0)
		throwMalformed();
	m_buffer.skip(size);
}

void ResourceChunkReader::throwMalformed() const
{
	lang::throwError(io::IOException(lang::Format("Malformed MOPT file: {0}", m_fileName)));
}

} // game
