#include <gr/ogles/EGL_Image.h>
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Texture.h>
#include <math/float2.h>
#include <math/float3.h>

namespace gr
{

namespace
{

// The clip-space factors of the last draw: zoom and surface size rarely change between sprites,
// and the two divisions are the dearest part of placing a quad.
struct ClipFactors
{
	float sx = 0, sy = 0;
	int width = 0, height = 0;
	float kx = 0, ky = 0;

	void update(float zoomX, float zoomY, int w, int h)
	{
		if (zoomX != sx || zoomY != sy || w != width || h != height)
		{
			sx = zoomX;
			sy = zoomY;
			width = w;
			height = h;
			kx = 2.0f * zoomX / float(w);
			ky = -2.0f * zoomY / float(h);
		}
	}
};

ClipFactors s_clip;

} // namespace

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

EGL_Image::EGL_Image(EGL_Context* context, int width, int height, int mipLevels, SurfaceFormat format,
                     Palette* palette) :
	m_context(context), m_width(width), m_height(height), m_invTextureWidth(0), m_invTextureHeight(0),
	m_hasAlpha(false)
{
	m_texture = context->createTexture(roundUpToPowerOfTwo(width), roundUpToPowerOfTwo(height), mipLevels,
	                                   format, palette, 0);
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

Shader* EGL_Image::getShader() const
{
	return m_context->spriteShader(m_hasAlpha);
}

void EGL_Image::blt(int x, int y, const void* data, int pitch, int mipLevel, int width, int height,
                    const SurfaceFormat& format, const void* palette, const SurfaceFormat& paletteFormat)
{
	m_texture->blt(x, y, data, pitch, mipLevel, width, height, format, palette, paletteFormat);
}

void EGL_Image::draw(Context*, float x, float y, int srcX, int srcY, int srcWidth, int srcHeight, float width,
                     float height)
{
	const float uLeft = float(srcX) * m_invTextureWidth;
	const float uRight = float(srcX + srcWidth) * m_invTextureWidth;
	const float vTop = float(srcY) * m_invTextureHeight;
	const float vBottom = float(srcY + srcHeight) * m_invTextureHeight;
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
	s_clip.update(s.scale[0], s.scale[1], m_context->width(), m_context->height());
	const float kx = s_clip.kx, ky = s_clip.ky;
	const float* t = s.transform;
	math::float3 corners[4];
	if (s.angle == 0)
	{
		// Unrotated: the 2x2 part of the transform and the pivot play no part.
		const float left = (x + t[4]) * kx - 1.0f;
		const float right = (x + width + t[4]) * kx - 1.0f;
		const float top = (y + t[5]) * ky + 1.0f;
		const float bottom = (y + height + t[5]) * ky + 1.0f;
		const float minX = left < right ? left : right, maxX = left < right ? right : left;
		const float minY = top < bottom ? top : bottom, maxY = top < bottom ? bottom : top;
		if (maxX < -1.0f || minX >= 1.0f || minY > 1.0f || maxY <= -1.0f)
			return;
		corners[0] = math::float3(left, top, 0.001f);
		corners[1] = math::float3(right, top, 0.001f);
		corners[2] = math::float3(left, bottom, 0.001f);
		corners[3] = math::float3(right, bottom, 0.001f);
	}
	else
	{
		const float px = s.pivot[0], py = s.pivot[1];
		const float ox = x + t[4] + px, oy = y + t[5] + py;
		const float us[2] = {-px, width - px};
		const float vs[2] = {-py, height - py};
		float minX = 0, maxX = 0, minY = 0, maxY = 0;
		for (int i = 0; i < 4; ++i)
		{
			const float u = us[i & 1], v = vs[i >> 1];
			const float cx = (ox + u * t[0] + v * t[2]) * kx - 1.0f;
			const float cy = (oy + u * t[1] + v * t[3]) * ky + 1.0f;
			corners[i] = math::float3(cx, cy, 0.001f);
			if (i == 0 || cx < minX) minX = cx;
			if (i == 0 || cx > maxX) maxX = cx;
			if (i == 0 || cy < minY) minY = cy;
			if (i == 0 || cy > maxY) maxY = cy;
		}
		if (maxX < -1.0f || minX >= 1.0f || minY >= 1.0f || maxY < -1.0f)
			return;
	}
	m_context->getBatcher()->render(EGL_RenderBatcher::BATCH_IMAGE, getShader(), corners, texCoords, nullptr, this, 1);
}

} // gr
