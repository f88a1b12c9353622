/*
 * Keeps a colour table as four bytes per entry in A8R8G8B8 and converts from or to the caller's
 * format on each copy.
 */
#include <gr/ogles/EGL_Palette.h>
#include <stddef.h>

namespace gr
{

EGL_Palette::EGL_Palette(int count) :
	m_entries(size_t(count > 0 ? count : 0) * 4u, 0), m_count(count > 0 ? count : 0), m_format(SurfaceFormat::A8R8G8B8)
{
}

// Trims a range to the table: with 256 entries, first 250 and count 10 become count 6. False means
// there is nothing to copy.
bool EGL_Palette::clip(int* first, int* count) const
{
	if (*first < 0 || *first >= m_count || *count <= 0)
		return false;
	// Subtracting from m_count avoids the overflow that first + count could cause.
	if (*count > m_count - *first)
		*count = m_count - *first;
	return true;
}

void EGL_Palette::setEntries(int first, const void* data, const SurfaceFormat& format, int count)
{
	if (data == nullptr || !clip(&first, &count))
		return;
	m_format.copyPixels(
		m_entries.data() + size_t(first) * 4u, SurfaceFormat(), nullptr, format, data, SurfaceFormat(), nullptr, count);
}

void EGL_Palette::getEntries(int first, void* data, const SurfaceFormat& format, int count)
{
	if (data == nullptr || !clip(&first, &count))
		return;
	format.copyPixels(data, SurfaceFormat(), nullptr, m_format, m_entries.data() + size_t(first) * 4u, SurfaceFormat(),
		nullptr, count);
}

} // gr
