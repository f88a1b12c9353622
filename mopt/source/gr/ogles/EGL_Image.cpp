/*
 * Draws rectangles cut from a texture whose sides are rounded up to powers of two, and forwards
 * pixel uploads to that texture. Both draw overloads end in place(), which turns the four corners
 * into clip coordinates with the context's current 2D state, drops rectangles that fall outside
 * the view and hands the rest to the context's batcher. Drawing is therefore deferred, and the
 * batcher may still refer to an image after draw() has returned.
 */
#include <gr/ogles/EGL_Image.h>
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Texture.h>
#include "Mapping2D.h"
#include <math/float2.h>
#include <math/float3.h>

namespace gr
{

// Spreads the highest set bit of n - 1 over the bits below it, then adds one: 100 gives 99, filled
// to 127, so 128. Subtracting first keeps exact powers as they are: 64 gives 64. Zero wraps to all
// ones and comes back as 0.
int EGL_Image::roundUpToPowerOfTwo(int n)
{
	unsigned int v = unsigned(n) - 1u;
	v |= v >> 1;
	v |= v >> 2;
	v |= v >> 4;
	v |= v >> 8;
	v |= v >> 16;
	return int(v + 1u);
}

EGL_Image::EGL_Image(
	EGL_Context* context, int width, int height, int mipLevels, SurfaceFormat format, Palette* palette) :
	m_context(context), m_width(width), m_height(height), m_invTextureWidth(0), m_invTextureHeight(0), m_hasAlpha(false)
{
	m_texture =
		context->createTexture(roundUpToPowerOfTwo(width), roundUpToPowerOfTwo(height), mipLevels, format, palette, 0);
	// A zero side stays zero through the rounding, so the inverse keeps its 0 instead of dividing
	// by zero.
	if (m_texture->width() > 0)
		m_invTextureWidth = 1.0f / float(m_texture->width());
	if (m_texture->height() > 0)
		m_invTextureHeight = 1.0f / float(m_texture->height());
	m_hasAlpha = m_texture->format().hasAlpha();
}

EGL_Image::~EGL_Image()
{
	// A pending batch still holds this image: draw it while the texture exists. Once the context
	// is gone (it detaches its textures) there is no batcher left to ask.
	const EGL_Texture* texture = static_cast<const EGL_Texture*>(m_texture.ptr());
	if (texture != nullptr && texture->context() != nullptr && m_context->getBatcher()->getImage() == this)
		m_context->getBatcher()->flush();
}

Shader* EGL_Image::getShader() const { return m_context->spriteShader(m_hasAlpha); }

void EGL_Image::blt(int x, int y, const void* data, int pitch, int mipLevel, int width, int height,
	const SurfaceFormat& format, const void* palette, const SurfaceFormat& paletteFormat)
{
	m_texture->blt(x, y, data, pitch, mipLevel, width, height, format, palette, paletteFormat);
}

void EGL_Image::draw(
	Context*, float x, float y, int srcX, int srcY, int srcWidth, int srcHeight, float width, float height)
{
	// The divisor is the texture's size, not the image's: 100 source pixels from 0 in a texture
	// 128 wide span u from 0 to 0.78125.
	const float uLeft = float(srcX) * m_invTextureWidth;
	const float uRight = float(srcX + srcWidth) * m_invTextureWidth;
	const float vTop = float(srcY) * m_invTextureHeight;
	const float vBottom = float(srcY + srcHeight) * m_invTextureHeight;
	// Top left, top right, bottom left, bottom right: place() fills its corners in the same order,
	// and the batcher's two triangles rely on it.
	const math::float2 texCoords[4] = {math::float2(uLeft, vTop), math::float2(uRight, vTop),
		math::float2(uLeft, vBottom), math::float2(uRight, vBottom)};
	place(x, y, width, height, texCoords);
}

void EGL_Image::draw(Context*, float x, float y, float width, float height, const math::float2* texCoords)
{
	place(x, y, width, height, texCoords);
}

void EGL_Image::place(float x, float y, float width, float height, const math::float2* texCoords)
{
	const RenderState2D& s = *m_context->getRenderState2D();
	const ClipFactors factors = clipFactorsFor(s, m_context->width(), m_context->height());
	math::float3 corners[4];
	if (s.angle == 0)
	{
		// Unrotated: the 2x2 part of the transform and the pivot play no part.
		const float left = (x + s.translationX()) * factors.kx - 1.0f;
		const float right = (x + width + s.translationX()) * factors.kx - 1.0f;
		const float top = (y + s.translationY()) * factors.ky + 1.0f;
		const float bottom = (y + height + s.translationY()) * factors.ky + 1.0f;
		// A negative width or height swaps the edges. They are ordered only for this test; the
		// corners keep the given order, so the picture comes out mirrored.
		const float minX = left < right ? left : right, maxX = left < right ? right : left;
		const float minY = top < bottom ? top : bottom, maxY = top < bottom ? bottom : top;
		if (offSurface(minX, maxX, minY, maxY))
			return;
		corners[0] = math::float3(left, top, 0.001f);
		corners[1] = math::float3(right, top, 0.001f);
		corners[2] = math::float3(left, bottom, 0.001f);
		corners[3] = math::float3(right, bottom, 0.001f);
	}
	else
	{
		const Mapping2D map(s, factors, x, y);
		corners[0] = map.clip(0, 0);
		corners[1] = map.clip(width, 0);
		corners[2] = map.clip(0, height);
		corners[3] = map.clip(width, height);
		if (culled(corners, 4))
			return;
	}
	m_context->getBatcher()->render(EGL_RenderBatcher::BATCH_IMAGE, getShader(), corners, texCoords, nullptr, this, 1);
}

} // gr
