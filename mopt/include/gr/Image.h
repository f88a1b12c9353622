#ifndef GR_IMAGE_H
#define GR_IMAGE_H

#include <gr/ContextObject.h>
#include <gr/SurfaceFormat.h>

namespace math
{
class float2;
}

namespace gr
{

class Context;
class Texture;
class Shader;

/** A 2D picture drawn as a textured quad through the context's 2D batching. */
class Image : public ContextObject
{
public:
	Image() : ContextObject(CLASSID_IMAGE) {}

	/** Draws the source rectangle into the rectangle of that size at (x, y). */
	virtual void draw(Context* context, float x, float y, int srcX, int srcY, int srcWidth, int srcHeight, float width,
		float height) = 0;
	/** Draws the image into a rectangle with the given four texture coordinates. */
	virtual void draw(Context* context, float x, float y, float width, float height, const math::float2* texcoords) = 0;
	/** As Texture::blt. */
	virtual void blt(int x, int y, const void* data, int pitch, int mipLevel, int width, int height,
		const SurfaceFormat& format, const void* palette, const SurfaceFormat& paletteFormat) = 0;
	virtual void clear() = 0;
	virtual int width() const = 0;
	virtual int height() const = 0;
	virtual SurfaceFormat format() const = 0;
	virtual void getData(void** data, int* pitch) const = 0;
	/** Base: null. */
	virtual Texture* getTexture() const;
	/** Base: null. */
	virtual Shader* getShader() const;
};

} // gr

#endif
