#ifndef IO_BYTEARRAYINPUTSTREAM_H
#define IO_BYTEARRAYINPUTSTREAM_H

#include <io/InputStream.h>
#include <lang/Array.h>

namespace io
{

/**
 * Input stream over a private copy of a block of bytes.
 * The position always stays within [0, size]: a seek outside answers false.
 */
class ByteArrayInputStream : public InputStream
{
public:
	ByteArrayInputStream();

	/** Copies size bytes from data; a null data gives size zero bytes to fill through data(). */
	ByteArrayInputStream(const void* data, int size);

	/** Holds size bytes copied from data (or sized only, for a null data) and rewinds. Keeps the capacity. */
	void reset(const void* data, int size);

	/** The first held byte, writable; null for a stream that never held bytes. */
	char* data();

	int read(void* data, int size) override;
	int skip(int n) override;
	bool seek(int offset, SeekMode mode) override;
	int available() const override;
	lang::String toString() const override;

private:
	lang::Array<char> m_bytes;
	lang::String m_name;
	int m_pos;

	ByteArrayInputStream(const ByteArrayInputStream&) = delete;
	ByteArrayInputStream& operator=(const ByteArrayInputStream&) = delete;
};

} // io

#endif
