// The context's 2D drawing: lines, filled and textured rectangles mapped through the 2D state
// into clip space and handed to the batcher.
#include <gr/ogles/EGL_Context.h>
#include "Mapping2D.h"
#include <gr/Image.h>
#include <gr/Texture.h>
#include <io/PathName.h>
#include <math.h>

namespace gr
{

namespace
{

Mapping2D mappingAt(const RenderState2D& s, int width, int height, float x, float y)
{
	return Mapping2D(s, clipFactorsFor(s, width, height), x, y);
}

// The colour on the 0..255 scale of the batcher's byte colours, red, green, blue, alpha.
math::float4 byteColor(unsigned int argb)
{
	return math::float4(float((argb >> 16) & 0xFF), float((argb >> 8) & 0xFF), float(argb & 0xFF), float(argb >> 24));
}

/**
 * A drawn line width as a whole number of pixels: truncated, at least 1, and at most 1e9 (far
 * beyond any surface), so that a huge width or zoom, an infinity or not-a-number never reaches
 * the int conversion.
 */
int lineWidthOf(float drawn)
{
	if (!(drawn >= 1.0f))
		return 1;
	return drawn < 1e9f ? static_cast<int>(drawn) : 1000000000;
}

Shader* lazyShader(EGL_Context* context, lang::Ptr<Shader>& member, const char* name)
{
	if (!member)
		member = context->createShader(io::pathInFolder(context->shaderPath(), lang::String(name)), 0);
	return member;
}

} // namespace

Shader* EGL_Context::spriteShader(bool alpha)
{
	return alpha ? lazyShader(this, m_spriteAlphaShader, "sprite-alpha") : lazyShader(this, m_spriteShader, "sprite");
}

void EGL_Context::fillRect2D(unsigned int argb, int x, int y, int width, int height)
{
	const Mapping2D map = mappingAt(m_renderState2D, this->width(), this->height(), float(x), float(y));
	const float w = float(width), h = float(height);
	const math::float3 corners[4] = {map.clip(0, 0), map.clip(w, 0), map.clip(0, h), map.clip(w, h)};
	if (culled(corners, 4))
		return;
	const math::float4 c = byteColor(argb);
	const math::float4 colors[4] = {c, c, c, c};
	const bool opaque = (argb >> 24) == 0xFF && m_renderState2D.alpha == 1.0f;
	Shader* shader = opaque ? lazyShader(this, m_plainShader, "sprite-plain")
							: lazyShader(this, m_alphaPlainShader, "sprite-alphaplain");
	m_batcher.render(EGL_RenderBatcher::BATCH_FILLED, shader, corners, nullptr, colors, nullptr, 1);
}

void EGL_Context::drawLine2D(unsigned int argb, int x0, int y0, int x1, int y1, int width)
{
	// Differences of any two ints fit a double, where an int would overflow.
	const float dx = float(double(x1) - double(x0)), dy = float(double(y1) - double(y0));
	if (dx == 0 && dy == 0)
		return;
	const Mapping2D map = mappingAt(m_renderState2D, this->width(), this->height(), float(x0), float(y0));
	const math::float3 ends[2] = {map.clip(0, 0), map.clip(dx, dy)};
	if (culled(ends, 2))
		return;
	const math::float4 c = byteColor(argb);
	const math::float4 colors[2] = {c, c};
	const bool opaque = (argb >> 24) == 0xFF && m_renderState2D.alpha == 1.0f;
	Shader* shader = opaque ? lazyShader(this, m_plainShader, "sprite-plain")
							: lazyShader(this, m_alphaPlainShader, "sprite-alphaplain");
	// A horizontal line is thickened by the vertical zoom, a vertical one by the horizontal zoom.
	const float length = sqrtf(dx * dx + dy * dy);
	const float nx = dx / length, ny = dy / length;
	const float drawn =
		nx * nx * m_renderState2D.scale[1] * float(width) + ny * ny * m_renderState2D.scale[0] * float(width);
	m_batcher.render(EGL_RenderBatcher::BATCH_LINES, shader, ends, nullptr, colors, nullptr, lineWidthOf(drawn));
}

void EGL_Context::texturizeRect2D(Image* image, const math::float4& mapping, int x, int y, int width, int height)
{
	// Without a texture of some size there is nothing to tile with.
	Texture* texture = image != nullptr ? image->getTexture() : nullptr;
	if (texture == nullptr || texture->width() == 0 || texture->height() == 0)
		return;
	const Mapping2D map = mappingAt(m_renderState2D, this->width(), this->height(), float(x), float(y));
	const float w = float(width), h = float(height);
	const float offsets[4][2] = {{0, 0}, {w, 0}, {0, h}, {w, h}};
	float logical[4][2];
	math::float3 corners[4];
	for (int i = 0; i < 4; ++i)
	{
		map.logical(offsets[i][0], offsets[i][1], &logical[i][0], &logical[i][1]);
		corners[i] = map.factors().clip(logical[i][0], logical[i][1]);
	}
	if (culled(corners, 4))
		return;
	// The texture is fixed to the logical surface: one repeat every image width and height.
	const float su = (float(image->width()) / float(texture->width())) * mapping.x;
	const float sv = (float(image->height()) / float(texture->height())) * mapping.y;
	math::float2 texCoords[4];
	for (int i = 0; i < 4; ++i)
		texCoords[i] = math::float2((logical[i][0] + mapping.z) / su, (logical[i][1] + mapping.w) / sv);
	m_batcher.render(EGL_RenderBatcher::BATCH_IMAGE, image->getShader(), corners, texCoords, nullptr, image, 1);
}

} // gr
