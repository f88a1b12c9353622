#ifndef GR_OGLES_EGL_IMAGE_H
#define GR_OGLES_EGL_IMAGE_H

#include <gr/Image.h>
#include <gr/Texture.h>
#include <lang/Ptr.h>

namespace math
{
class float3;
}

namespace gr
{

class EGL_Context;
class Palette;

/**
 * An image on an OpenGL ES texture whose sides are rounded up to powers of two. Each draw maps
 * a quad through the context's 2D state into clip space, drops it when it lies wholly off the
 * surface and hands it to the context's batcher with the "sprite" or "sprite-alpha" shader.
 * An image always draws through the context that made it.
 */
class EGL_Image : public Image
{
public:
	EGL_Image(EGL_Context* context, int width, int height, int mipLevels, SurfaceFormat format, Palette* palette);
	~EGL_Image() override;

	void draw(Context* context, float x, float y, int srcX, int srcY, int srcWidth, int srcHeight, float width,
		float height) override;
	void draw(Context* context, float x, float y, float width, float height, const math::float2* texCoords) override;
	void blt(int x, int y, const void* data, int pitch, int mipLevel, int width, int height,
		const SurfaceFormat& format, const void* palette, const SurfaceFormat& paletteFormat) override;
	void clear() override {}
	int width() const override { return m_width; }
	int height() const override { return m_height; }
	SurfaceFormat format() const override { return m_texture->format(); }
	void getData(void**, int*) const override {}
	Texture* getTexture() const override { return m_texture; }
	Shader* getShader() const override;

	/** The smallest power of two not below n (0 for 0). */
	static int roundUpToPowerOfTwo(int n);

private:
	EGL_Context* m_context;
	lang::Ptr<Texture> m_texture;
	int m_width;
	int m_height;
	/** 1 / texture width and height: source rectangles in texels become multiplications. */
	float m_invTextureWidth;
	float m_invTextureHeight;
	bool m_hasAlpha;

	void place(float x, float y, float width, float height, const math::float2* texCoords);
};

} // gr

#endif
