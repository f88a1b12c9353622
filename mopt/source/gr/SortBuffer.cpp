/*
 * Lays out a float array and an unsigned short array in one heap block, which reset reuses and
 * grows and the destructor frees. A reset can move the block and shift the shorts within it, so
 * floats and shorts must be read again afterwards.
 */
#include <gr/SortBuffer.h>
#include <lang/throwError.h>
#include <cstdlib>
#include <cstring>

namespace gr
{

SortBuffer::SortBuffer() : shorts(nullptr), floats(nullptr), m_data(nullptr), m_size(0), m_capacity(0) {}

SortBuffer::~SortBuffer() { std::free(m_data); }

void SortBuffer::reset(int shortCount, int floatCount)
{
	if (shortCount < 0)
		shortCount = 0;
	if (floatCount < 0)
		floatCount = 0;
	const long long needed = 2LL * shortCount + 4LL * floatCount + 4;
	if (needed > 0x7fffffff)
		lang::throw_OutOfMemoryException();
	const int need = static_cast<int>(needed);

	if (need > m_capacity)
	{
		long long cap = 2LL * m_capacity;
		if (cap < 32)
			cap = 32;
		if (cap < need)
			cap = need;
		if (cap > 0x7fffffff)
			cap = need;
		unsigned char* block = static_cast<unsigned char*>(std::realloc(m_data, static_cast<size_t>(cap)));
		if (!block)
			lang::throw_OutOfMemoryException();
		m_data = block;
		std::memset(m_data + m_capacity, 0, static_cast<size_t>(cap - m_capacity));
		m_capacity = static_cast<int>(cap);
	}
	// Bytes past the new size are kept at 0 so a smaller sort never sees old keys.
	if (need < m_size)
		std::memset(m_data + need, 0, static_cast<size_t>(m_size - need));
	m_size = need;

	// Floats come first so that both arrays stay aligned: with 5 floats and 3 shorts, shorts
	// starts at byte 20 of 30.
	floats = reinterpret_cast<float*>(m_data);
	shorts = reinterpret_cast<unsigned short*>(m_data + 4 * floatCount);
}

} // gr
