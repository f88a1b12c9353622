// The context's 2D drawing on the recording GL: the clip-space mapping, culling, colours and
// shaders of fills and lines, texture coordinates of texturizeRect2D and the scissor box.
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_RenderBatcher.h>
#include <gr/Image.h>
#include <gr/Shader.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>
#include <climits>
#include <limits>

using Calls = std::vector<std::string>;

namespace
{

void noPresent() {}

class EGL_Context2DTest : public ::testing::Test
{
protected:
	// Gives each test a landscape context of 480 by 320 with no turn, so logical pixels and clip
	// space differ only by scale, shift and the direction of y.
	EGL_Context2DTest() : context(gr::EGL_createContext(480, 320, gr::Context::ORIENTATION_0, &noPresent)) {}

	gr::EGL_RenderBatcher& batcher() { return *context->getBatcher(); }
	gr::RenderState2D& state() { return *context->getRenderState2D(); }
	// A batcher without a shader reads as "none", so a failed expectation prints a name instead of
	// following a null pointer.
	std::string shaderName() { return batcher().shader() ? batcher().shader()->name().c_str() : "none"; }

	// The batched corner i back in logical pixels.
	math::float2 logical(int i)
	{
		const math::float3& p = batcher().positions()[i];
		// Undoes the clip mapping for the fixture's size only: clip (-1, 1) comes back as (0, 0)
		// and (1, -1) as (480, 320). The y term is subtracted because clip y grows upwards and
		// logical y downwards.
		return math::float2((p.x + 1) * 480 / 2, (1 - p.y) * 320 / 2);
	}

	// Members are constructed in this order and destroyed in reverse, so the recorder is in place
	// before the context makes its first GL call and is still there when the context goes.
	GLRecorder gl;
	lang::Ptr<gr::EGL_Context> context;
};

} // namespace

TEST_F(EGL_Context2DTest, FullSurfaceFillMapsToTheClipSquare)
{
	context->fillRect2D(0xFF00FF00, 0, 0, 480, 320);
	ASSERT_EQ(batcher().positions().size(), 6);
	// Two triangles share a diagonal: top left, top right, bottom left, then bottom left, top
	// right, bottom right. Entries 3 and 4 repeat 2 and 1, so the four distinct corners are 0, 1,
	// 2 and 5.
	const float expected[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {-1, -1}, {1, 1}, {1, -1}};
	for (int i = 0; i < 6; ++i)
	{
		EXPECT_FLOAT_EQ(batcher().positions()[i].x, expected[i][0]);
		EXPECT_FLOAT_EQ(batcher().positions()[i].y, expected[i][1]);
		EXPECT_FLOAT_EQ(batcher().positions()[i].z, 0.001f);
		const math::float4& c = batcher().colors()[i];
		// The batch keeps colour components as floats from 0 to 255, not from 0 to 1.
		EXPECT_EQ(std::vector<float>({c.x, c.y, c.z, c.w}), std::vector<float>({0, 255, 0, 255}));
	}
	EXPECT_EQ(batcher().type(), gr::EGL_RenderBatcher::BATCH_FILLED);
	EXPECT_EQ(shaderName(), "sprite-plain");
	EXPECT_EQ(batcher().texCoords().size(), 0);
}

TEST_F(EGL_Context2DTest, TranslucentColourOrStateAlphaTakesTheBlendingShader)
{
	struct Case
	{
		unsigned int argb;
		float alpha;
		const char* shader;
	};
	// Either source of transparency is enough by itself: an opaque colour under a state alpha of
	// 0.5 blends, and so does a colour alpha of 0xFE, one step below opaque, under a state alpha
	// of 1.
	const Case cases[] = {{0xFFFF0000, 1.0f, "sprite-plain"}, {0x80FF0000, 1.0f, "sprite-alphaplain"},
		{0xFFFF0000, 0.5f, "sprite-alphaplain"}, {0xFEFF0000, 1.0f, "sprite-alphaplain"}};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.shader);
		state().alpha = c.alpha;
		context->fillRect2D(c.argb, 10, 10, 5, 5);
		EXPECT_EQ(shaderName(), c.shader);
		context->drawLine2D(c.argb, 10, 10, 20, 20, 1);
		EXPECT_EQ(shaderName(), c.shader);
		batcher().reset();
	}
}

TEST_F(EGL_Context2DTest, ShapesWhollyOffTheSurfaceAreDropped)
{
	struct Case
	{
		int x, y, w, h;
		bool batched;
	};
	// The limits are not symmetric. A shape that just touches the left edge (-100 + 100 = 0) or
	// the bottom edge (y = 320) is kept, while one that just touches the right edge (x = 480) or
	// the top edge (-30 + 30 = 0) is dropped. An empty rectangle on the surface is still batched.
	const Case cases[] = {
		{-100, 10, 50, 10, false},
		{-100, 10, 100, 10, true},
		{480, 10, 10, 10, false},
		{479, 10, 10, 10, true},
		{10, -30, 10, 30, false},
		{10, -29, 10, 30, true},
		{10, 321, 10, 10, false},
		{10, 320, 10, 10, true},
		{10, 10, 0, 0, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << "x" << c.h);
		context->fillRect2D(0xFFFFFFFF, c.x, c.y, c.w, c.h);
		EXPECT_EQ(batcher().pending(), c.batched);
		batcher().reset();
	}
}

TEST_F(EGL_Context2DTest, TransformTurnsTheShapeAboutItsPivot)
{
	state().pivot[0] = 25;
	state().pivot[1] = 25;
	// Maps (x, y) about the pivot to (-y, x), so the second pair of numbers is what y contributes.
	// The pivot counts from the shape's own top-left corner: (100, 100) lies at (-25, -25) from
	// it, turns to (25, -25) and lands on (150, 100).
	const float quarter[6] = {0, 1, -1, 0, 0, 0};
	std::copy(quarter, quarter + 6, state().transform);
	context->fillRect2D(0xFFFFFFFF, 100, 100, 50, 50);
	// The corners turn a quarter about the centre, which stays at (125, 125).
	const float expected[4][2] = {{150, 100}, {150, 150}, {100, 100}, {100, 150}};
	const int corner[4] = {0, 1, 2, 5};
	for (int i = 0; i < 4; ++i)
	{
		EXPECT_NEAR(logical(corner[i]).x, expected[i][0], 1e-3);
		EXPECT_NEAR(logical(corner[i]).y, expected[i][1], 1e-3);
	}
	// Zoom scales the logical plane about its top-left corner; the offset moves the shape.
	batcher().reset();
	// A fresh state drops the quarter turn and the pivot, which would otherwise act on the next
	// fill too.
	context->setRenderState2D(gr::RenderState2D());
	state().setScale(2, 0.5f);
	state().setTranslation(10, 0);
	context->fillRect2D(0xFFFFFFFF, 20, 40, 10, 10);
	// The offset is added before the zoom: x is (20 + 10) * 2 = 60 and (30 + 10) * 2 = 80, y is 40
	// * 0.5 = 20 and 50 * 0.5 = 25. Were it added afterwards, the left edge would be at 50.
	EXPECT_NEAR(logical(0).x, 60, 1e-3);
	EXPECT_NEAR(logical(0).y, 20, 1e-3);
	EXPECT_NEAR(logical(5).x, 80, 1e-3);
	EXPECT_NEAR(logical(5).y, 25, 1e-3);
}

TEST_F(EGL_Context2DTest, LineWidthFollowsTheZoomAcrossTheLine)
{
	struct Case
	{
		int x0, y0, x1, y1, width;
		float sx, sy;
		int drawn;
	};
	// A horizontal line takes the vertical zoom and a vertical line the horizontal one. The
	// product is cut to a whole number, 3 * 0.5 = 1.5 giving 1, and never falls below 1, as 3 *
	// 0.1 shows.
	const Case cases[] = {
		{10, 10, 50, 10, 3, 2, 0.5f, 1},
		{10, 10, 50, 10, 3, 0.1f, 0.1f, 1},
		{10, 10, 50, 10, 3, 1, 2, 6},
		{10, 10, 10, 50, 3, 2, 0.5f, 6},
		{10, 10, 50, 10, 4, 1, 1, 4},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.x1 << "," << c.y1 << " zoom " << c.sx << "," << c.sy);
		state().scale[0] = c.sx;
		state().scale[1] = c.sy;
		context->drawLine2D(0xFFFFFFFF, c.x0, c.y0, c.x1, c.y1, c.width);
		ASSERT_TRUE(batcher().pending());
		EXPECT_EQ(batcher().lineWidth(), c.drawn);
		EXPECT_EQ(batcher().positions().size(), 2);
		batcher().reset();
	}
	// A line whose ends coincide has no direction to draw in and is not batched.
	context->drawLine2D(0xFFFFFFFF, 10, 10, 10, 10, 1);
	EXPECT_FALSE(batcher().pending());
	// The drawn width reaches the shader and the GL line width when the batch is drawn.
	state().scale[1] = 1;
	context->drawLine2D(0xFFFFFFFF, 10, 10, 50, 10, 4);
	gl.clear();
	context->present();
	EXPECT_EQ(gl.calls({"glLineWidth"}), Calls{GLText::glLineWidth(4)});
}

TEST_F(EGL_Context2DTest, LinesOfAnyIntsKeepTheirDirectionAndAWidthInRange)
{
	// Ends at the far ends of the int range, widths and zooms whose product no int holds.
	const int M = INT_MIN, X = INT_MAX;
	const float NaN = std::numeric_limits<float>::quiet_NaN();
	struct Case
	{
		const char* name;
		int x0, y0, x1, y1, width;
		float sx, sy;
		int drawn;
	};
	// The length of the first two lines, INT_MAX - INT_MIN, does not fit an int. Widths stop at
	// 1000000000, whether the int itself or its product with the zoom is larger, and a zoom that
	// is not a number falls back to a width of 1.
	const Case cases[] = {
		{"across the whole int range", M, 100, X, 100, 3, 1, 1, 3},
		{"down the whole int range", 100, M, 100, X, 3, 1, 1, 3},
		{"the widest int", 10, 10, 50, 10, X, 1, 1, 1000000000},
		{"a zoom beyond the float range", 0, 10, 0, 50, 3, 1e30f, 1, 1000000000},
		{"a zoom that is not a number", 0, 10, 0, 50, 3, NaN, 1, 1},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		state().scale[0] = c.sx;
		state().scale[1] = c.sy;
		context->drawLine2D(0xFFFFFFFF, c.x0, c.y0, c.x1, c.y1, c.width);
		ASSERT_TRUE(batcher().pending());
		ASSERT_EQ(batcher().positions().size(), 2);
		EXPECT_EQ(batcher().lineWidth(), c.drawn);
		batcher().reset();
	}
	// The long lines run from the far left (or top) to the far right (or bottom), not backwards.
	state().scale[0] = state().scale[1] = 1;
	context->drawLine2D(0xFFFFFFFF, M, 100, X, 100, 1);
	// INT_MIN / 240 - 1 is about -8.9 million in clip space, so the limit of a million leaves
	// ample room for rounding while still catching a wrong sign.
	EXPECT_LT(batcher().positions()[0].x, -1e6f);
	EXPECT_GT(batcher().positions()[1].x, 1e6f);
	batcher().reset();
	// Starts at the bottom. Clip y is flipped, so the first point must be far negative and the
	// second far positive.
	context->drawLine2D(0xFFFFFFFF, 100, X, 100, M, 1);
	EXPECT_LT(batcher().positions()[0].y, -1e6f);
	EXPECT_GT(batcher().positions()[1].y, 1e6f);
}

TEST_F(EGL_Context2DTest, TexturizedRectangleIsFixedToTheSurface)
{
	lang::Ptr<gr::Image> image = context->createImage(100, 50, 0, gr::SurfaceFormat::R5G6B5, nullptr);
	context->texturizeRect2D(image, math::float4(128, 64, 0, 0), 0, 0, 100, 50);
	ASSERT_EQ(batcher().texCoords().size(), 6);
	EXPECT_FLOAT_EQ(batcher().texCoords()[0].x, 0);
	EXPECT_FLOAT_EQ(batcher().texCoords()[5].x, 1);
	EXPECT_FLOAT_EQ(batcher().texCoords()[5].y, 1);
	EXPECT_EQ(batcher().getImage(), image.ptr());
	EXPECT_EQ(shaderName(), "sprite");
	// Moved by (50, 25) and shifted by the mapping's (10, 5): the pattern stays where it was.
	batcher().reset();
	// The coordinates follow (position + shift) / image size: (50 + 10) / 100 = 0.6 and (25 + 5) /
	// 50 = 0.6 at the first corner, (150 + 10) / 100 = 1.6 and (75 + 5) / 50 = 1.6 at the last.
	context->texturizeRect2D(image, math::float4(128, 64, 10, 5), 50, 25, 100, 50);
	EXPECT_FLOAT_EQ(batcher().texCoords()[0].x, 0.6f);
	EXPECT_FLOAT_EQ(batcher().texCoords()[0].y, 0.6f);
	EXPECT_FLOAT_EQ(batcher().texCoords()[5].x, 1.6f);
	EXPECT_FLOAT_EQ(batcher().texCoords()[5].y, 1.6f);
	batcher().reset();
	// Without an image there is nothing to batch.
	context->texturizeRect2D(nullptr, math::float4(128, 64, 0, 0), 0, 0, 100, 50);
	EXPECT_FALSE(batcher().pending());
}

TEST_F(EGL_Context2DTest, ClipRectangleBecomesTheScissorBox)
{
	lang::Ptr<gr::EGL_Context> portrait = gr::EGL_createContext(320, 480, gr::Context::ORIENTATION_0, &noPresent);
	struct Case
	{
		gr::Rect rect;
		std::string scissor;
	};
	// GL counts y from the bottom, so the box starts at 480 - 70 = 410. A rectangle whose right
	// edge lies left of its left edge keeps its x of 110 and gets a width of 0, not -100.
	const Case cases[] = {
		{gr::Rect(10, 20, 110, 70), GLText::glScissor(10, 410, 100, 50)},
		{gr::Rect(110, 20, 10, 70), GLText::glScissor(110, 410, 0, 50)},
		{gr::Rect(-32000, -32000, 32000, 32000), GLText::glScissor(-32000, 480 - 32000, 64000, 64000)},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.scissor);
		gl.clear();
		portrait->setClipRect(c.rect);
		EXPECT_EQ(gl.calls({"glScissor"}), Calls{c.scissor});
	}
	// Unchanged: no GL call.
	gl.clear();
	// The loop ended with this same rectangle, so it is the one currently set.
	portrait->setClipRect(cases[2].rect);
	EXPECT_TRUE(gl.calls({"glScissor"}).empty());
}
