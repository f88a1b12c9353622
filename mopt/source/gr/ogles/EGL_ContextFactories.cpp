// The context's device-object factories: textures, images, palettes, primitives and the pool of
// dynamic primitives, the list of textures, and hibernation.
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Image.h>
#include <gr/ogles/EGL_Palette.h>
#include <gr/ogles/EGL_Primitive.h>
#include <gr/ogles/EGL_State.h>
#include <gr/ogles/EGL_Texture.h>
#include <gr/ogles/convertToCompatibleSurfaceFormat.h>
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <algorithm>

namespace gr
{

namespace
{

// Pool capacities are multiples of 32, so that one primitive serves many nearby sizes.
int roundUp32(int n)
{
	return (n + 31) & ~31;
}

[[noreturn]] void notAvailable(const char* what)
{
	lang::throwError(GraphicsException(lang::Format("{0} are not available in this context yet", what)));
}

} // namespace

SurfaceFormat convertToCompatibleSurfaceFormat(const SurfaceFormat& format)
{
	switch (format.type())
	{
	case SurfaceFormat::R8G8B8: return SurfaceFormat::B8G8R8;
	case SurfaceFormat::A8R8G8B8:
	case SurfaceFormat::P4:
	case SurfaceFormat::P8: return SurfaceFormat::A8B8G8R8;
	case SurfaceFormat::ETC1_RGB_4BPP:
		return hasGLExtension("GL_OES_compressed_ETC1_RGB8_texture") ? SurfaceFormat::ETC1_RGB_4BPP
		                                                              : SurfaceFormat::R5G6B5;
	default: return format;
	}
}

Texture* EGL_Context::createTexture(int width, int height, int mipLevels, const SurfaceFormat& format,
                                    Palette* palette, int usage)
{
	const SurfaceFormat f = convertToCompatibleSurfaceFormat(format);
	EGL_Texture* t = new EGL_Texture(this, width, height, mipLevels, f, palette, usage);
	statistics.allocatedTextures += 1;
	statistics.allocatedTextureMemory += t->format().getMemoryUsage(width, height);
	addTexture(t);
	return t;
}

Image* EGL_Context::createImage(int width, int height, int mipLevels, const SurfaceFormat& format,
                                Palette* palette)
{
	const SurfaceFormat f = convertToCompatibleSurfaceFormat(format);
	EGL_Image* i = new EGL_Image(this, width, height, mipLevels, f, palette);
	statistics.allocatedImages += 1;
	statistics.allocatedImageMemory += i->format().getMemoryUsage(width, height);
	return i;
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
	notAvailable("Images from image files");
}

Palette* EGL_Context::createPalette(int entries)
{
	return new EGL_Palette(entries);
}

Primitive* EGL_Context::createPrimitive(Primitive::PrimType type, const VertexFormat& format, int maxVertices,
                                        int maxIndices, UsageFlags usage)
{
	return new EGL_Primitive(this, type, format, maxVertices, maxIndices, usage);
}

Primitive* EGL_Context::getDynamicPrimitive(Primitive::PrimType type, const VertexFormat& format, int vertices,
                                            int indices)
{
	// First fit: the first pooled primitive of the same kind and format that is large enough.
	lang::Ptr<Primitive>* tooSmall = nullptr;
	for (lang::Ptr<Primitive>& p : m_dynamicPrimitives)
	{
		if (p->type() != type || p->vertexFormat() != format)
			continue;
		if (p->vertices() >= vertices && p->indices() >= indices)
			return p;
		if (tooSmall == nullptr)
			tooSmall = &p;
	}
	int v = roundUp32(vertices);
	int i = roundUp32(indices);
	if (tooSmall != nullptr)
	{
		// A batch that grows a little at a time replaces its primitive by one at least twice as
		// large, instead of adding one more to the pool at every step: the pool stays one
		// primitive per kind and format, and a long run reallocates only a few times.
		const Primitive& old = **tooSmall;
		if (v > old.vertices())
			v = std::max(v, roundUp32(2 * old.vertices()));
		else
			v = old.vertices();
		if (i > old.indices())
			i = std::min(std::max(i, roundUp32(2 * old.indices())), 0xFFFF);
		else
			i = old.indices();
		*tooSmall = new EGL_Primitive(this, type, format, v, i, USAGE_DYNAMIC);
		return *tooSmall;
	}
	// An index count of 65535 rounds past what 16-bit indices can reach: keep it as asked.
	if (i > 0xFFFF)
		i = indices;
	m_dynamicPrimitives.push_back(new EGL_Primitive(this, type, format, v, i, USAGE_DYNAMIC));
	return m_dynamicPrimitives.back();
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

} // gr
