#ifndef GR_OGLES_EGL_PALETTE_H
#define GR_OGLES_EGL_PALETTE_H

#include <gr/Palette.h>
#include <vector>

namespace gr
{

/**
 * A colour table in memory, 4 bytes (A8R8G8B8) per entry, read and written through pixel
 * conversion. New entries are zero (transparent black). Entry ranges outside the table are
 * clipped to it.
 */
class EGL_Palette : public Palette
{
public:
	explicit EGL_Palette(int count);

	void lock(LockType) override {}
	void unlock() override {}
	void setEntries(int first, const void* data, const SurfaceFormat& format, int count) override;
	void getEntries(int first, void* data, const SurfaceFormat& format, int count) override;
	int entries() const override { return m_count; }

	/** The stored entries, 4 bytes each. */
	const unsigned char* data() const { return m_entries.data(); }

private:
	std::vector<unsigned char> m_entries;
	int m_count;
	SurfaceFormat m_format;

	/** Clips [first, first + count) to the table; false when nothing is left. */
	bool clip(int* first, int* count) const;
};

} // gr

#endif
