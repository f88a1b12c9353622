/*
 * Serves reads from a block of bytes that the stream copies into its own array. reset() replaces
 * the block and rewinds, and read(), skip() and seek() then move one shared position that stays
 * between 0 and the block's size.
 */
#include <io/ByteArrayInputStream.h>
#include <cstring>

namespace io
{

ByteArrayInputStream::ByteArrayInputStream() : m_pos(0) {}

ByteArrayInputStream::ByteArrayInputStream(const void* data, int size) : m_pos(0) { reset(data, size); }

void ByteArrayInputStream::reset(const void* data, int size)
{
	if (size < 0)
		size = 0;
	// Resizing keeps the old bytes below both sizes and zero-fills the rest.
	m_bytes.resize(size, 0);
	if (data != nullptr && size > 0)
		memcpy(&m_bytes[0], data, size);
	m_pos = 0;
}

// Tests the capacity, not the size, so a block emptied after use still gives a non-null pointer.
char* ByteArrayInputStream::data() { return m_bytes.capacity() > 0 ? &m_bytes[0] : nullptr; }

int ByteArrayInputStream::read(void* data, int size)
{
	int count = m_bytes.size() - m_pos;
	if (size < count)
		count = size;
	// Covers both the end of the block and a negative size, which must not reach memcpy.
	if (count <= 0)
		return 0;
	memcpy(data, &m_bytes[m_pos], count);
	m_pos += count;
	return count;
}

int ByteArrayInputStream::skip(int n)
{
	int count = m_bytes.size() - m_pos;
	if (n < count)
		count = n;
	if (count <= 0)
		return 0;
	m_pos += count;
	return count;
}

bool ByteArrayInputStream::seek(int offset, SeekMode mode)
{
	long long target;
	switch (mode)
	{
	case SEEKMODE_BEGIN: target = offset; break;
	// Widened before adding, so a large offset cannot overflow int ahead of the range check.
	case SEEKMODE_CURRENT: target = (long long)m_pos + offset; break;
	case SEEKMODE_END: target = (long long)m_bytes.size() + offset; break;
	default: return true; // an unknown origin moves nothing
	}
	// The position never leaves the block, so available() is never negative.
	if (target < 0 || target > m_bytes.size())
		return false;
	m_pos = (int)target;
	return true;
}

int ByteArrayInputStream::available() const { return m_bytes.size() - m_pos; }

lang::String ByteArrayInputStream::toString() const
{
	return m_name.length() > 0 ? m_name : lang::String("ByteArrayInputStream");
}

} // io
