/*
 * Implements the gr::Context interface without a graphics device, so that code needing a context
 * can run against plain member variables. The public fields are the storage behind the getters: a
 * test may write a field directly or go through the matching setter, and the next getter call
 * shows the change either way. The logical size is not stored but worked out from the surface size
 * and the orientation at each call. No order of calls is enforced; begin and end calls need not
 * pair up.
 */
#ifndef TESTS_SUPPORT_STUBCONTEXT_H
#define TESTS_SUPPORT_STUBCONTEXT_H

#include <gr/Context.h>
#include <gr/RenderState2D.h>

/**
 * A rendering context that draws nothing. It keeps what a test sets or reads: the surface size
 * and orientation (width and height swap at the quarter turns), readiness, the clock, the
 * viewport, the projection, the platform number and the 2D render state. Every factory answers
 * null and every other operation does nothing. Tests derive from it and override what they watch.
 */
class StubContext : public gr::Context
{
public:
	/* The size before any turn; width() and height() swap the two when the orientation asks for
	   it. */
	int surfaceWidth = 320;
	int surfaceHeight = 480;
	OrientationType currentOrientation = ORIENTATION_0;
	/* No method here changes this; a test clears it directly to play a context that is not ready. */
	bool isReady = true;
	/* Moves only when setTime or a test writes it, so time-dependent code gives the same result on
	   each run. */
	float clock = 0;
	int platformNumber = 1;
	/* Independent of the surface size: neither the constructor nor reset() fills it, so a test
	   that needs a real viewport sets one. */
	gr::Rect viewportRect;
	math::float4x4 projection = math::float4x4(1.f);

	StubContext() = default;
	StubContext(int w, int h, OrientationType o) : surfaceWidth(w), surfaceHeight(h), currentOrientation(o) {}

	/* With null from each factory there is nothing for the caller to release, but code that uses
	   the result unchecked needs an override that returns an object. */
	gr::Shader* createShader(const lang::String&, int) override { return nullptr; }
	gr::Palette* createPalette(int) override { return nullptr; }
	gr::Texture* createTexture(const lang::String&) override { return nullptr; }
	gr::Texture* createTexture(int, int, int, const gr::SurfaceFormat&, gr::Palette*, int) override { return nullptr; }
	gr::CubeTexture* createCubeTexture(const lang::String&) override { return nullptr; }
	gr::Image* createImage(const lang::String&) override { return nullptr; }
	gr::Image* createImage(int, int, int, const gr::SurfaceFormat&, gr::Palette*) override { return nullptr; }
	gr::Primitive* createPrimitive(gr::Primitive::PrimType, const gr::VertexFormat&, int, int, UsageFlags) override
	{
		return nullptr;
	}
	gr::Primitive* getDynamicPrimitive(gr::Primitive::PrimType, const gr::VertexFormat&, int, int) override
	{
		return nullptr;
	}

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
	/* Points at the stub's own state, so changes made through the pointer last without a call to
	   setRenderState2D, and the pointer is valid only while the stub lives. */
	gr::RenderState2D* getRenderState2D() override { return &m_state2D; }

	const gr::Rect& viewport() const override { return viewportRect; }
	gr::SurfaceFormat surfaceFormat() const override { return gr::SurfaceFormat::R5G6B5; }
	/* With the default 320 by 480 surface, ORIENTATION_1 gives width 480 and height 320, while
	   nativeWidth() and nativeHeight() stay 320 and 480. */
	int width() const override { return turned() ? surfaceHeight : surfaceWidth; }
	int height() const override { return turned() ? surfaceWidth : surfaceHeight; }
	int nativeWidth() const override { return surfaceWidth; }
	int nativeHeight() const override { return surfaceHeight; }
	float time() const override { return clock; }
	const math::float3x4& customModelTransform() const override { return m_model; }
	bool customModelTransformEnabled() const override { return false; }
	const math::float4x4& projectionTransform() const override { return projection; }
	const math::float2& getFovScaleBias() const override { return m_fov; }
	int platform() const override { return platformNumber; }
	OrientationType orientation() const override { return currentOrientation; }
	bool ready() const override { return isReady; }
	const lang::String& shaderPath() const override { return m_shaderPath; }

	void setRenderState2D(const gr::RenderState2D& state) override { m_state2D = state; }
	void setViewport(const gr::Rect& rect) override { viewportRect = rect; }
	void setClipRect(const gr::Rect&) override {}
	void setRenderTarget(gr::Texture*) override {}
	void setWireframeEnabled(bool) override {}
	/* The stored surface size stays as it is; only the answers of width() and height() follow the
	   new orientation. */
	void setOrientation(OrientationType o) override { currentOrientation = o; }
	void setFovScaleBias(const math::float2&) override {}
	void setCustomModelTransform(const math::float3x4&) override {}
	void setCustomModelTransformEnabled(bool) override {}
	/* This and setOrthographicProjection leave the projection field untouched; only setProjection
	   or a direct write changes what projectionTransform() answers. */
	void setPerspectiveProjection(float, float, float, float) override {}
	void setOrthographicProjection() override {}
	void setProjection(const math::float4x4& proj) override { projection = proj; }
	void setTime(float t) override { clock = t; }
	void setShaderPath(const lang::String&) override {}
	/* Takes the unturned size whatever the orientation: after reset(320, 480) in ORIENTATION_3,
	   width() is 480. Orientation, viewport and render state are kept. */
	void reset(int w, int h) override
	{
		surfaceWidth = w;
		surfaceHeight = h;
	}
	void setNativeSize(int, int) override {}
	void beginScene() override {}
	void endScene() override {}
	void reloadShaders() override {}
	void present() override {}
	void clear(unsigned int, bool, bool, bool) override {}
	void capture(const lang::String&) override {}
	void flipWindingOrder() override {}

private:
	/* Unlike the three members after it, which keep their initial values because their setters do
	   nothing, this one is changed by setRenderState2D. */
	gr::RenderState2D m_state2D;
	math::float3x4 m_model = math::float3x4(1.f);
	math::float2 m_fov = math::float2(0.f, 0.f);
	lang::String m_shaderPath;

	bool turned() const { return currentOrientation == ORIENTATION_1 || currentOrientation == ORIENTATION_3; }
};

#endif
