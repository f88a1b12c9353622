#ifndef GR_OGLES_EGL_TEXTURE_H
#define GR_OGLES_EGL_TEXTURE_H

#include <gr/Texture.h>
#include <gr/Rect.h>
#include <gr/ogles/GLDispatch.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <cstdint>
#include <vector>

namespace gr
{

class EGL_Context;
class Palette;

/** CPU copy of one block uploaded into a texture, kept to rebuild the texture after hibernation. */
class ShadowingSurfaceData : public lang::Object
{
public:
	int x;
	int y;
	std::vector<unsigned char> data;
	int pitch;
	int mipLevel;
	int width;
	int height;
	SurfaceFormat format;
	SurfaceFormat paletteFormat;
};

/**
 * How a texture format is held by GL: the GL format and type, whether it is uploaded compressed,
 * and the pixel layout whose bytes GL receives (data in another layout is converted first).
 */
struct EGL_TextureStorage
{
	GLenum glFormat;
	GLenum glType;
	bool compressed;
	SurfaceFormat layout;

	/**
	 * The storage of a texture format on a GL with or without PVRTC and ETC1. Formats the GL
	 * does not take as they are are held as 8-bit RGB or RGBA. A format with no colour at all
	 * (UNKNOWN, depth) throws gr::GraphicsException.
	 */
	static EGL_TextureStorage of(const SurfaceFormat& format, bool hasPVRTC, bool hasETC1);
};

/**
 * An OpenGL ES texture with its mip levels; a render target also has a framebuffer object and
 * a 16-bit depth renderbuffer. blt() takes pixels in any colour format and converts them to the
 * texture's storage where GL cannot take them as they are.
 */
class EGL_Texture : public Texture
{
public:
	/** mipLevels is the index of the last level (0 for one level); usage 8 makes a render target. */
	EGL_Texture(
		EGL_Context* context, int width, int height, int mipLevels, SurfaceFormat format, Palette* palette, int usage);
	~EGL_Texture() override;

	void lock(LockType) override {}
	void unlock() override {}
	int width() const override { return m_width; }
	int height() const override { return m_height; }
	SurfaceFormat format() const override { return m_format; }
	void blt(int x, int y, const void* data, int pitch, int mipLevel, int width, int height,
		const SurfaceFormat& format, const void* palette, const SurfaceFormat& paletteFormat) override;
	void clear() override {}
	Rect rect() const override { return Rect(0, 0, m_width, m_height); }
	void getData(void**, int*) const override {}
	const lang::String& getName() const override { return m_name; }
	void setName(const lang::String& name) override { m_name = name; }

	/** Creates the GL objects (deleting any earlier ones first). */
	void allocate(
		EGL_Context* context, int width, int height, int mipLevels, SurfaceFormat format, Palette* palette, int usage);
	/** Gives every level still without storage its (undefined) storage. */
	void allocatePendingLevels();
	/** Deletes the GL objects; the fields and the CPU copies stay. */
	void deallocate();
	/** Allocates again with the creation parameters and replays the CPU copies (resume). */
	void restore();
	/** The context is going away: forget it. */
	void detachContext() { m_context = nullptr; }
	/** The context that made the texture; null once that context is gone. */
	EGL_Context* context() const { return m_context; }

	GLuint textureName() const { return m_textureName; }
	GLuint framebuffer() const { return m_framebuffer; }
	GLuint depthBuffer() const { return m_depthBuffer; }
	const EGL_TextureStorage& storage() const { return m_storage; }
	const std::vector<lang::Ptr<ShadowingSurfaceData>>& shadows() const { return m_shadows; }

private:
	GLuint m_textureName;
	GLuint m_framebuffer;
	GLuint m_depthBuffer;
	int m_width;
	int m_height;
	SurfaceFormat m_format;
	lang::String m_name;
	EGL_Context* m_context;
	int m_allocWidth;
	int m_allocHeight;
	int m_allocMipLevels;
	SurfaceFormat m_allocFormat;
	int m_allocUsage;
	std::vector<lang::Ptr<ShadowingSurfaceData>> m_shadows;
	bool m_restoring;
	EGL_TextureStorage m_storage;
	/** Bit k: level k has no storage yet (made with the context's levelsFollow set). */
	uint32_t m_levelsWithoutStorage;

	void allocateLevel(int level, const void* pixels);

	void deleteGLObjects();
	void makeRenderTarget(int width, int height);
	void upload(int x, int y, const void* data, int mipLevel, int width, int height);
};

} // gr

#endif
