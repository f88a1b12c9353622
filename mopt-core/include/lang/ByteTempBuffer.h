#ifndef LANG_BYTETEMPBUFFER_H
#define LANG_BYTETEMPBUFFER_H

#include <cstdint>

namespace lang
{

/**
 * Scratch memory for the main thread, taken last-in first-out from the core library's 64 KiB
 * pool (see lang_Globals) and given back when the buffer goes out of scope. Sizes are rounded
 * up to 16 bytes and the bytes are not cleared. A request that does not fit the pool or its
 * record table is served from the heap instead, so no request ever overruns the pool.
 * Holders read m_data and m_size directly (or through data() and size()).
 */
class ByteTempBuffer
{
public:
	/** Index of a buffer that lives on the heap rather than in the pool. */
	enum
	{
		HEAP_INDEX = -1
	};

	uint8_t* m_data;
	int m_size;
	int m_index;

	/** An empty buffer; destroying it touches nothing. */
	ByteTempBuffer() : m_data(nullptr), m_size(0), m_index(0) {}

	/** Takes a buffer of at least n bytes (n rounded up to a multiple of 16; below 0 counts as 0). */
	explicit ByteTempBuffer(int n);

	~ByteTempBuffer();

	ByteTempBuffer(const ByteTempBuffer&) = delete;
	ByteTempBuffer& operator=(const ByteTempBuffer&) = delete;

	uint8_t* data() const { return m_data; }
	int size() const { return m_size; }
};

} // lang

#endif
