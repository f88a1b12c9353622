#ifndef IO_DATAINPUTSTREAM_H
#define IO_DATAINPUTSTREAM_H

#include <io/DataInput.h>
#include <io/FilterInputStream.h>
#include <lang/Array.h>

namespace io
{

/**
 * Reads big-endian integers, floats and length-prefixed UTF-8 strings from a wrapped stream,
 * which it does not own. Messages name the wrapped stream.
 */
class DataInputStream : public FilterInputStream, public DataInput
{
public:
	explicit DataInputStream(InputStream* in);

	int read(void* data, int size) override;
	int skip(int n) override;
	bool seek(int offset, SeekMode mode) override;

	/** Reads exactly size bytes in one read of the wrapped stream, else "Unexpected end of file in {0}.". */
	void readFully(void* data, int size) override;

	bool readBoolean() override;
	unsigned char readByte() override;
	char readChar() override;
	short readShort() override;
	int readInt() override;
	float readFloat() override;
	double readDouble() override;

	/** A signed 16-bit length and that many UTF-8 bytes. */
	lang::String readUTF() override;

	/** The same layout copied raw into buffer and closed with a zero byte. */
	void readUTF(char* buffer, int bufferSize) override;

	/** n one-byte characters. */
	lang::String readChars(int n) override;

private:
	lang::Array<char> m_utfBuffer;

	void readBigEndian(void* value, int size);
	short readLength();
};

} // io

#endif
