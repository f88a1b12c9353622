/*
 * Decodes big-endian numbers, length-prefixed UTF-8 strings and fixed-length character fields from
 * a wrapped stream. The typed reads all end in readFully(), which throws on a short read, so a
 * caller never gets a partly filled value. Bytes consumed before an exception are not put back.
 */
#include <io/DataInputStream.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <lang/UTFConverter.h>
#include <cstring>

namespace io
{

namespace
{

bool hostIsLittleEndian()
{
	const int one = 1;
	unsigned char first;
	memcpy(&first, &one, 1);
	return first == 1;
}

} // namespace

DataInputStream::DataInputStream(InputStream* in) : FilterInputStream(in) {}

int DataInputStream::read(void* data, int size) { return FilterInputStream::read(data, size); }

int DataInputStream::skip(int n) { return FilterInputStream::skip(n); }

bool DataInputStream::seek(int offset, SeekMode mode) { return FilterInputStream::seek(offset, mode); }

void DataInputStream::readFully(void* data, int size)
{
	// One read only: a short count is an error even if more could follow later.
	if (m_in->read(data, size) != size)
		lang::throwError(IOException(lang::Format("Unexpected end of file in {0}.", toString())));
}

// Reads at most 8 bytes, the size of the local buffer, and reverses them on a little-endian host.
// The bytes 00 00 01 02 become 02 01 00 00 there, which is the int 258.
void DataInputStream::readBigEndian(void* value, int size)
{
	unsigned char bytes[8];
	readFully(bytes, size);
	if (hostIsLittleEndian())
	{
		for (int i = 0; i < size / 2; ++i)
		{
			const unsigned char t = bytes[i];
			bytes[i] = bytes[size - 1 - i];
			bytes[size - 1 - i] = t;
		}
	}
	memcpy(value, bytes, size);
}

bool DataInputStream::readBoolean() { return readByte() != 0; }

unsigned char DataInputStream::readByte()
{
	unsigned char v;
	readFully(&v, 1);
	return v;
}

char DataInputStream::readChar()
{
	signed char v;
	readFully(&v, 1);
	return (char)v;
}

short DataInputStream::readShort()
{
	short v;
	readBigEndian(&v, sizeof(v));
	return v;
}

int DataInputStream::readInt()
{
	int v;
	readBigEndian(&v, sizeof(v));
	return v;
}

float DataInputStream::readFloat()
{
	float v;
	readBigEndian(&v, sizeof(v));
	return v;
}

double DataInputStream::readDouble()
{
	double v;
	readBigEndian(&v, sizeof(v));
	return v;
}

// The prefix is a signed 16-bit count of bytes, not characters, so the longest string is 32767
// bytes; a prefix with its top bit set reads as negative and is refused.
short DataInputStream::readLength()
{
	const short length = readShort();
	if (length < 0)
		lang::throwError(IOException(lang::Format("Invalid UTF-8 data in {0}.", toString())));
	return length;
}

lang::String DataInputStream::readUTF()
{
	const int length = readLength();
	if (length == 0)
		return lang::String();
	m_utfBuffer.resize(length + 1);
	readFully(&m_utfBuffer[0], length);
	// Decoding drops byte sequences that are not UTF-8 instead of failing.
	return lang::String(&m_utfBuffer[0], length, lang::UTFConverter(lang::UTFConverter::ENCODING_UTF8));
}

void DataInputStream::readUTF(char* buffer, int bufferSize)
{
	const int length = readLength();
	// Equality is refused too, because the terminator needs a byte: 10 bytes of text need a buffer
	// of 11. The prefix has already been consumed when this throws.
	if (length >= bufferSize)
		lang::throwError(
			IOException(lang::Format("Too small buffer ({0}) for UTF-8 data in {1}.", bufferSize, toString())));
	readFully(buffer, length);
	buffer[length] = 0;
}

// Consumes exactly n bytes whatever zeros they contain, so the stream ends up just behind the
// field. With n = 300 the chunks are 249 and 51 bytes, and text after a zero in the first chunk is
// lost while the second is still appended.
lang::String DataInputStream::readChars(int n)
{
	lang::String result;
	if (n <= 0)
		return result;

	// Characters are gathered in chunks of up to 249; each chunk is appended up to its first zero.
	enum
	{
		CHUNK = 249
	};
	char work[256];
	int gathered = 0;
	for (int i = 0; i < n; ++i)
	{
		work[gathered++] = readChar();
		if (gathered == CHUNK || i == n - 1)
		{
			work[gathered] = 0;
			result.append(lang::String(work));
			gathered = 0;
		}
	}
	return result;
}

} // io
