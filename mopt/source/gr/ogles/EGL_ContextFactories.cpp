#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_State.h>
#include <gr/ogles/EGL_Texture.h>
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <algorithm>

namespace gr
{

namespace
{

[[noreturn]] void notAvailable(const char* what)
{
	lang::throwError(GraphicsException(lang::Format("{0} are not available in this context yet", what)));
}

} // namespace

Texture* EGL_Context::createTexture(int width, int height, int mipLevels, const SurfaceFormat& format,
                                    Palette* palette, int usage)
{
	EGL_Texture* t = new EGL_Texture(this, width, height, mipLevels, format, palette, usage);
	statistics.allocatedTextures += 1;
	statistics.allocatedTextureMemory += t->format().getMemoryUsage(width, height);
	addTexture(t);
	return t;
}

CubeTexture* EGL_Context::createCubeTexture(const lang::String&)
{
	lang::throwError(GraphicsException(lang::Format("Cube textures not supported")));
}

Texture* EGL_Context::createTexture(const lang::String&)
{
	notAvailable("Textures from image files");
}

Image* EGL_Context::createImage(const lang::String&)
{
	notAvailable("Images");
}

Image* EGL_Context::createImage(int, int, int, const SurfaceFormat&, Palette*)
{
	notAvailable("Images");
}

Palette* EGL_Context::createPalette(int)
{
	notAvailable("Palettes");
}

Primitive* EGL_Context::createPrimitive(Primitive::PrimType, const VertexFormat&, int, int, UsageFlags)
{
	notAvailable("Primitives");
}

Primitive* EGL_Context::getDynamicPrimitive(Primitive::PrimType, const VertexFormat&, int, int)
{
	notAvailable("Primitives");
}

void EGL_Context::addTexture(EGL_Texture* texture)
{
	m_textures.push_back(texture);
}

void EGL_Context::removeTexture(Texture* texture)
{
	m_textures.erase(std::remove(m_textures.begin(), m_textures.end(), texture), m_textures.end());
}

void EGL_Context::hibernateContext()
{
	if (!isTextureShadowingEnabled())
		return;
	EGL_State& s = EGL_State::sm_current;
	for (int unit = 0; unit < EGL_State::TEXTURE_UNITS; ++unit)
	{
		s.activeTexture(GL_TEXTURE0 + unit);
		s.unbindTexture();
	}
	s.activeTexture(GL_TEXTURE0);
	for (EGL_Texture* texture : m_textures)
		texture->deallocate();
	gGL.glFinish();
}

void EGL_Context::resumeContext()
{
	if (!isTextureShadowingEnabled())
		return;
	for (EGL_Texture* texture : m_textures)
		texture->restore();
	gGL.glFinish();
}

// 2D shapes are drawn through the batcher, which does not collect them yet.
void EGL_Context::drawLine2D(unsigned int, int, int, int, int, int) {}
void EGL_Context::fillRect2D(unsigned int, int, int, int, int) {}
void EGL_Context::texturizeRect2D(Image*, const math::float4&, int, int, int, int) {}

} // gr
