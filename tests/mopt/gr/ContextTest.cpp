#include <gr/Context.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace
{

/** A context with the surface size and orientation settable and every operation empty. */
class StubContext : public gr::Context
{
public:
	std::vector<std::string>* log = nullptr;
	int surfaceWidth = 320;
	int surfaceHeight = 480;
	OrientationType currentOrientation = ORIENTATION_0;

	~StubContext() override
	{
		if (log)
			log->push_back("deleted");
	}

	gr::Shader* createShader(const lang::String&, int) override { return nullptr; }
	gr::Palette* createPalette(int) override { return nullptr; }
	gr::Texture* createTexture(const lang::String&) override { return nullptr; }
	gr::Texture* createTexture(int, int, int, const gr::SurfaceFormat&, gr::Palette*, int) override { return nullptr; }
	gr::CubeTexture* createCubeTexture(const lang::String&) override { return nullptr; }
	gr::Image* createImage(const lang::String&) override { return nullptr; }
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
	gr::SurfaceFormat surfaceFormat() const override { return gr::SurfaceFormat::R5G6B5; }
	int width() const override { return turned() ? surfaceHeight : surfaceWidth; }
	int height() const override { return turned() ? surfaceWidth : surfaceHeight; }
	int nativeWidth() const override { return surfaceWidth; }
	int nativeHeight() const override { return surfaceHeight; }
	float time() const override { return 0; }
	const math::float3x4& customModelTransform() const override { return m_model; }
	bool customModelTransformEnabled() const override { return false; }
	const math::float4x4& projectionTransform() const override { return m_projection; }
	const math::float2& getFovScaleBias() const override { return m_fov; }
	int platform() const override { return 1; }
	OrientationType orientation() const override { return currentOrientation; }
	bool ready() const override { return true; }
	const lang::String& shaderPath() const override { return m_shaderPath; }
	void setRenderState2D(const gr::RenderState2D&) override {}
	void setViewport(const gr::Rect&) override {}
	void setClipRect(const gr::Rect&) override {}
	void setRenderTarget(gr::Texture*) override {}
	void setWireframeEnabled(bool) override {}
	void setOrientation(OrientationType o) override { currentOrientation = o; }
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
	void beginScene() override
	{
		if (log)
			log->push_back("beginScene");
	}
	void endScene() override
	{
		if (log)
			log->push_back("endScene");
	}
	void reloadShaders() override {}
	void present() override {}
	void clear(unsigned int, bool, bool, bool) override {}
	void capture(const lang::String&) override {}
	void flipWindingOrder() override {}

private:
	gr::Rect m_viewport;
	math::float3x4 m_model;
	math::float4x4 m_projection;
	math::float2 m_fov;
	lang::String m_shaderPath;

	bool turned() const { return currentOrientation == ORIENTATION_1 || currentOrientation == ORIENTATION_3; }
};

} // namespace

TEST(ContextTest, NewContextHasZeroStatisticsAndNoShadowing)
{
	StubContext c;
	const int* counters = &c.statistics.renderedFrames;
	for (int i = 0; i < 11; ++i)
		EXPECT_EQ(counters[i], 0) << i;
	EXPECT_FALSE(c.isTextureShadowingEnabled());
}

TEST(ContextTest, StatisticsResetClearsAllElevenCounters)
{
	StubContext c;
	int* counters = &c.statistics.renderedFrames;
	for (int i = 0; i < 11; ++i)
		counters[i] = i + 1;
	c.statistics.reset();
	for (int i = 0; i < 11; ++i)
		EXPECT_EQ(counters[i], 0) << i;
	EXPECT_EQ(sizeof(gr::Context::Statistics), 11 * sizeof(int));
}

TEST(ContextTest, TransformPointToScreenByOrientation)
{
	struct Case
	{
		int orientation, x, y, expectedX, expectedY;
	} cases[] = {
		{0, 10, 20, 10, 20},
		{1, 10, 20, 20, 310},
		{2, 10, 20, 310, 460},
		{3, 10, 20, 460, 10},
		{1, 0, 0, 0, 320},
		{1, 320, 480, 480, 0},
		{7, 10, 20, 10, 20},
		{-1, 10, 20, 10, 20},
	};
	for (const Case& k : cases)
	{
		StubContext c;
		c.currentOrientation = static_cast<gr::Context::OrientationType>(k.orientation);
		int x = k.x;
		int y = k.y;
		c.transformPointToScreen(x, y);
		EXPECT_EQ(x, k.expectedX) << "orientation " << k.orientation;
		EXPECT_EQ(y, k.expectedY) << "orientation " << k.orientation;
	}
}

TEST(ContextTest, RenderSceneEndsSceneBeforeReleasingLastReference)
{
	std::vector<std::string> log;
	StubContext* c = new StubContext;
	c->log = &log;
	{
		gr::Context::RenderScene scene(c);
		EXPECT_EQ(log, (std::vector<std::string>{"beginScene"}));
		EXPECT_EQ(c->referenceCount(), 1);
	}
	EXPECT_EQ(log, (std::vector<std::string>{"beginScene", "endScene", "deleted"}));
}

TEST(ContextTest, RenderSceneLeavesOtherHoldersAlone)
{
	std::vector<std::string> log;
	lang::Ptr<StubContext> c = new StubContext;
	c->log = &log;
	{
		gr::Context::RenderScene scene(c);
		EXPECT_EQ(c->referenceCount(), 2);
	}
	EXPECT_EQ(c->referenceCount(), 1);
	EXPECT_EQ(log, (std::vector<std::string>{"beginScene", "endScene"}));
	c->log = nullptr;
}

TEST(ContextTest, HibernateAndResumeDoNothingInTheBase)
{
	StubContext c;
	c.statistics.allocatedTextures = 3;
	c.hibernateContext();
	c.resumeContext();
	EXPECT_EQ(c.statistics.allocatedTextures, 3);
	EXPECT_FALSE(c.isTextureShadowingEnabled());
}
