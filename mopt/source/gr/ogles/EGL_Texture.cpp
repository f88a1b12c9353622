/*
 * Keeps an engine texture in a GL texture object, converting pixels on the CPU where GL cannot
 * take them as they are. EGL_TextureStorage::of picks the GL layout, allocate stores it in
 * m_storage and makes the storage, and blt brings pixels into that layout before upload sends
 * them. A render target also gets a framebuffer and a depth buffer. With shadowing enabled, blt
 * records the blocks it is given, and restore makes new GL objects and replays them. Binding goes
 * through the shared EGL_State on unit 0, which is left unbound afterwards.
 */
#include <gr/ogles/EGL_Texture.h>
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_State.h>
#include <gr/GraphicsException.h>
#include <gr/PvrtcDecoder.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <string.h>

namespace gr
{

namespace
{

EGL_State& state() { return EGL_State::sm_current; }

// A range test, so the PVRTC values must stay next to each other in the enum, with these two at
// the ends.
bool isPVRTC(SurfaceFormat::SurfaceFormatType t)
{
	return t >= SurfaceFormat::RGB_PVRTC_GL_2BPP && t <= SurfaceFormat::RGBA_PVRTC_GL_4BPP;
}

bool isPalettised(SurfaceFormat::SurfaceFormatType t) { return t == SurfaceFormat::P4 || t == SurfaceFormat::P8; }

// Goes by enum order: D32 and whatever follows it counts as having no colour, so a new colour
// format has to be placed before D32.
bool hasNoColor(SurfaceFormat::SurfaceFormatType t)
{
	return t == SurfaceFormat::UNKNOWN || t >= SurfaceFormat::D32 || t < 0;
}

[[noreturn]] void throwUndefinedFormat(const SurfaceFormat& format)
{
	lang::throwError(GraphicsException(
		lang::Format("Trying to create texture with undefined color format: {0}", format.toString())));
}

// How many times the larger side halves before it reaches 1 (0 below 2).
int fullChain(int width, int height)
{
	// A 256x64 texture gives 8, the index of its last level (levels 0 to 8) and not the number of
	// levels.
	int size = width > height ? width : height;
	int levels = 0;
	while (size >= 2)
	{
		size /= 2;
		++levels;
	}
	return levels;
}

// The last member is the engine format that pixels must have when they are handed to GL; blt
// converts to it.
const EGL_TextureStorage RGB8 = {GL_RGB, GL_UNSIGNED_BYTE, false, SurfaceFormat::B8G8R8};
const EGL_TextureStorage RGBA8 = {GL_RGBA, GL_UNSIGNED_BYTE, false, SurfaceFormat::A8B8G8R8};

} // namespace

// Formats that GL takes directly keep their own type as the layout, so blt can pass them on
// unconverted. Without the extension a PVRTC format becomes RGBA8, even the RGB kinds, and ETC1
// becomes RGB8. The result must agree with what blt can produce, since blt trusts m_storage alone.
EGL_TextureStorage EGL_TextureStorage::of(const SurfaceFormat& format, bool hasPVRTC, bool hasETC1)
{
	const SurfaceFormat::SurfaceFormatType t = format.type();
	switch (t)
	{
	case SurfaceFormat::B8G8R8: return RGB8;
	case SurfaceFormat::A8B8G8R8: return RGBA8;
	case SurfaceFormat::R5G6B5: return {GL_RGB, GL_UNSIGNED_SHORT_5_6_5, false, t};
	case SurfaceFormat::P8:
	case SurfaceFormat::L8: return {GL_LUMINANCE, GL_UNSIGNED_BYTE, false, t};
	case SurfaceFormat::A8L8: return {GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, false, t};
	case SurfaceFormat::R4G4B4A4: return {GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, false, t};
	case SurfaceFormat::R5G5B5A1: return {GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, false, t};
	case SurfaceFormat::RGB_PVRTC_GL_2BPP:
		return hasPVRTC ? EGL_TextureStorage{GL_COMPRESSED_RGB_PVRTC_2BPPV1_IMG, 0, true, t} : RGBA8;
	case SurfaceFormat::RGBA_PVRTC_GL_2BPP:
		return hasPVRTC ? EGL_TextureStorage{GL_COMPRESSED_RGBA_PVRTC_2BPPV1_IMG, 0, true, t} : RGBA8;
	case SurfaceFormat::RGB_PVRTC_GL_4BPP:
		return hasPVRTC ? EGL_TextureStorage{GL_COMPRESSED_RGB_PVRTC_4BPPV1_IMG, 0, true, t} : RGBA8;
	case SurfaceFormat::RGBA_PVRTC_GL_4BPP:
		return hasPVRTC ? EGL_TextureStorage{GL_COMPRESSED_RGBA_PVRTC_4BPPV1_IMG, 0, true, t} : RGBA8;
	case SurfaceFormat::ETC1_RGB_4BPP: return hasETC1 ? EGL_TextureStorage{GL_ETC1_RGB8_OES, 0, true, t} : RGB8;
	default: break;
	}
	if (hasNoColor(t))
		throwUndefinedFormat(format);
	// Every other colour format is converted on the CPU: into RGBA where it carries alpha (or may,
	// as palettes, block formats and floating-point pixels do), else into RGB.
	const bool opaque = !format.hasAlpha() && t != SurfaceFormat::P4 && t < SurfaceFormat::R16F;
	return opaque ? RGB8 : RGBA8;
}

// The m_alloc members keep the creation arguments for restore. They and the zeroed GL names must
// be set before allocate runs, because it deletes existing objects first and takes level sizes
// from these members. The RGBA8 storage is only a placeholder until then.
EGL_Texture::EGL_Texture(
	EGL_Context* context, int width, int height, int mipLevels, SurfaceFormat format, Palette* palette, int usage) :
	m_textureName(0),
	m_framebuffer(0),
	m_depthBuffer(0),
	m_width(width),
	m_height(height),
	m_format(format),
	m_context(context),
	m_allocWidth(width),
	m_allocHeight(height),
	m_allocMipLevels(mipLevels),
	m_allocFormat(format),
	m_allocUsage(usage),
	m_restoring(false),
	m_storage(RGBA8),
	m_levelsWithoutStorage(0)
{
	allocate(context, width, height, mipLevels, format, palette, usage);
}

// Steps down as the context's render target before its framebuffer is deleted, so that the context
// does not go on drawing into it.
EGL_Texture::~EGL_Texture()
{
	if (m_context != nullptr)
	{
		if (m_context->renderTarget() == this)
			m_context->setRenderTarget(nullptr);
		m_context->removeTexture(this);
	}
	deleteGLObjects();
}

// Each name is zeroed once deleted, so calling this again does nothing. Shadowed pixels and
// creation arguments stay, and restore can rebuild the texture from them.
void EGL_Texture::deleteGLObjects()
{
	if (m_textureName != 0)
	{
		state().unbindTexture();
		state().deleteTexture(m_textureName);
		m_textureName = 0;
	}
	if (m_depthBuffer != 0)
	{
		gGL.glDeleteRenderbuffersOES(1, &m_depthBuffer);
		m_depthBuffer = 0;
	}
	if (m_framebuffer != 0)
	{
		gGL.glDeleteFramebuffersOES(1, &m_framebuffer);
		m_framebuffer = 0;
	}
}

void EGL_Texture::deallocate() { deleteGLObjects(); }

void EGL_Texture::allocate(
	EGL_Context* context, int width, int height, int mipLevels, SurfaceFormat format, Palette*, int usage)
{
	// restore comes here with objects that may still exist. They go before the size check, so when
	// that throws the texture is left without GL objects.
	deleteGLObjects();
	const int chain = fullChain(m_width, m_height);

	GLint maxSize = 0;
	gGL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
	if (maxSize < width || maxSize < height)
		lang::throwError(
			GraphicsException(lang::Format("Texture is too large: {0}x{1}, maximum supported size: {2}x{3}",
				double(width), double(height), double(maxSize), double(maxSize))));
	const bool pvrtc = context != nullptr && context->hasPVRTC();
	const bool etc1 = context != nullptr && context->hasETC1();
	m_storage = EGL_TextureStorage::of(format, pvrtc, etc1);

	gGL.glGenTextures(1, &m_textureName);
	state().activeTexture(GL_TEXTURE0);
	state().bindTexture(m_textureName);
	// A mipmap filter on an incomplete chain makes GL treat the texture as absent, so it is used
	// only when the chain reaches 1x1. For 256x256 that means mipLevels 8; with 0 or 7 the filter
	// is plain GL_LINEAR.
	gGL.glTexParameteri(
		GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipLevels == chain ? GL_LINEAR_MIPMAP_NEAREST : GL_LINEAR);
	gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	m_levelsWithoutStorage = 0;
	// Compressed levels get no storage here, as blt creates each one together with its data.
	if (!m_storage.compressed)
	{
		// Storage made empty is filled by the driver before the pixels overwrite it: where the
		// pixels follow, each level gets its storage with them.
		const bool follow = context != nullptr && context->levelsFollow() && !(usage & Context::USAGE_RENDERTARGET);
		// mipLevels is the index of the last level, so 0 still makes one. Postponed levels are
		// marked in a 32-bit mask, and a level that has no bit there gets its storage at once.
		for (int level = 0; level <= mipLevels; ++level)
		{
			if (follow && level < 32)
				m_levelsWithoutStorage |= 1u << level;
			else
				allocateLevel(level, nullptr);
		}
	}
	// Has to come after the levels and before the unbinding: level 0 is attached to the
	// framebuffer, and the wrap modes go to the bound texture.
	if (usage & Context::USAGE_RENDERTARGET)
		makeRenderTarget(width, height);
	state().unbindTexture();
}

// Makes storage for one level of the bound texture, empty when pixels is null. Sides halve per
// level but never drop below 1: for 64x16, level 5 is 2x1. Pixels must be tightly packed in the
// m_storage layout.
void EGL_Texture::allocateLevel(int level, const void* pixels)
{
	const int w = m_allocWidth >> level > 1 ? m_allocWidth >> level : 1;
	const int h = m_allocHeight >> level > 1 ? m_allocHeight >> level : 1;
	if (pixels != nullptr)
		gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	gGL.glTexImage2D(
		GL_TEXTURE_2D, level, GLint(m_storage.glFormat), w, h, 0, m_storage.glFormat, m_storage.glType, pixels);
	if (level < 32)
		m_levelsWithoutStorage &= ~(1u << level);
}

// Gives empty storage to levels whose pixels never came. Until then the chain has gaps, and GL
// would not sample a mipmapped texture. Does nothing when no level is pending.
void EGL_Texture::allocatePendingLevels()
{
	if (m_levelsWithoutStorage == 0)
		return;
	state().activeTexture(GL_TEXTURE0);
	state().bindTexture(m_textureName);
	for (int level = 0; level < 32; ++level)
		if (m_levelsWithoutStorage & (1u << level))
			allocateLevel(level, nullptr);
	state().unbindTexture();
}

void EGL_Texture::makeRenderTarget(int width, int height)
{
	gGL.glGenFramebuffersOES(1, &m_framebuffer);
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
	gGL.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_textureName, 0);
	gGL.glGenRenderbuffersOES(1, &m_depthBuffer);
	gGL.glBindRenderbufferOES(GL_RENDERBUFFER_OES, m_depthBuffer);
	gGL.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
	gGL.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, m_depthBuffer);
	const GLenum status = gGL.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES);
	// The binding to return to is taken from the context, or is the back buffer when there is no
	// context.
	const GLuint previous = m_context != nullptr ? m_context->currentFramebuffer() : EAGLBackbufferFrameBuffer;
	if (status != GL_FRAMEBUFFER_COMPLETE_OES)
	{
		gGL.glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
		gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, previous);
		const SurfaceFormat format = m_format;
		// When the constructor led here, the destructor will not run for the unfinished object, so
		// the names must be released before throwing.
		deleteGLObjects();
		lang::throwError(
			GraphicsException(lang::Format("Render target {0}x{1} {2} is incomplete (framebuffer status {3,x})",
				double(width), double(height), format.toString(), double(status))));
	}
	gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	// A new target starts opaque magenta with a cleared depth buffer, the whole of it: the
	// clip rectangle's scissor box belongs to another surface.
	state().disable(GL_SCISSOR_TEST);
	// glClear respects the depth mask, so with writes off the depth buffer would keep undefined
	// contents.
	state().depthMask(true);
	state().clearColor(1, 0, 1, 1);
	gGL.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	state().depthMask(false);
	gGL.glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, previous);
}

// Builds the texture anew and writes the recorded blocks in their original order, so that later
// writes again cover earlier ones. m_restoring keeps blt from recording them a second time, which
// would grow m_shadows while the loop walks it.
void EGL_Texture::restore()
{
	allocate(m_context, m_allocWidth, m_allocHeight, m_allocMipLevels, m_allocFormat, nullptr, m_allocUsage);
	m_restoring = true;
	try
	{
		for (const lang::Ptr<ShadowingSurfaceData>& s : m_shadows)
			blt(s->x, s->y, s->data.data(), s->pitch, s->mipLevel, s->width, s->height, s->format, nullptr,
				s->paletteFormat);
	}
	catch (...)
	{
		// Left set, the flag would keep every later write from being recorded.
		m_restoring = false;
		throw;
	}
	m_restoring = false;
}

// Writes a block of pixels into one level. A pitch of 0 or less means tightly packed rows. A
// format without colour throws even for an empty block; otherwise an empty block is ignored.
void EGL_Texture::blt(int x, int y, const void* data, int pitch, int mipLevel, int width, int height,
	const SurfaceFormat& format, const void* palette, const SurfaceFormat& paletteFormat)
{
	const SurfaceFormat::SurfaceFormatType t = format.type();
	if (hasNoColor(t))
		throwUndefinedFormat(format);
	if (width <= 0 || height <= 0)
		return;

	if (m_context != nullptr && m_context->isTextureShadowingEnabled() && !m_restoring)
	{
		ShadowingSurfaceData* s = new ShadowingSurfaceData;
		m_shadows.push_back(s);
		s->x = x;
		s->y = y;
		s->pitch = pitch;
		s->mipLevel = mipLevel;
		s->width = width;
		s->height = height;
		s->format = format;
		s->paletteFormat = paletteFormat;
		const unsigned char* bytes = static_cast<const unsigned char*>(data);
		s->data.assign(bytes, bytes + format.getMemoryUsage(width, height));
	}

	state().activeTexture(GL_TEXTURE0);
	state().bindTexture(m_textureName);

	// On this path x, y and pitch play no part: the call defines the level anew with the given
	// size.
	if (m_storage.compressed)
	{
		// Compressed data goes up whole, as it is; nothing converts into a compressed layout.
		if (format != m_storage.layout)
			lang::throwError(GraphicsException(lang::Format(
				"Cannot write {0} pixels into a {1} texture", format.toString(), m_storage.layout.toString())));
		gGL.glCompressedTexImage2D(
			GL_TEXTURE_2D, mipLevel, m_storage.glFormat, width, height, 0, format.getMemoryUsage(width, height), data);
	}
	else
	{
		const int tightPitch = format.getMemoryUsage(width, 1);
		const int srcPitch = pitch > 0 ? pitch : tightPitch;
		// GL ES 1.1 cannot be told a row length, so only rows without padding go up directly. RGB8
		// at width 3 has 9 bytes per row; with a pitch of 12 it takes the copying path.
		if (format == m_storage.layout && srcPitch == tightPitch)
			upload(x, y, data, mipLevel, width, height);
		else
		{
			const SurfaceFormat layout = m_storage.layout;
			const int dstPitch = layout.getMemoryUsage(width, 1);
			std::vector<unsigned char> converted(size_t(dstPitch) * height);
			if (format == layout)
			{
				// Same layout with another pitch: only the pixel bytes of each row are copied, and
				// the padding is dropped.
				for (int row = 0; row < height; ++row)
					memcpy(&converted[size_t(row) * dstPitch],
						static_cast<const unsigned char*>(data) + size_t(row) * srcPitch, size_t(dstPitch));
			}
			else if (isPalettised(t) && palette == nullptr)
				lang::throwError(
					GraphicsException(lang::Format("Palettised {0} pixels need a palette", format.toString())));
			else if (isPVRTC(t))
			{
				// This GL has no PVRTC: decoded here and uploaded as 32-bit colour.
				std::vector<uint32_t> argb(size_t(width) * height);
				// Blocks have no pixel rows, so the data is measured by its total size and
				// srcPitch is not used. The decoded rows are width * 4 bytes, the pitch given to
				// copyPixels below.
				decodePvrtc(format, data, format.getMemoryUsage(width, height), width, height, argb.data());
				layout.copyPixels(converted.data(), dstPitch, SurfaceFormat(), nullptr, SurfaceFormat::A8R8G8B8,
					argb.data(), width * 4, SurfaceFormat(), nullptr, width, height);
			}
			else
				layout.copyPixels(converted.data(), dstPitch, SurfaceFormat(), nullptr, format, data, srcPitch,
					paletteFormat, palette, width, height);
			upload(x, y, converted.data(), mipLevel, width, height);
		}
	}
	state().unbindTexture();
}

// Expects the texture bound and the rows tightly packed in the m_storage layout, as blt prepares
// them.
void EGL_Texture::upload(int x, int y, const void* data, int mipLevel, int width, int height)
{
	if (mipLevel >= 0 && mipLevel < 32 && (m_levelsWithoutStorage & (1u << mipLevel)))
	{
		// A level without storage takes it with its pixels when they cover it whole.
		const int w = m_allocWidth >> mipLevel > 1 ? m_allocWidth >> mipLevel : 1;
		const int h = m_allocHeight >> mipLevel > 1 ? m_allocHeight >> mipLevel : 1;
		const bool whole = x == 0 && y == 0 && width == w && height == h;
		// For a 64x64 texture, 32x32 pixels at (0, 0) fill level 1 and are done here. A smaller
		// block gets empty storage first and is then written below.
		allocateLevel(mipLevel, whole ? data : nullptr);
		if (whole)
			return;
	}
	// GL's default alignment of 4 would read 9-byte rows as 12 and skew the image.
	gGL.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
	gGL.glTexSubImage2D(GL_TEXTURE_2D, mipLevel, x, y, width, height, m_storage.glFormat, m_storage.glType, data);
}

} // gr
