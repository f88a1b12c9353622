/*
 * Collects written bytes in a heap array that the stream owns and grows with each write. array()
 * exposes that same array, not a copy, so it must not be used after the stream is destroyed.
 */
#include <io/ByteArrayOutputStream.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <cstring>

namespace io
{

ByteArrayOutputStream::ByteArrayOutputStream(int initialCapacity) : m_array(new lang::Array<char>)
{
	if (initialCapacity > 0)
	{
		// Reserve without changing the size.
		m_array->resize(initialCapacity < 32 ? 32 : initialCapacity);
		m_array->resize(0);
	}
}

ByteArrayOutputStream::~ByteArrayOutputStream() { delete m_array; }

void ByteArrayOutputStream::write(const void* data, int size)
{
	if (size < 0)
		lang::throwError(IOException(lang::Format("Failed to write {1} bytes to {0}", toString(), size)));
	// The old size is where the new bytes go, so it is taken before the array grows.
	const int old = m_array->size();
	m_array->resize(old + size);
	if (size > 0)
		memcpy(&(*m_array)[old], data, size);
}

lang::Array<char>& ByteArrayOutputStream::array() { return *m_array; }

const lang::Array<char>& ByteArrayOutputStream::array() const { return *m_array; }

lang::String ByteArrayOutputStream::toString() const { return "ByteArrayOutputStream"; }

} // io
