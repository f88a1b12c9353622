#ifndef IO_BYTEARRAYOUTPUTSTREAM_H
#define IO_BYTEARRAYOUTPUTSTREAM_H

#include <io/OutputStream.h>
#include <lang/Array.h>

namespace io
{

/** Output stream that collects the written bytes in a growable array it owns. */
class ByteArrayOutputStream : public OutputStream
{
public:
	/** An empty stream; a positive initialCapacity reserves max(initialCapacity, 32) bytes. */
	explicit ByteArrayOutputStream(int initialCapacity = 0);
	~ByteArrayOutputStream() override;

	/** Appends size bytes. A negative size is refused with io::IOException. */
	void write(const void* data, int size) override;

	/** The bytes written so far, in order. Owned by the stream. */
	lang::Array<char>& array();
	const lang::Array<char>& array() const;

	lang::String toString() const override;

private:
	lang::Array<char>* m_array;

	ByteArrayOutputStream(const ByteArrayOutputStream&) = delete;
	ByteArrayOutputStream& operator=(const ByteArrayOutputStream&) = delete;
};

} // io

#endif
