// The masked-image batcher: placement, culling and texture coordinates of the quads it adds, the
// shader it picks per platform, and one draw per batch through the recording GL.
#include <drawing/MaskedImage.h>
#include <game/Sprite.h>
#include <game/SpriteSheet.h>
#include <gr/RenderState2D.h>
#include <gr/ogles/EGL_Context.h>
#include <support/GLRecorder.h>
#include <support/StubContext.h>
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>

namespace
{

void noPresent() {}

class TestContext : public gr::EGL_Context
{
public:
	TestContext(int w, int h, int platform) : gr::EGL_Context(w, h, ORIENTATION_0, &noPresent), m_platform(platform)
	{
		// Runs in this class's constructor body, once m_platform is set, so a platform() query
		// made during it gets the number passed in. From the base constructor the override would
		// not be reached yet.
		gr::createShaders(this);
	}
	int platform() const override { return m_platform; }

private:
	int m_platform;
};

/** Records the shader names asked for; answers no shader. */
class ShaderNameContext : public StubContext
{
public:
	std::vector<std::string> names;
	gr::Shader* createShader(const lang::String& name, int) override
	{
		// The name is noted before the null answer, so the test can check the request although no
		// shader results.
		names.push_back(name.c_str());
		return nullptr;
	}
	// The path has no trailing slash; the names expected below show that the batcher adds it.
	const lang::String& shaderPath() const override { return m_path; }

private:
	lang::String m_path = "shaders";
};

// Members are built in declaration order and destroyed in reverse: the recorder comes first and
// outlives the context, and the images, sheet and sprite each need what stands above them.
struct MaskedImageTest : public ::testing::Test
{
	GLRecorder gl;
	lang::Ptr<TestContext> context = new TestContext(480, 320, 1);
	// 64x64 images fill their device textures; the 48x48 one sits in a 64x64 texture.
	lang::Ptr<gr::Image> sheetImage = context->createImage(64, 64, 0, gr::SurfaceFormat::A8B8G8R8, nullptr);
	lang::Ptr<gr::Image> textureA = context->createImage(64, 64, 0, gr::SurfaceFormat::A8B8G8R8, nullptr);
	lang::Ptr<gr::Image> textureB = context->createImage(48, 48, 0, gr::SurfaceFormat::A8B8G8R8, nullptr);
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(sheetImage);
	// The sprite covers x 16 to 48 and y 8 to 40 of the sheet, with its pivot in its middle.
	game::Sprite* sprite = sheet->createSprite("box", 16, 8, 32, 32, 16, 16);

	gr::RenderState2D& state() { return *context->getRenderState2D(); }
};

void expectNear(const math::float4& v, float x, float y, float z, float w)
{
	EXPECT_NEAR(v.x, x, 1e-5f);
	EXPECT_NEAR(v.y, y, 1e-5f);
	EXPECT_NEAR(v.z, z, 1e-5f);
	EXPECT_NEAR(v.w, w, 1e-5f);
}

} // namespace

TEST_F(MaskedImageTest, CameraTranslatedAndScaledQuadLandsAtTheScreenCorner)
{
	MaskedImage masked(context);
	// The camera shift applies before the scale: the left edge is 116 - 16 = 100, then (100 - 100)
	// * 0.5 = 0, and the right edge is (132 - 100) * 0.5 = 16 screen pixels.
	state().transform[4] = -100;
	state().scale[0] = state().scale[1] = 0.5f;
	state().pivot[0] = state().pivot[1] = 16;
	masked.add(116, 16, textureA, sprite);

	ASSERT_EQ(masked.positions().size(), 6);
	ASSERT_EQ(masked.textureCoords().size(), 6);
	ASSERT_EQ(masked.sheetCoords().size(), 6);
	// Corner A: world (100, 0), screen (0, 0), device (-1, 1); D is 32 world pixels further.
	expectNear(masked.positions()[0], -1, 1, 0.001f, 1);
	expectNear(masked.positions()[5], -1 + 16 * 2.f / 480, 1 - 16 * 2.f / 320, 0.001f, 1);
	// Texture coordinates come from the world position, without camera shift or scale, so the
	// image stays fixed to the world. 100 / 64 is above 1, so the image has to repeat.
	expectNear(masked.textureCoords()[0], 100.f / 64, 0, 0, 0);
	expectNear(masked.textureCoords()[5], 132.f / 64, 32.f / 64, 0, 0);
	// Triangles (A, B, C) and (C, B, D) over the sprite's rectangle of its sheet.
	const float uL = 16.f / 64, vT = 8.f / 64, uR = 48.f / 64, vB = 40.f / 64;
	const float expected[6][2] = {{uL, vT}, {uR, vT}, {uL, vB}, {uL, vB}, {uR, vT}, {uR, vB}};
	for (int i = 0; i < 6; ++i)
		expectNear(masked.sheetCoords()[i], expected[i][0], expected[i][1], 0, 0);
	// Vertices 2 and 3 are both corner C, and 1 and 4 both B; they must match exactly, not just
	// within the tolerance.
	EXPECT_EQ(masked.positions()[2].x, masked.positions()[3].x);
	EXPECT_EQ(masked.positions()[1].y, masked.positions()[4].y);
	EXPECT_EQ(masked.sheetImage(), sheetImage.ptr());
}

TEST_F(MaskedImageTest, RotationTurnsCornersAboutThePivot)
{
	MaskedImage masked(context);
	state().pivot[0] = state().pivot[1] = 16;
	// A quarter turn: a maps to (a*m00 + b*m10, a*m01 + b*m11) = (-b, a).
	state().transform[0] = 0;
	state().transform[1] = 1;
	state().transform[2] = -1;
	state().transform[3] = 0;
	masked.add(100, 100, textureA, sprite);
	ASSERT_EQ(masked.positions().size(), 6);
	// Corner A offset (-16, -16) turns to (16, -16): world (116, 84).
	expectNear(masked.textureCoords()[0], 116.f / 64, 84.f / 64, 0, 0);
	// Unlike the camera shift, the turn moves the texture coordinates along with the position.
	expectNear(masked.positions()[0], 116 * 2.f / 480 - 1, 84 * -2.f / 320 + 1, 0.001f, 1);
}

TEST_F(MaskedImageTest, QuadsTouchingTheLeftEdgeAreKeptAndThoseBeyondTheRightEdgeDropped)
{
	// The limits fit a span from x - 16 to x + 16 on a 480-pixel screen: -16 gives -32 to 0, which
	// is kept, while 496 gives 480 to 512, which is dropped. The left limit is inclusive, the
	// right one exclusive.
	struct Case
	{
		float x;
		int vertices;
	} const cases[] = {
		{-16, 6}, // right edge at device x = -1
		{-17, 0}, // wholly left of the screen
		{496, 0}, // left edge at device x = 1
		{495, 6}, // one pixel on screen
	};
	for (const Case& c : cases)
	{
		// A fresh batcher for each case keeps the vertex counts from adding up.
		MaskedImage masked(context);
		masked.add(c.x, 100, textureA, sprite);
		EXPECT_EQ(masked.positions().size(), c.vertices) << c.x;
		// A dropped quad must not set the batch's image either.
		EXPECT_EQ(masked.textureImage(), c.vertices ? textureA.ptr() : nullptr) << c.x;
	}
}

TEST_F(MaskedImageTest, OneBatchIsDrawnOnceWithTheImagesOfItsLastQuad)
{
	MaskedImage masked(context);
	ASSERT_NE(masked.shader(), nullptr);
	masked.add(100, 100, textureA, sprite);
	// A different texture does not start a new batch; it replaces the image for the quads already
	// added too. The state's pivot is not set here, and the expected first corner is (200, 100)
	// itself, with no 16-pixel shift.
	masked.add(200, 100, textureB, sprite);
	ASSERT_EQ(masked.positions().size(), 12);
	EXPECT_EQ(masked.textureImage(), textureB.ptr());
	// The 48-pixel image in its 64-pixel texture: 64 / (48 * 48) per world pixel.
	expectNear(masked.textureCoords()[6], 200 * 64.f / (48 * 48), 100 * 64.f / (48 * 48), 0, 0);

	// Drops the calls recorded during setup, so only those of render() are counted.
	gl.clear();
	masked.render();
	// Asking for both draw calls means an extra indexed draw would also break the count of one.
	const std::vector<std::string> draws = gl.calls({"glDrawElements", "glDrawArrays"});
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(draws[0], GLText::glDrawArrays(GL_TRIANGLES, 0, 12));
	EXPECT_EQ(masked.positions().size(), 0);
	EXPECT_EQ(masked.textureCoords().size(), 0);
	EXPECT_EQ(masked.sheetCoords().size(), 0);
	EXPECT_EQ(masked.textureImage(), nullptr);
	EXPECT_EQ(masked.sheetImage(), nullptr);
}

TEST_F(MaskedImageTest, EmptyBatchDrawsNothingAndKeepsTheProjection)
{
	MaskedImage masked(context);
	const math::float4x4 projection(2.f);
	context->setProjection(projection);
	gl.clear();
	masked.render();
	EXPECT_TRUE(gl.calls().empty());
	// Compared byte for byte, so an empty render() may not even replace the projection with a
	// nearly equal one.
	EXPECT_EQ(std::memcmp(&context->projectionTransform(), &projection, sizeof(projection)), 0);
}

TEST(MaskedImagePlatformTest, ShaderIsChosenByPlatform)
{
	struct Case
	{
		int platform;
		const char* name;
	} const cases[] = {
		{1, "shaders/sprite-straightalpha"},
		{6, "shaders/sprite-straightalpha"},
		{5, "shaders/2d-sprite-alpha-masked"},
		{7, "shaders/2d-sprite-alpha-masked"},
		{4, nullptr},
		{0, nullptr},
	};
	for (const Case& c : cases)
	{
		ShaderNameContext context;
		// Must be set before the batcher is built, because its constructor is what asks for the
		// shader.
		context.platformNumber = c.platform;
		MaskedImage masked(&context);
		if (c.name)
		{
			ASSERT_EQ(context.names.size(), 1u) << c.platform;
			EXPECT_EQ(context.names[0], c.name);
		}
		else
		{
			// On these platforms no shader is requested at all, which differs from a request that
			// fails.
			EXPECT_TRUE(context.names.empty()) << c.platform;
		}
	}
}

TEST(MaskedImagePlatformTest, WithoutShaderRenderDiscardsTheBatch)
{
	GLRecorder gl;
	// Platform 4 has no masked shader, as the table above shows, but this context can still create
	// images.
	lang::Ptr<TestContext> context = new TestContext(480, 320, 4);
	lang::Ptr<gr::Image> image = context->createImage(64, 64, 0, gr::SurfaceFormat::A8B8G8R8, nullptr);
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(image);
	game::Sprite* sprite = sheet->createSprite("box", 0, 0, 32, 32, 16, 16);
	MaskedImage masked(context);
	EXPECT_EQ(masked.shader(), nullptr);
	masked.add(100, 100, image, sprite);
	// Quads are collected even without a shader, so render() has to empty the batch or it would
	// grow with each frame.
	ASSERT_EQ(masked.positions().size(), 6);
	gl.clear();
	masked.render();
	// Only draw calls are ruled out here; the empty batch above must make no GL call whatever.
	EXPECT_TRUE(gl.calls({"glDrawElements", "glDrawArrays"}).empty());
	EXPECT_EQ(masked.positions().size(), 0);
	EXPECT_EQ(masked.textureImage(), nullptr);
}
