#include <lang/ByteTempBuffer.h>
#include <lang/lang_Globals.h>
#include <lang/throwError.h>
#include <climits>
#include <cstdlib>

namespace lang
{

ByteTempBuffer::ByteTempBuffer(int n) : m_data(nullptr), m_size(0), m_index(0)
{
	lang_Globals* g = lang_Globals::get();

	if (n < 0)
		n = 0;
	const int64_t rounded = (static_cast<int64_t>(n) + 15) & ~static_cast<int64_t>(15);

	if (g->m_count < lang_Globals::MAX_BUFFERS && rounded <= g->m_poolSize - g->m_used)
	{
		m_size = static_cast<int>(rounded);
		m_data = g->m_pool + g->m_used;
		g->m_used += m_size;
		m_index = g->m_count++;
		g->m_buffers[m_index] = lang_Globals::Record{m_data, m_size};
		return;
	}

	// Too many buffers or too many bytes for the pool: serve this one from the heap, outside
	// the pool's last-in first-out order.
	m_size = rounded > INT_MAX ? n : static_cast<int>(rounded);
	m_data = static_cast<uint8_t*>(malloc(m_size > 0 ? m_size : 1));
	if (!m_data)
		throw_OutOfMemoryException();
	m_index = HEAP_INDEX;
}

ByteTempBuffer::~ByteTempBuffer()
{
	if (!m_data)
		return;
	if (m_index == HEAP_INDEX)
	{
		free(m_data);
		return;
	}

	lang_Globals* g = lang_Globals::get();
	g->m_buffers[m_index].data = nullptr;
	if (m_index != g->m_count - 1)
		return; // a later buffer is still held; this space returns when that one goes

	while (g->m_count > 0 && !g->m_buffers[g->m_count - 1].data)
	{
		--g->m_count;
		g->m_used -= g->m_buffers[g->m_count].size;
	}
}

} // lang
