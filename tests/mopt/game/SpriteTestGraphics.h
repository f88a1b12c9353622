#ifndef TESTS_MOPT_GAME_SPRITETESTGRAPHICS_H
#define TESTS_MOPT_GAME_SPRITETESTGRAPHICS_H

// A rendering context and images that draw nothing and record what they are asked: the
// images a context creates (by path) and every quad an image draws, with its placement and
// either its texture coordinates or its source rectangle.
#include <gr/Context.h>
#include "../../support/StubContext.h"
#include <gr/Image.h>
#include <gr/Texture.h>
#include <io/IOException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <math/float2.h>
#include <math/float3x4.h>
#include <math/float4x4.h>
#include <string>
#include <vector>

namespace fixture
{

/** One quad drawn by a RecordingImage. */
struct DrawnQuad
{
	std::string image;
	float x, y, width, height;
	bool textured; // drawn with texture coordinates (else from a source rectangle)
	math::float2 uv[4]; // textured: the corners' coordinates
	int srcX, srcY, srcWidth, srcHeight;
};

/** A texture with a size and nothing else. */
class SizedTexture : public gr::Texture
{
public:
	SizedTexture(int w, int h) : m_w(w), m_h(h) {}
	int width() const override { return m_w; }
	int height() const override { return m_h; }
	gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
	void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
		const gr::SurfaceFormat&) override
	{
	}
	void clear() override {}
	gr::Rect rect() const override { return gr::Rect(0, 0, m_w, m_h); }
	void getData(void** data, int* pitch) const override
	{
		*data = nullptr;
		*pitch = 0;
	}
	const lang::String& getName() const override { return m_name; }
	void setName(const lang::String& name) override { m_name = name; }

private:
	int m_w, m_h;
	lang::String m_name;
};

/** An image that writes each quad it is asked to draw into a shared list. */
class RecordingImage : public gr::Image
{
public:
	/** textureWidth 0 gives an image without a texture. */
	RecordingImage(std::vector<DrawnQuad>* quads, const std::string& name, int width, int height, int textureWidth,
		int textureHeight) :
		m_quads(quads),
		m_name(name),
		m_w(width),
		m_h(height),
		m_texture(textureWidth > 0 ? new SizedTexture(textureWidth, textureHeight) : nullptr)
	{
	}

	void draw(gr::Context*, float x, float y, int srcX, int srcY, int srcWidth, int srcHeight, float width,
		float height) override
	{
		DrawnQuad q = {m_name, x, y, width, height, false, {}, srcX, srcY, srcWidth, srcHeight};
		m_quads->push_back(q);
	}
	void draw(gr::Context*, float x, float y, float width, float height, const math::float2* uv) override
	{
		DrawnQuad q = {m_name, x, y, width, height, true, {uv[0], uv[1], uv[2], uv[3]}, 0, 0, 0, 0};
		m_quads->push_back(q);
	}
	void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
		const gr::SurfaceFormat&) override
	{
	}
	void clear() override {}
	int width() const override { return m_w; }
	int height() const override { return m_h; }
	gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
	void getData(void** data, int* pitch) const override
	{
		*data = nullptr;
		*pitch = 0;
	}
	gr::Texture* getTexture() const override { return m_texture; }

private:
	std::vector<DrawnQuad>* m_quads;
	std::string m_name;
	int m_w, m_h;
	lang::Ptr<gr::Texture> m_texture;
};

/**
 * A context whose createImage makes RecordingImages of a set size (texture size 256 x 128 by
 * default; 0 for images without a texture) and logs each path it was given. Paths listed in
 * missingFiles throw io::IOException "Failed to open {0}". It has no 2D render state; everything
 * else is the stub context's.
 */
class SpriteTestContext : public StubContext
{
public:
	std::vector<DrawnQuad> quads;
	std::vector<std::string> createdImages;
	std::vector<std::string> missingFiles;
	int imageWidth = 200, imageHeight = 100;
	int textureWidth = 256, textureHeight = 128;

	SpriteTestContext() { viewportRect = gr::Rect(0, 0, 320, 480); }

	using StubContext::createImage;
	gr::Image* createImage(const lang::String& file) override
	{
		const std::string path = file.c_str();
		for (const std::string& missing : missingFiles)
			if (missing == path)
				lang::throwError(io::IOException(lang::Format("Failed to open {0}", file)));
		createdImages.push_back(path);
		return new RecordingImage(&quads, path, imageWidth, imageHeight, textureWidth, textureHeight);
	}

	gr::RenderState2D* getRenderState2D() override { return nullptr; }
};

} // namespace fixture

#endif
