// The 2D batcher on the recording GL: which requests share a batch, what a flush draws, and
// what it costs (flushes, draw calls, pooled primitives).
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_RenderBatcher.h>
#include <gr/Image.h>
#include <gr/Shader.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>
#include <functional>
#include <set>

using gr::EGL_RenderBatcher;
using gr::SurfaceFormat;
using Calls = std::vector<std::string>;

namespace
{

void noPresent() {}

class EGL_RenderBatcherTest : public ::testing::Test
{
protected:
	EGL_RenderBatcherTest() :
		context(gr::EGL_createContext(480, 320, gr::Context::ORIENTATION_0, &noPresent)),
		a(context->createImage(32, 32, 0, SurfaceFormat::A8B8G8R8, nullptr)),
		b(context->createImage(32, 32, 0, SurfaceFormat::A8B8G8R8, nullptr))
	{
	}

	gr::RenderState2D& state() { return *context->getRenderState2D(); }
	// Draws the whole 32 x 32 image unscaled at (x, 10). Tests vary x to tell quads apart or to
	// push one off the surface.
	void image(gr::Image* i, float x = 10) { i->draw(context, x, 10, 0, 0, 32, 32, 32, 32); }

	// The order of these members matters: the images are created from the context and the context
	// needs the recorder. Destruction runs the other way round.
	GLRecorder gl;
	lang::Ptr<gr::EGL_Context> context;
	lang::Ptr<gr::Image> a;
	lang::Ptr<gr::Image> b;
};

// The argument counts vertices: six for each quad here, two for each line below.
std::string tris(int n) { return GLText::glDrawArrays(GL_TRIANGLES, 0, n); }
std::string lines(int n) { return GLText::glDrawArrays(GL_LINES, 0, n); }

} // namespace

TEST_F(EGL_RenderBatcherTest, MergeRules)
{
	// One row is a sequence of requests, the GL draws it must end in, in order, and how many
	// flushed batches carried an image. Fills and lines do not count as image flushes.
	struct Case
	{
		const char* name;
		std::function<void()> draw;
		Calls draws;
		int imageFlushes;
	};
	EGL_RenderBatcher* batcher = context->getBatcher();
	const Case cases[] = {
		{"same image twice",
			[&] {
				image(a);
				image(a, 50);
			},
			{tris(12)}, 1},
		{"same image, another angle",
			[&] {
				image(a);
				// Rotation is worked into the vertex positions as the quad is queued, so quads of
				// different angles still fit one draw of 2 x 6 vertices.
				state().angle = 0.5f;
				state().transform[0] = 0.8f;
				image(a);
			},
			{tris(12)}, 1},
		{"zoom, offset and pivot do not split",
			[&] {
				image(a);
				// The same holds for scale, offset and pivot: they only shape the positions.
				state().scale[0] = 2;
				state().transform[4] = 5;
				state().pivot[1] = 3;
				image(a);
			},
			{tris(12)}, 1},
		{"alternating images",
			[&] {
				// The third quad may not join the first, although both use the same image: it
				// would then be painted before b instead of after it.
				image(a);
				image(b);
				image(a);
			},
			{tris(6), tris(6), tris(6)}, 3},
		{"line after fill",
			[&] {
				context->fillRect2D(0xFF00FF00, 0, 0, 10, 10);
				// Lines and triangles are different GL primitive types and cannot share a draw
				// call.
				context->drawLine2D(0xFF00FF00, 0, 0, 5, 5, 1);
			},
			{tris(6), lines(2)}, 0},
		{"image after fill",
			[&] {
				context->fillRect2D(0xFF00FF00, 0, 0, 10, 10);
				image(a);
			},
			{tris(6), tris(6)}, 1},
		{"lines of one width",
			[&] {
				context->drawLine2D(~0u, 0, 0, 5, 5, 1);
				context->drawLine2D(~0u, 9, 0, 5, 5, 1);
			},
			{lines(4)}, 0},
		{"lines of widths 1 and 2",
			[&] {
				context->drawLine2D(~0u, 0, 5, 5, 5, 1);
				// A draw call has a single line width, so a new width closes the batch.
				context->drawLine2D(~0u, 0, 5, 5, 5, 2);
			},
			{lines(2), lines(2)}, 0},
		{"fills never split on the width argument",
			[&] {
				lang::Ptr<gr::Shader> s = context->createShader("sprite-plain", 0);
				const math::float3 p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
				// Goes to the batcher directly, since only the last argument, the width, is to
				// differ. It has no meaning for triangles and must not split them.
				batcher->render(EGL_RenderBatcher::BATCH_FILLED, s, p, nullptr, nullptr, nullptr, 1);
				batcher->render(EGL_RenderBatcher::BATCH_FILLED, s, p, nullptr, nullptr, nullptr, 2);
			},
			{tris(12)}, 0},
		{"translucent fill after an opaque one",
			[&] {
				context->fillRect2D(0xFFFF0000, 0, 0, 10, 10);
				// The colour is stored per vertex and does not split a batch, as the opaque red
				// and blue fills in the next case show. Going from opaque to translucent does.
				context->fillRect2D(0x80FF0000, 5, 5, 10, 10);
			},
			{tris(6), tris(6)}, 0},
		{"opaque fills",
			[&] {
				context->fillRect2D(0xFFFF0000, 0, 0, 10, 10);
				context->fillRect2D(0xFF0000FF, 5, 5, 10, 10);
			},
			{tris(12)}, 0},
		{"clip rectangle changed",
			[&] {
				image(a);
				// The scissor applies to a whole draw, so the first quad must be drawn under the
				// old rectangle before the new one takes effect.
				state().clipRect = gr::Rect(0, 0, 100, 100);
				image(a);
			},
			{tris(6), tris(6)}, 2},
		{"alpha changed",
			[&] {
				image(a);
				// Unlike the transform, the state's alpha holds for a batch as a whole: the quad
				// already queued keeps the value it was requested with.
				state().alpha = 0.5f;
				image(a);
			},
			{tris(6), tris(6)}, 2},
		{"flag changed",
			[&] {
				image(a);
				state().paramB2 = 1;
				image(a);
			},
			{tris(6), tris(6)}, 2},
		{"culled image in between",
			[&] {
				image(a);
				// At x = -100 the right edge is at -68, off the surface. The image is dropped
				// before it reaches the batch, so the quads of a around it still merge.
				image(b, -100);
				image(a, 60);
			},
			{tris(12)}, 1},
		{"image quads with and without colours",
			[&] {
				// A batch keeps one set of vertex elements. Coordinates only, coordinates with
				// colours, and colours only are three sets, and just the last two requests agree:
				// three flushes, the last with 12 vertices.
				const math::float3 p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
				const math::float2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
				// Colour channels are passed as floats on a scale of 0 to 255, not 0 to 1.
				const math::float4 c[4] = {{255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}, {255, 0, 0, 255}};
				batcher->render(EGL_RenderBatcher::BATCH_IMAGE, a->getShader(), p, uv, nullptr, a, 1);
				batcher->render(EGL_RenderBatcher::BATCH_IMAGE, a->getShader(), p, uv, c, a, 1);
				batcher->render(EGL_RenderBatcher::BATCH_IMAGE, a->getShader(), p, nullptr, c, a, 1);
				batcher->render(EGL_RenderBatcher::BATCH_IMAGE, a->getShader(), p, nullptr, c, a, 1);
			},
			{tris(6), tris(6), tris(12)}, 3},
		{"nothing drawn", [] {}, {}, 0},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		// Cases change the shared state, so each starts from a default one; otherwise the clip
		// rectangle or alpha of one case would reach the next.
		context->setRenderState2D(gr::RenderState2D());
		context->statistics.reset();
		gl.clear();
		c.draw();
		// Presenting flushes what is still pending, which gives the last batch of each case its
		// draw call.
		context->present();
		EXPECT_EQ(gl.calls({"glDrawArrays", "glDrawElements"}), c.draws);
		EXPECT_EQ(context->statistics.renderedImageFlushes, c.imageFlushes);
		EXPECT_FALSE(batcher->pending());
	}
}

TEST_F(EGL_RenderBatcherTest, FlushHandsTheBatchToGLThroughAPooledPrimitive)
{
	image(a, 0);
	image(a, 100);
	EGL_RenderBatcher* batcher = context->getBatcher();
	ASSERT_EQ(batcher->positions().size(), 12);
	// Copied, because the flush empties the batch's arrays and the values are compared with the
	// primitive's afterwards.
	const std::vector<math::float3> positions(batcher->positions().begin(), batcher->positions().end());
	const std::vector<math::float2> texCoords(batcher->texCoords().begin(), batcher->texCoords().end());
	EXPECT_EQ(batcher->colors().size(), 0);
	// Corner order top-left, top-right, bottom-left, bottom-left, top-right, bottom-right.
	EXPECT_FLOAT_EQ(positions[0].x, -1);
	// The first quad is 32 pixels wide at x = 0, and 32 of 480 pixels are 64/480 in clip space.
	// Its bottom edge is at 10 + 32 = 42, which gives y = 1 - 84/320 = 0.7375.
	EXPECT_FLOAT_EQ(positions[1].x, -1 + 64.0f / 480);
	EXPECT_FLOAT_EQ(positions[2].y, 1 - 2 * 42.0f / 320);
	EXPECT_FLOAT_EQ(positions[3].y, positions[2].y);
	EXPECT_FLOAT_EQ(positions[4].x, positions[1].x);
	EXPECT_FLOAT_EQ(texCoords[5].x, 1);
	EXPECT_FLOAT_EQ(texCoords[5].y, 1);
	context->statistics.reset();
	gl.clear();
	batcher->flush();
	EXPECT_EQ(gl.calls({"glDrawArrays"}), Calls{tris(12)});
	EXPECT_EQ(context->statistics.renderedImageFlushes, 1);
	// The scissor follows the batch's clip rectangle: the default clips nothing.
	EXPECT_EQ(gl.calls({"glScissor"}), Calls{GLText::glScissor(-32000, 320 - 32000, 64000, 64000)});
	// The vertices reached the pool's primitive of that format, in the batch's order.
	gr::VertexFormat f;
	f.addPosition(gr::VertexFormat::DF_V3_32).addTextureCoordinate(gr::VertexFormat::DF_V2_32);
	// Asking the pool again with the same type and format returns the primitive the flush has just
	// filled.
	gr::Primitive* p = context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, f, 12, 0);
	// The capacity is larger than the 12 vertices needed; the end of the vertex range is what
	// limits the draw to the filled part.
	EXPECT_EQ(p->vertices(), 32);
	EXPECT_EQ(p->vertexRangeEnd(), 12);
	math::float4 v[12];
	p->getVertexPositions(0, v, 12);
	for (int i = 0; i < 12; ++i)
	{
		EXPECT_FLOAT_EQ(v[i].x, positions[size_t(i)].x);
		EXPECT_FLOAT_EQ(v[i].y, positions[size_t(i)].y);
		EXPECT_FLOAT_EQ(v[i].z, 0.001f);
	}
	p->getVertexTextureCoordinates(0, 0, v, 12);
	EXPECT_FLOAT_EQ(v[5].x, texCoords[5].x);
	// Nothing pending: a flush draws and counts nothing.
	gl.clear();
	context->statistics.reset();
	batcher->flush();
	EXPECT_TRUE(gl.calls().empty());
	EXPECT_EQ(context->statistics.renderedImageFlushes, 0);
}

TEST_F(EGL_RenderBatcherTest, FillColoursReachGLAsBytes)
{
	context->fillRect2D(0x80FF4020, 0, 0, 10, 10);
	context->present();
	gr::VertexFormat f;
	f.addPosition(gr::VertexFormat::DF_V3_32).addDiffuse(gr::VertexFormat::DF_V4_8);
	// The fill's format has positions and byte colours but no texture coordinates, so this is
	// another pooled primitive than the one for images.
	gr::Primitive* p = context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, f, 6, 0);
	unsigned char* data;
	int pitch;
	p->getVertexDataPtr(gr::VertexFormat::DT_DIFFUSE, &data, &pitch);
	// The colour comes in as 0xAARRGGBB, while GL reads bytes in the order red, green, blue,
	// alpha: 0x80FF4020 is stored as FF 40 20 80.
	EXPECT_EQ(std::vector<int>(data, data + 4), (std::vector<int>{0xFF, 0x40, 0x20, 0x80}));
	// Stepping by the pitch reaches vertex 5; the last corner must carry the same colour as the
	// first.
	EXPECT_EQ(std::vector<int>(data + 5 * pitch, data + 5 * pitch + 4), (std::vector<int>{0xFF, 0x40, 0x20, 0x80}));
}

TEST_F(EGL_RenderBatcherTest, ImageCountsAndFlushesFromOutside)
{
	image(a);
	image(a);
	image(a, -500);
	// The third image lies wholly to the left of the surface and is not counted.
	EXPECT_EQ(context->statistics.renderedImages, 2);
	// Another shader's begin flushes the pending batch first; the batch's own begin does not recurse.
	lang::Ptr<gr::Shader> s = context->createShader("unlit-plain", 0);
	gl.clear();
	s->begin();
	s->end();
	EXPECT_EQ(gl.calls({"glDrawArrays"}), Calls{tris(12)});
	EXPECT_FALSE(context->getBatcher()->pending());
	// Viewport, winding and clear flush as well.
	const std::function<void()> flushers[] = {
		[&] { context->setViewport(gr::Rect(0, 0, 100, 100)); },
		[&] { context->flipWindingOrder(); },
		[&] { context->clear(0, true, false, false); },
	};
	// Each of these changes state or pixels that queued quads depend on, so the quads must be
	// drawn first. The recorder is cleared just before the call, which ties the draw to it.
	for (const auto& flusher : flushers)
	{
		image(b);
		gl.clear();
		flusher();
		EXPECT_EQ(gl.calls({"glDrawArrays"}), Calls{tris(6)});
	}
}

TEST_F(EGL_RenderBatcherTest, AnImageReleasedWhilePendingIsDrawnThenDestroyed)
{
	lang::Ptr<gr::Image> c = context->createImage(16, 16, 0, SurfaceFormat::R5G6B5, nullptr);
	image(c);
	const int textures = gl.liveTextures();
	c = nullptr;
	// The pending batch holds its own reference, so dropping the last outside one must not delete
	// the texture the flush still needs.
	EXPECT_EQ(gl.liveTextures(), textures);
	gl.clear();
	context->present();
	EXPECT_EQ(gl.calls({"glDrawArrays"}), Calls{tris(6)});
	// Once drawn, the batch lets go of the image and the texture goes with it.
	EXPECT_EQ(gl.liveTextures(), textures - 1);
	// Dropped without drawing: the reset releases it too.
	c = context->createImage(16, 16, 0, SurfaceFormat::R5G6B5, nullptr);
	image(c);
	c = nullptr;
	context->getBatcher()->reset();
	EXPECT_EQ(gl.liveTextures(), textures - 1);
}

TEST_F(EGL_RenderBatcherTest, ABatchThatGrowsFrameByFrameKeepsOnePooledPrimitive)
{
	gr::VertexFormat f;
	f.addPosition(gr::VertexFormat::DF_V3_32).addTextureCoordinate(gr::VertexFormat::DF_V2_32);
	// Collects the addresses of the pooled primitives. Doubling from 32 to 4096 passes through
	// eight sizes, so at most eight addresses may turn up in 400 frames.
	std::set<gr::Primitive*> seen;
	for (int frame = 1; frame <= 400; ++frame)
	{
		for (int i = 0; i < frame; ++i)
			image(a);
		context->present();
		// Asks for a single vertex, so that the request itself cannot make the pool grow.
		seen.insert(context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, f, 1, 0));
	}
	// 6 to 2400 vertices: the capacity at least doubles at each replacement, 32 to 4096 at most.
	EXPECT_LE(seen.size(), 8u);
	// The last frame queued 400 images of six vertices each, 2400 in all.
	EXPECT_GE(context->getDynamicPrimitive(gr::Primitive::PRIM_TRI, f, 1, 0)->vertices(), 2400);
	// The batcher's own arrays keep their storage too.
	EXPECT_GE(context->getBatcher()->positions().capacity(), 2400);
}

TEST_F(EGL_RenderBatcherTest, ABatchWithoutAShaderIsDroppedUndrawn)
{
	const math::float3 p[4] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
	const math::float2 uv[4] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
	// The image is given but the shader is null, so the quad is queued and there is nothing to
	// draw it with.
	context->getBatcher()->render(EGL_RenderBatcher::BATCH_IMAGE, nullptr, p, uv, nullptr, a, 1);
	gl.clear();
	context->present();
	EXPECT_TRUE(gl.calls({"glDrawArrays"}).empty());
	EXPECT_FALSE(context->getBatcher()->pending());
	// The batch must give up its image as well, or the undrawn request would keep it alive.
	EXPECT_EQ(context->getBatcher()->getImage(), nullptr);
}
