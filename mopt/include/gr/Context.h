#ifndef GR_CONTEXT_H
#define GR_CONTEXT_H

#include <gr/Primitive.h>
#include <gr/Rect.h>
#include <gr/SurfaceFormat.h>
#include <gr/VertexFormat.h>
#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <math/float2.h>
#include <math/float3x4.h>
#include <math/float4.h>
#include <math/float4x4.h>

namespace gr
{

class CubeTexture;
class Image;
class Palette;
class RenderState2D;
class Shader;
class Texture;

/**
 * The abstract rendering device: factories for device objects, 2D drawing, transforms, viewport,
 * orientation, statistics and present. Everything that draws talks to this interface only.
 */
class Context : public lang::Object
{
public:
	/** Screen orientation: 0 as the surface stands, 1 and 3 quarter turns, 2 the half turn. */
	enum OrientationType : int
	{
		ORIENTATION_0 = 0,
		ORIENTATION_1 = 1,
		ORIENTATION_2 = 2,
		ORIENTATION_3 = 3
	};

	/** Bits for texture and primitive creation; other bits mean nothing. */
	enum UsageFlags : int
	{
		USAGE_DEFAULT = 0,
		/** Texture read from an image file. */
		USAGE_STATIC = 2,
		/** Primitive drawn straight from CPU memory. */
		USAGE_DYNAMIC = 4,
		/** Texture that can be rendered into, with its own depth buffer. */
		USAGE_RENDERTARGET = 8
	};

	/** Render counters: the implementation counts, callers read and reset. */
	class Statistics
	{
	public:
		int renderedFrames;
		int renderedLines;
		int renderedPoints;
		int renderedTriangles;
		int renderedPrimitives;
		int renderedImages;
		int renderedImageFlushes;
		int allocatedTextureMemory;
		int allocatedTextures;
		int allocatedImageMemory;
		int allocatedImages;

		Statistics() { reset(); }

		/** All eleven counters to 0, the allocation counters included. */
		void reset();
	};

	/** Brackets a scene: holds a counted reference, calls beginScene, and endScene on exit. */
	class RenderScene
	{
	public:
		/** The context must not be null. */
		explicit RenderScene(Context* context);
		~RenderScene();

		RenderScene(const RenderScene&) = delete;
		RenderScene& operator=(const RenderScene&) = delete;

	private:
		lang::Ptr<Context> m_context;
	};

	Statistics statistics;

	~Context() override;

	bool isTextureShadowingEnabled() const { return m_textureShadowing; }

	/**
	 * Maps a point of the unturned surface (a touch in pixels) in place into the logical
	 * coordinates of the current orientation.
	 */
	void transformPointToScreen(int& x, int& y) const;

	virtual Shader* createShader(const lang::String& name, int flags) = 0;
	virtual Palette* createPalette(int entries) = 0;
	virtual Texture* createTexture(const lang::String& file) = 0;
	virtual Texture* createTexture(
		int width, int height, int mipLevels, const SurfaceFormat& format, Palette* palette, int usage) = 0;
	virtual CubeTexture* createCubeTexture(const lang::String& file) = 0;
	virtual Image* createImage(const lang::String& file) = 0;
	virtual Image* createImage(int width, int height, int mipLevels, const SurfaceFormat& format, Palette* palette) = 0;
	virtual Primitive* createPrimitive(
		Primitive::PrimType type, const VertexFormat& format, int maxVertices, int maxIndices, UsageFlags usage) = 0;
	/** A pooled primitive owned by the context, reused from call to call. */
	virtual Primitive* getDynamicPrimitive(
		Primitive::PrimType type, const VertexFormat& format, int vertices, int indices) = 0;

	virtual void begin2D() = 0;
	virtual void end2D() = 0;
	virtual void drawLine2D(unsigned int argb, int x0, int y0, int x1, int y1, int width) = 0;
	virtual void drawLine2D(unsigned int argb, int* points, int count, int width) = 0;
	virtual void drawCircle2D(unsigned int argb, int x, int y, int radius, int width) = 0;
	virtual void fillTriangle2D(unsigned int argb, int x0, int y0, int x1, int y1, int x2, int y2) = 0;
	virtual void fillRect2D(unsigned int argb, int x, int y, int width, int height) = 0;
	virtual void fillCircle2D(unsigned int argb, int x, int y, int radius) = 0;
	virtual void texturizeTriangle2D(
		Image* image, const math::float4& mapping, int x0, int y0, int x1, int y1, int x2, int y2) = 0;
	virtual void texturizeRect2D(Image* image, const math::float4& mapping, int x, int y, int width, int height) = 0;
	virtual void texturizeCircle2D(Image* image, const math::float4& mapping, int x, int y, int radius) = 0;
	virtual RenderState2D* getRenderState2D() = 0;

	virtual const Rect& viewport() const = 0;
	virtual SurfaceFormat surfaceFormat() const = 0;
	/** Logical width: follows the orientation. */
	virtual int width() const = 0;
	/** Logical height: follows the orientation. */
	virtual int height() const = 0;
	virtual int nativeWidth() const = 0;
	virtual int nativeHeight() const = 0;
	virtual float time() const = 0;
	virtual const math::float3x4& customModelTransform() const = 0;
	virtual bool customModelTransformEnabled() const = 0;
	virtual const math::float4x4& projectionTransform() const = 0;
	virtual const math::float2& getFovScaleBias() const = 0;
	/** The platform code (gr::PlatformCode) by which scene and game code choose renderers and shaders. */
	virtual int platform() const = 0;
	virtual OrientationType orientation() const = 0;
	virtual bool ready() const = 0;
	virtual const lang::String& shaderPath() const = 0;

	virtual void setRenderState2D(const RenderState2D& state) = 0;
	virtual void setViewport(const Rect& rect) = 0;
	virtual void setClipRect(const Rect& rect) = 0;
	virtual void setRenderTarget(Texture* target) = 0;
	virtual void setWireframeEnabled(bool on) = 0;
	virtual void setOrientation(OrientationType orientation) = 0;
	virtual void setFovScaleBias(const math::float2& v) = 0;
	virtual void setCustomModelTransform(const math::float3x4& tm) = 0;
	virtual void setCustomModelTransformEnabled(bool on) = 0;
	virtual void setPerspectiveProjection(float fov, float front, float back, float aspect) = 0;
	virtual void setOrthographicProjection() = 0;
	virtual void setProjection(const math::float4x4& proj) = 0;
	virtual void setTime(float seconds) = 0;
	virtual void setShaderPath(const lang::String& path) = 0;
	virtual void reset(int width, int height) = 0;
	virtual void setNativeSize(int width, int height) = 0;
	virtual void beginScene() = 0;
	virtual void endScene() = 0;
	virtual void reloadShaders() = 0;
	virtual void present() = 0;
	virtual void clear(unsigned int argb, bool colour, bool depth, bool stencil) = 0;
	virtual void capture(const lang::String& file) = 0;
	virtual void flipWindingOrder() = 0;
	/** Gives up device resources; base does nothing. */
	virtual void hibernateContext();
	/** Re-creates them; base does nothing. */
	virtual void resumeContext();

protected:
	/** While true, textures keep CPU copies of their levels for hibernate and resume. */
	bool m_textureShadowing;

	Context();
};

} // gr

#endif
