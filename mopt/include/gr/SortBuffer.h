#ifndef GR_SORTBUFFER_H
#define GR_SORTBUFFER_H

namespace gr
{

/**
 * Scratch area for sorting the triangles of one primitive, reused from draw to draw:
 * floatCount float keys at the start, then shortCount 16-bit entries.
 */
class SortBuffer
{
public:
	/** Points at the 16-bit entries after reset. */
	unsigned short* shorts;
	/** Points at the float keys after reset. */
	float* floats;

	SortBuffer();
	~SortBuffer();

	SortBuffer(const SortBuffer&) = delete;
	SortBuffer& operator=(const SortBuffer&) = delete;

	/**
	 * Makes room for 2 x shortCount + 4 x floatCount + 4 bytes. Grows to the largest of twice
	 * the old capacity, 32 and the need; bytes past the used size are always 0.
	 */
	void reset(int shortCount, int floatCount);

	int size() const { return m_size; }
	int capacity() const { return m_capacity; }
	const unsigned char* data() const { return m_data; }

private:
	unsigned char* m_data;
	int m_size;
	int m_capacity;
};

} // gr

#endif
