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
#include <img/ImageReader.h>
#include <io/FileFormat.h>
#include <io/FileInputStream.h>
#include <lang/Debug.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <algorithm>
#include <memory>
#include <stdint.h>
#include <stdlib.h>

namespace gr
{

namespace
{

// Pool capacities are multiples of 32, so that one primitive serves many nearby sizes.
int roundUp32(int n) { return (n + 31) & ~31; }

// The size that a PNG or PVR file states in its header. Their readers decode every pixel as
// they open the file, so a size the device cannot take is refused before that. The stream is
// put back at its start; false when the header is not there to read.
bool peekStatedSize(io::InputStream* in, io::FileFormat kind, int64_t* width, int64_t* height)
{
	unsigned char h[24];
	bool found = false;
	if (kind == io::FILEFORMAT_PNG && in->read(h, 24) == 24 && h[12] == 'I' && h[13] == 'H' && h[14] == 'D' &&
		h[15] == 'R')
	{
		*width = int64_t(h[16]) << 24 | int64_t(h[17]) << 16 | int64_t(h[18]) << 8 | h[19];
		*height = int64_t(h[20]) << 24 | int64_t(h[21]) << 16 | int64_t(h[22]) << 8 | h[23];
		found = true;
	}
	else if (kind == io::FILEFORMAT_PVR && in->read(h, 12) == 12)
	{
		*height = int64_t(img::ImageReader::getUInt32LE(h, 4));
		*width = int64_t(img::ImageReader::getUInt32LE(h, 8));
		found = true;
	}
	in->seek(0, io::InputStream::SEEKMODE_BEGIN);
	return found;
}

// Refuses an image that needs a texture larger than the device's maximum (GL_MAX_TEXTURE_SIZE).
void refuseLargerThanDevice(const lang::String& file, int64_t width, int64_t height, bool powerOfTwo)
{
	GLint maxSize = 0;
	gGL.glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
	int64_t w = width, h = height;
	if (powerOfTwo)
	{
		for (w = 1; w < width; w <<= 1)
		{
		}
		for (h = 1; h < height; h <<= 1)
		{
		}
	}
	if (w > maxSize || h > maxSize)
	{
		lang::throwError(
			GraphicsException(lang::Format("Image {0} is too large: {1}x{2}, maximum supported texture size: {3}x{3}",
				file, double(width), double(height), double(maxSize))));
	}
}

/** Sets the context's levelsFollow for the scope of one object's creation. */
class LevelsFollow
{
public:
	explicit LevelsFollow(EGL_Context* context) : m_context(context) { m_context->setLevelsFollow(true); }
	~LevelsFollow() { m_context->setLevelsFollow(false); }

private:
	EGL_Context* m_context;
};

/** One image file being read: its stream, its reader, and the level loop into a new texture. */
class ImageFile
{
public:
	ImageFile(const lang::String& file, bool powerOfTwo) : m_in(file), m_kind(io::guessFileFormat(file))
	{
		int64_t w, h;
		if (peekStatedSize(&m_in, m_kind, &w, &h))
			refuseLargerThanDevice(file, w, h, powerOfTwo);
		m_reader = new img::ImageReader(&m_in, m_kind);
		refuseLargerThanDevice(file, m_reader->surfaceWidth(), m_reader->surfaceHeight(), powerOfTwo);
	}

	img::ImageReader& reader() { return *m_reader; }
	/** The mip argument of the new object: the index of the last level. */
	int lastLevel() const { return std::max(m_reader->mipLevels(), 1) - 1; }

	/**
	 * Reads every level in the destination format and hands it to upload(level, data, pitch,
	 * width, height); levels above 0 add their size to levelMemory.
	 */
	template <class Upload>
	void readLevels(const SurfaceFormat& d, int* levelMemory, Upload upload)
	{
		for (int k = 0; k <= lastLevel(); ++k)
		{
			const int wk = m_reader->surfaceWidth();
			const int hk = m_reader->surfaceHeight();
			const int pitch = d.getMemoryUsage(wk, 1);
			// Pixels the reader decoded in the destination format go up as they are.
			if (const void* decoded = m_reader->surfaceInPlace(d, pitch))
			{
				upload(k, decoded, pitch, wk, hk);
				if (k > 0)
					*levelMemory += d.getMemoryUsage(wk, hk);
				continue;
			}
			const int bytes = std::max(d.getMemoryUsage(wk, hk), 32);
			std::unique_ptr<unsigned char, void (*)(void*)> buffer(
				static_cast<unsigned char*>(calloc(size_t(bytes), 1)), &free);
			if (!buffer)
				lang::throw_OutOfMemoryException();
			m_reader->readSurface(buffer.get(), pitch, wk, hk, d, nullptr, SurfaceFormat());
			upload(k, buffer.get(), pitch, wk, hk);
			if (k > 0)
				*levelMemory += d.getMemoryUsage(wk, hk);
		}
	}

private:
	io::FileInputStream m_in;
	io::FileFormat m_kind;
	lang::Ptr<img::ImageReader> m_reader;
};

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

Texture* EGL_Context::createTexture(
	int width, int height, int mipLevels, const SurfaceFormat& format, Palette* palette, int usage)
{
	const SurfaceFormat f = convertToCompatibleSurfaceFormat(format);
	EGL_Texture* t = new EGL_Texture(this, width, height, mipLevels, f, palette, usage);
	statistics.allocatedTextures += 1;
	statistics.allocatedTextureMemory += t->format().getMemoryUsage(width, height);
	addTexture(t);
	return t;
}

Image* EGL_Context::createImage(int width, int height, int mipLevels, const SurfaceFormat& format, Palette* palette)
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

Texture* EGL_Context::createTexture(const lang::String& file)
{
	ImageFile image(file, false);
	img::ImageReader& r = image.reader();
	const int w = r.surfaceWidth(), h = r.surfaceHeight();
	Texture* texture = nullptr;
	{
		// Each level is allocated with its pixels when they come.
		LevelsFollow follow(this);
		texture = createTexture(w, h, image.lastLevel(), r.format(), nullptr, USAGE_STATIC);
	}
	try
	{
		texture->setName(file);
		const SurfaceFormat d = texture->format();
		lang::Debug::printf("Loading texture %s: %dx%d %s (as %s) mips: %d\n", file.c_str(), w, h,
			r.format().toString(), d.toString(), image.lastLevel());
		image.readLevels(
			d, &statistics.allocatedTextureMemory, [&](int level, const void* data, int pitch, int wk, int hk) {
				texture->blt(0, 0, data, pitch, level, wk, hk, d, nullptr, SurfaceFormat());
			});
		if (EGL_Texture* t = dynamic_cast<EGL_Texture*>(texture))
			t->allocatePendingLevels();
	}
	catch (...)
	{
		delete texture;
		throw;
	}
	return texture;
}

Image* EGL_Context::createImage(const lang::String& file)
{
	ImageFile imageFile(file, true);
	img::ImageReader& r = imageFile.reader();
	const int w = r.surfaceWidth(), h = r.surfaceHeight();
	Image* image = nullptr;
	{
		LevelsFollow follow(this);
		image = createImage(w, h, imageFile.lastLevel(), r.format(), nullptr);
	}
	try
	{
		Texture* texture = image->getTexture();
		texture->setName(file);
		const SurfaceFormat d = image->format();
		lang::Debug::printf("Loading image %s: %dx%d %s (as %dx%d %s) mips: %d\n", file.c_str(), w, h,
			r.format().toString(), texture->width(), texture->height(), d.toString(), imageFile.lastLevel());
		imageFile.readLevels(
			d, &statistics.allocatedImageMemory, [&](int level, const void* data, int pitch, int wk, int hk) {
				image->blt(0, 0, data, pitch, level, wk, hk, d, nullptr, SurfaceFormat());
			});
		if (EGL_Texture* t = dynamic_cast<EGL_Texture*>(image->getTexture()))
			t->allocatePendingLevels();
	}
	catch (...)
	{
		delete image;
		throw;
	}
	return image;
}

Palette* EGL_Context::createPalette(int entries) { return new EGL_Palette(entries); }

Primitive* EGL_Context::createPrimitive(
	Primitive::PrimType type, const VertexFormat& format, int maxVertices, int maxIndices, UsageFlags usage)
{
	return new EGL_Primitive(this, type, format, maxVertices, maxIndices, usage);
}

Primitive* EGL_Context::getDynamicPrimitive(
	Primitive::PrimType type, const VertexFormat& format, int vertices, int indices)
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

void EGL_Context::addTexture(EGL_Texture* texture) { m_textures.push_back(texture); }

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
