#ifndef GR_PALETTE_H
#define GR_PALETTE_H

#include <gr/ContextObject.h>
#include <gr/SurfaceFormat.h>

namespace gr
{

/** Colour table of palettised surfaces. */
class Palette : public ContextObject
{
public:
	Palette() : ContextObject(CLASSID_PALETTE) {}

	/** Converts count colours from format into the palette from entry first on. */
	virtual void setEntries(int first, const void* data, const SurfaceFormat& format, int count) = 0;
	/** Converts count entries from first on into format. */
	virtual void getEntries(int first, void* data, const SurfaceFormat& format, int count) = 0;
	virtual int entries() const = 0;
};

} // gr

#endif
