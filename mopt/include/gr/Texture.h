#ifndef GR_TEXTURE_H
#define GR_TEXTURE_H

#include <gr/BaseTexture.h>
#include <gr/Rect.h>
#include <lang/String.h>

namespace gr
{

/** A 2D texture with mip levels, written through blt in any surface format. */
class Texture : public BaseTexture
{
public:
	Texture() : BaseTexture(CLASSID_TEXTURE) {}

	/**
	 * Writes a block of pixels in any format into one mip level at (x, y). pitch is the byte
	 * distance between source rows; palette and paletteFormat describe palettised sources.
	 */
	virtual void blt(int x, int y, const void* data, int pitch, int mipLevel, int width, int height,
		const SurfaceFormat& format, const void* palette, const SurfaceFormat& paletteFormat) = 0;
	virtual void clear() = 0;
	virtual Rect rect() const = 0;
	/** CPU access to the pixels where an implementation keeps them. */
	virtual void getData(void** data, int* pitch) const = 0;
	virtual const lang::String& getName() const = 0;
	virtual void setName(const lang::String& name) = 0;
};

} // gr

#endif
