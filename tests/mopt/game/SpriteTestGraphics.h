#ifndef TESTS_MOPT_GAME_SPRITETESTGRAPHICS_H
#define TESTS_MOPT_GAME_SPRITETESTGRAPHICS_H

// A rendering context and images that draw nothing and record what they are asked: the
// images a context creates (by path) and every quad an image draws, with its placement and
// either its texture coordinates or its source rectangle.
#include <gr/Context.h>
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
	bool textured;         // drawn with texture coordinates (else from a source rectangle)
	math::float2 uv[4];    // textured: the corners' coordinates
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
	void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*, const gr::SurfaceFormat&) override {}
	void clear() override {}
	gr::Rect rect() const override { return gr::Rect(0, 0, m_w, m_h); }
	void getData(void** data, int* pitch) const override { *data = nullptr; *pitch = 0; }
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
		m_quads(quads), m_name(name), m_w(width), m_h(height),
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
	void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*, const gr::SurfaceFormat&) override {}
	void clear() override {}
	int width() const override { return m_w; }
	int height() const override { return m_h; }
	gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
	void getData(void** data, int* pitch) const override { *data = nullptr; *pitch = 0; }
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
 * missingFiles throw io::IOException "Failed to open {0}". Everything else does nothing.
 */
class SpriteTestContext : public gr::Context
{
public:
	std::vector<DrawnQuad> quads;
	std::vector<std::string> createdImages;
	std::vector<std::string> missingFiles;
	int imageWidth = 200, imageHeight = 100;
	int textureWidth = 256, textureHeight = 128;

	gr::Image* createImage(const lang::String& file) override
	{
		const std::string path = file.c_str();
		for (const std::string& missing : missingFiles)
			if (missing == path)
				lang::throwError(io::IOException(lang::Format("Failed to open {0}", file)));
		createdImages.push_back(path);
		return new RecordingImage(&quads, path, imageWidth, imageHeight, textureWidth, textureHeight);
	}

	gr::Shader* createShader(const lang::String&, int) override { return nullptr; }
	gr::Palette* createPalette(int) override { return nullptr; }
	gr::Texture* createTexture(const lang::String&) override { return nullptr; }
	gr::Texture* createTexture(int, int, int, const gr::SurfaceFormat&, gr::Palette*, int) override { return nullptr; }
	gr::CubeTexture* createCubeTexture(const lang::String&) override { return nullptr; }
	gr::Image* createImage(int, int, int, const gr::SurfaceFormat&, gr::Palette*) override { return nullptr; }
	gr::Primitive* createPrimitive(gr::Primitive::PrimType, const gr::VertexFormat&, int, int, UsageFlags) override { return nullptr; }
	gr::Primitive* getDynamicPrimitive(gr::Primitive::PrimType, const gr::VertexFormat&, int, int) override { return nullptr; }
	void begin2D() override {}
	void end2D() override {}
	void drawLine2D(unsigned int, int, int, int, int, int) override {}
	void drawLine2D(unsigned int, int*, int, int) override {}
	void drawCircle2D(unsigned int, int, int, int, int) override {}
	void fillTriangle2D(unsigned int, int, int, int, int, int, int) override {}
	void fillRect2D(unsigned int, int, int, int, int) override {}
	void fillCircle2D(unsigned int, int, int, int) override {}
	void texturizeTriangle2D(gr::Image*, const math::float4&, int, int, int, int, int, int) override {}
	void texturizeRect2D(gr::Image*, const math::float4&, int, int, int, int) override {}
	void texturizeCircle2D(gr::Image*, const math::float4&, int, int, int) override {}
	gr::RenderState2D* getRenderState2D() override { return nullptr; }
	const gr::Rect& viewport() const override { return m_viewport; }
	gr::SurfaceFormat surfaceFormat() const override { return gr::SurfaceFormat(); }
	int width() const override { return 320; }
	int height() const override { return 480; }
	int nativeWidth() const override { return 320; }
	int nativeHeight() const override { return 480; }
	float time() const override { return 0; }
	const math::float3x4& customModelTransform() const override { return m_model; }
	bool customModelTransformEnabled() const override { return false; }
	const math::float4x4& projectionTransform() const override { return m_projection; }
	const math::float2& getFovScaleBias() const override { return m_fov; }
	int platform() const override { return 1; }
	OrientationType orientation() const override { return ORIENTATION_0; }
	bool ready() const override { return true; }
	const lang::String& shaderPath() const override { return m_shaderPath; }
	void setRenderState2D(const gr::RenderState2D&) override {}
	void setViewport(const gr::Rect&) override {}
	void setClipRect(const gr::Rect&) override {}
	void setRenderTarget(gr::Texture*) override {}
	void setWireframeEnabled(bool) override {}
	void setOrientation(OrientationType) override {}
	void setFovScaleBias(const math::float2&) override {}
	void setCustomModelTransform(const math::float3x4&) override {}
	void setCustomModelTransformEnabled(bool) override {}
	void setPerspectiveProjection(float, float, float, float) override {}
	void setOrthographicProjection() override {}
	void setProjection(const math::float4x4&) override {}
	void setTime(float) override {}
	void setShaderPath(const lang::String&) override {}
	void reset(int, int) override {}
	void setNativeSize(int, int) override {}
	void beginScene() override {}
	void endScene() override {}
	void reloadShaders() override {}
	void present() override {}
	void clear(unsigned int, bool, bool, bool) override {}
	void capture(const lang::String&) override {}
	void flipWindingOrder() override {}

private:
	gr::Rect m_viewport = gr::Rect(0, 0, 320, 480);
	math::float3x4 m_model;
	math::float4x4 m_projection = math::float4x4(1.f);
	math::float2 m_fov = math::float2(1.f, 0.f);
	lang::String m_shaderPath;
};

} // namespace fixture

#endif
