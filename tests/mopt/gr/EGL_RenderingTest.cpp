// Real OpenGL ES 1.1 (Mesa's software renderer) through a headless EGL context: frames are read
// back and compared with what the CPU computes independently.
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Shader_Default.h>
#include <gr/ogles/EGL_State.h>
#include <gr/ogles/EGL_Texture.h>
#include <gr/PvrtcDecoder.h>
#include <gr/GraphicsException.h>
#include <support/HeadlessGL.h>
#include "LogicalCentre.h"
#include <gtest/gtest.h>
#include <stdlib.h>
#include <string.h>

using gr::EGL_Context;
using gr::EGL_Texture;
using gr::gGL;
using gr::SurfaceFormat;

namespace
{

void noPresent() {}

// Needs a HeadlessGL that already exists, because creating the context makes GL calls. Each test
// declares the GL first, so it also outlives the context.
lang::Ptr<EGL_Context> makeContext(int w, int h, int orientation = 0)
{
	return gr::EGL_createContext(w, h, gr::Context::OrientationType(orientation), &noPresent);
}

using fixture::logicalCentre;

// Repeatable test data: the same seed gives the same bytes, so a failure can be reproduced.
std::vector<unsigned char> noise(int bytes, unsigned seed)
{
	std::vector<unsigned char> v(static_cast<size_t>(bytes));
	for (unsigned char& b : v)
	{
		seed = seed * 1103515245u + 12345u;
		// Takes bits 16 to 23, since the lowest bits of such a generator repeat after very few
		// steps.
		b = (unsigned char)(seed >> 16);
	}
	return v;
}

// Draws the texture over the whole surface, texel (x, y) on pixel (x, y), with the "sprite" shader.
void drawFullSurface(EGL_Context* context, gr::Texture* texture)
{
	// The order is fixed: projection, begin, matrices, pass, arrays, draw, then pass and shader
	// closed in reverse. With identity world and view matrices the positions below are already
	// clip space, apart from the turn the projection adds.
	lang::Ptr<gr::Shader> shader = context->createShader("sprite", 0);
	shader->setTexture("BASEMAP", texture);
	context->setOrthographicProjection();
	shader->begin();
	shader->setMatrix(gr::Shader::PARAM_WORLDTM, math::float4x4(1.0f));
	shader->setMatrix(gr::Shader::PARAM_VIEWTM, math::float4x4(1.0f));
	shader->beginPass(0);
	gr::EGL_State& s = gr::EGL_State::sm_current;
	// Arrays are switched through the state cache, not by direct GL calls, so that the cache keeps
	// matching what GL has enabled.
	s.clientArray(GL_VERTEX_ARRAY, true);
	s.clientActiveTexture(GL_TEXTURE0);
	s.texCoordArray(true);
	// A strip in the order top-left, top-right, bottom-left, bottom-right. Texture v is 0 at the
	// top, which puts the first row of texels on the top row of the surface. GL reads these local
	// arrays during the draw call, so they must live until then.
	const float positions[] = {-1, 1, 1, 1, -1, -1, 1, -1};
	const float texcoords[] = {0, 0, 1, 0, 0, 1, 1, 1};
	gGL.glVertexPointer(2, GL_FLOAT, 0, positions);
	gGL.glTexCoordPointer(2, GL_FLOAT, 0, texcoords);
	gGL.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
	shader->endPass();
	shader->end();
}

// A GL_EXTENSIONS string without ETC1, to take the conversion path on a GL that has it.
const GLubyte*(GL_APIENTRYP s_realGetString)(GLenum) = nullptr;
// Stands in for glGetString and answers only the extension query itself. Everything else goes to
// the saved function, which must therefore be stored before this one is installed.
const GLubyte* GL_APIENTRY getStringWithoutEtc1(GLenum name)
{
	// Static, because the caller receives a pointer into it that must remain valid after the
	// return.
	static const char extensions[] = "GL_OES_framebuffer_object GL_OES_rgb8_rgba8";
	return name == GL_EXTENSIONS ? reinterpret_cast<const GLubyte*>(extensions) : s_realGetString(name);
}

// Returns the largest difference of the 8-bit channels between two shifts, both included. For
// 0xFF102030 and 0xFF142031 the shifts 0 to 16 give 1, 0 and 4, so the result is 4; 24 to 24
// compares alpha alone.
int channelDifference(uint32_t a, uint32_t b, int firstShift, int lastShift)
{
	int worst = 0;
	for (int shift = firstShift; shift <= lastShift; shift += 8)
		worst = std::max(worst, abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)));
	return worst;
}

// ETC1 leaves a differential block whose channel sum leaves 0..31 undefined: keep the bases in
// 4..27 so that every delta (-4..3) stays in range.
void makeValidEtc1(std::vector<unsigned char>& blocks)
{
	// Goes through whole 8-byte blocks; bit 1 of byte 3 marks a differential one. In each colour
	// byte the upper five bits are the base and the lower three the delta, which is kept. 0xFF has
	// base 31: 4 + 31 % 24 = 11, so it becomes 0x5F, and 11 with the delta -1 stays in range.
	for (size_t b = 0; b + 8 <= blocks.size(); b += 8)
		if (blocks[b + 3] & 2)
			for (size_t c = 0; c < 3; ++c)
				blocks[b + c] = (unsigned char)((4 + (blocks[b + c] >> 3) % 24) << 3 | (blocks[b + c] & 7));
}

} // namespace

TEST(EGL_RenderingTest, ClearStaysInsideTheClipRectInEveryOrientation)
{
	const int W = 40, H = 24;
	// Ten by four pixels, off centre and not square, so a wrong turn or mirroring shows. It fits
	// the surface both upright and on its side.
	const gr::Rect clip(3, 5, 13, 9);
	for (int orientation = 0; orientation < 4; ++orientation)
	{
		// One orientation runs on a 16-bit surface. Black and pure red have only full or empty
		// channels and survive it exactly.
		HeadlessGL gl(W, H, orientation == 2 ? HeadlessGL::RGB565 : HeadlessGL::RGBA8);
		lang::Ptr<EGL_Context> c = makeContext(W, H, orientation);
		c->clear(0xFF000000, true, true, false);
		// Set after the first clear, which must cover the entire surface to give a known
		// background.
		c->getRenderState2D()->clipRect = clip;
		c->clear(0xFFFF0000, true, false, false);
		const std::vector<uint32_t> frame = gl.readPixels();
		int red = 0;
		for (int sy = 0; sy < H; ++sy)
			for (int sx = 0; sx < W; ++sx)
			{
				float lx, ly;
				logicalCentre(orientation, c->width(), c->height(), sx, sy, &lx, &ly);
				// Pixel centres are tested against the edges, so the comparison decides for whole
				// pixels.
				const bool inside = lx > clip.left && lx < clip.right && ly > clip.top && ly < clip.bottom;
				const uint32_t expected = inside ? 0xFFFF0000 : 0xFF000000;
				red += inside;
				ASSERT_EQ(frame[size_t(sy) * W + sx], expected)
					<< "orientation " << orientation << " pixel " << sx << "," << sy;
			}
		// Counts the pixels expected to be red, not those found: it proves that the mapping put
		// all 10 x 4 = 40 of them on the surface, and that the loop did not just compare
		// background.
		EXPECT_EQ(red, clip.width() * clip.height());
	}
}

TEST(EGL_RenderingTest, ProjectionTurnsDrawingWithTheOrientation)
{
	// A texture as large as the logical surface, drawn over all of clip space: each surface pixel
	// shows the texel at its logical position.
	const int W = 16, H = 8;
	for (int orientation = 0; orientation < 4; ++orientation)
	{
		HeadlessGL gl(W, H);
		lang::Ptr<EGL_Context> c = makeContext(W, H, orientation);
		// The logical size depends on the orientation while the surface stays 16 x 8, so the
		// texture is made to the logical size.
		const int lw = c->width(), lh = c->height();
		std::vector<unsigned char> texels = noise(lw * lh * 4, 77u + orientation);
		// Noise would give random alpha; it is made opaque, as the expected pixels are.
		for (size_t i = 3; i < texels.size(); i += 4)
			texels[i] = 255;
		lang::Ptr<gr::Texture> t = c->createTexture(lw, lh, 0, SurfaceFormat::A8B8G8R8, nullptr, 0);
		t->blt(0, 0, texels.data(), lw * 4, 0, lw, lh, SurfaceFormat::A8B8G8R8, nullptr, SurfaceFormat());
		drawFullSurface(c, t);
		const std::vector<uint32_t> frame = gl.readPixels();
		for (int sy = 0; sy < H; ++sy)
			for (int sx = 0; sx < W; ++sx)
			{
				float lx, ly;
				logicalCentre(orientation, lw, lh, sx, sy, &lx, &ly);
				// Dropping the fraction of the logical centre gives the texel's column and row.
				const unsigned char* p = &texels[(size_t(ly) * lw + size_t(lx)) * 4];
				// The texels lie in memory as red, green, blue, alpha, while the frame is read
				// back as 0xAARRGGBB.
				const uint32_t expected = 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
				ASSERT_EQ(frame[size_t(sy) * W + sx], expected)
					<< "orientation " << orientation << " pixel " << sx << "," << sy;
			}
	}
}

TEST(EGL_RenderingTest, EachUploadFormatDrawsAsTheCPUConvertsIt)
{
	struct Case
	{
		SurfaceFormat::SurfaceFormatType texture;
		SurfaceFormat::SurfaceFormatType source;
		// GL widens short channels by repeating their bits, the CPU shifts them: colour and alpha
		// may differ by what the missing low bits can hold.
		int tolerance;
		int alphaTolerance;
		bool withoutEtc1;
	};
	// A 5-bit channel lacks three low bits, so it may differ by up to 7, and a 4-bit one by up to
	// 15. One bit of alpha is 0x80 when shifted and 0xFF when repeated, a difference of 127.
	const Case cases[] = {
		{SurfaceFormat::B8G8R8, SurfaceFormat::B8G8R8, 0, 0, false},
		{SurfaceFormat::R8G8B8, SurfaceFormat::R8G8B8, 0, 0, false},
		{SurfaceFormat::A8B8G8R8, SurfaceFormat::A8B8G8R8, 0, 0, false},
		{SurfaceFormat::A8R8G8B8, SurfaceFormat::A8R8G8B8, 0, 0, false},
		{SurfaceFormat::X8R8G8B8, SurfaceFormat::X8R8G8B8, 0, 0, false},
		{SurfaceFormat::A8B8G8R8, SurfaceFormat::R8G8B8, 0, 0, false},
		{SurfaceFormat::R5G6B5, SurfaceFormat::R5G6B5, 7, 7, false},
		{SurfaceFormat::R4G4B4A4, SurfaceFormat::R4G4B4A4, 15, 15, false},
		{SurfaceFormat::A4R4G4B4, SurfaceFormat::A4R4G4B4, 0, 0, false},
		{SurfaceFormat::R5G5B5A1, SurfaceFormat::R5G5B5A1, 7, 127, false},
		{SurfaceFormat::A1R5G5B5, SurfaceFormat::A1R5G5B5, 0, 0, false},
		{SurfaceFormat::L8, SurfaceFormat::L8, 0, 0, false},
		{SurfaceFormat::A8L8, SurfaceFormat::A8L8, 0, 0, false},
		{SurfaceFormat::A8, SurfaceFormat::A8, 0, 0, false},
		{SurfaceFormat::A8R8G8B8, SurfaceFormat::P8, 0, 0, false},
		{SurfaceFormat::DXT1, SurfaceFormat::DXT1, 0, 0, false},
		{SurfaceFormat::DXT5, SurfaceFormat::DXT5, 0, 0, false},
		{SurfaceFormat::ETC1_RGB_4BPP, SurfaceFormat::ETC1_RGB_4BPP, 0, 0, false},
		{SurfaceFormat::ETC1_RGB_4BPP, SurfaceFormat::ETC1_RGB_4BPP, 0, 0, true},
		{SurfaceFormat::RGBA_PVRTC_GL_4BPP, SurfaceFormat::RGBA_PVRTC_GL_4BPP, 0, 0, false},
		{SurfaceFormat::RGB_PVRTC_GL_2BPP, SurfaceFormat::RGB_PVRTC_GL_2BPP, 0, 0, false},
	};
	const int N = 16;
	unsigned seed = 1;
	for (const Case& k : cases)
	{
		const SurfaceFormat tf(k.texture), sf(k.source);
		SCOPED_TRACE(std::string(tf.toString()) + " from " + sf.toString() + (k.withoutEtc1 ? " without ETC1" : ""));
		HeadlessGL gl(N, N);
		// Saved for each case before the replacement goes in, since the replacement forwards to
		// it.
		s_realGetString = gGL.glGetString;
		if (k.withoutEtc1)
			gGL.glGetString = &getStringWithoutEtc1;
		lang::Ptr<EGL_Context> c = makeContext(N, N);
		// Put back as soon as the context exists. The context looks for extensions when it is
		// created and keeps the answer, which is why hasETC1 must still say no below.
		gGL.glGetString = s_realGetString;
		EXPECT_EQ(c->hasETC1(), !k.withoutEtc1);

		std::vector<unsigned char> pixels = noise(sf.getMemoryUsage(N, N), seed++);
		if (sf.type() == SurfaceFormat::ETC1_RGB_4BPP)
			makeValidEtc1(pixels);
		const std::vector<unsigned char> palette = noise(256 * 4, seed++);
		// Only P8 has a palette, 256 entries of four bytes. Other sources pass an empty format and
		// a null pointer.
		const SurfaceFormat paletteFormat = k.source == SurfaceFormat::P8 ? SurfaceFormat::A8R8G8B8 : SurfaceFormat();
		const void* pal = k.source == SurfaceFormat::P8 ? palette.data() : nullptr;
		lang::Ptr<gr::Texture> t = c->createTexture(N, N, 0, tf, nullptr, 0);
		t->blt(0, 0, pixels.data(), sf.getMemoryUsage(N, 1), 0, N, N, sf, pal, paletteFormat);
		drawFullSurface(c, t);

		std::vector<uint32_t> expected(size_t(N) * N);
		// Relies on the PVRTC types being neighbours in the enumeration. They are decoded as a
		// whole image; other sources go through the pixel conversion, with the same palette
		// arguments as the upload.
		if (sf.type() >= SurfaceFormat::RGB_PVRTC_GL_2BPP && sf.type() <= SurfaceFormat::RGBA_PVRTC_GL_4BPP)
			gr::decodePvrtc(sf, pixels.data(), int(pixels.size()), N, N, expected.data());
		else
			SurfaceFormat(SurfaceFormat::A8R8G8B8)
				.copyPixels(expected.data(), N * 4, SurfaceFormat(), nullptr, sf, pixels.data(),
					sf.getMemoryUsage(N, 1), paletteFormat, pal, N, N);
		const std::vector<uint32_t> frame = gl.readPixels();
		int worst = 0, worstAlpha = 0;
		for (size_t i = 0; i < frame.size(); ++i)
		{
			// Shifts 0 to 16 cover blue, green and red. Alpha is kept apart because its tolerance
			// can be much wider.
			worst = std::max(worst, channelDifference(frame[i], expected[i], 0, 16));
			worstAlpha = std::max(worstAlpha, channelDifference(frame[i], expected[i], 24, 24));
		}
		EXPECT_LE(worst, k.tolerance) << "first pixel " << std::hex << frame[0] << " expected " << expected[0];
		EXPECT_LE(worstAlpha, k.alphaTolerance);
	}
}

TEST(EGL_RenderingTest, NewRenderTargetIsMagentaAndDrawingReturnsToTheScreen)
{
	HeadlessGL gl(8, 8);
	lang::Ptr<EGL_Context> c = makeContext(8, 8);
	// Leaves a clip of one pixel in force on purpose: the first fill of a new target must reach
	// all of its pixels regardless.
	c->getRenderState2D()->clipRect = gr::Rect(0, 0, 1, 1);
	c->clear(0xFF00FF00, true, false, false); // scissor on, a small box
	lang::Ptr<gr::Texture> target = c->createTexture(16, 16, 0, SurfaceFormat::A8B8G8R8, nullptr, 8);
	c->setRenderTarget(target);
	uint8_t rgba[16 * 16 * 4];
	// Reads from the target, which is the bound framebuffer at this point. Each pixel must hold
	// the bytes FF 00 FF FF, magenta and opaque.
	gGL.glReadPixels(0, 0, 16, 16, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
	for (int i = 0; i < 16 * 16; ++i)
		ASSERT_EQ(memcmp(rgba + i * 4, "\xFF\x00\xFF\xFF", 4), 0) << i;
	c->setRenderTarget(nullptr);
	// The small clip is widened again, so the corner pixel (7, 7) turns blue only if the clear
	// reaches the whole screen surface.
	c->getRenderState2D()->clipRect = gr::Rect(-32000, -32000, 32000, 32000);
	c->clear(0xFF0000FF, true, false, false);
	EXPECT_EQ(gl.pixel(7, 7), 0xFF0000FFu);

	// Drawing the target's texture shows the magenta.
	drawFullSurface(c, target);
	EXPECT_EQ(gl.pixel(3, 3), 0xFFFF00FFu);
}

TEST(EGL_RenderingTest, LuminanceRenderTargetIsRefusedByName)
{
	HeadlessGL gl(8, 8);
	lang::Ptr<EGL_Context> c = makeContext(8, 8);
	EXPECT_THROW(c->createTexture(16, 16, 0, SurfaceFormat::L8, nullptr, 8), gr::GraphicsException);
	// The failed creation must not leave a half-built texture in the context's list.
	EXPECT_TRUE(c->textures().empty());
}

TEST(EGL_RenderingTest, FiftyContextsLeaveNothingBehind)
{
	for (int i = 0; i < 50; ++i)
	{
		HeadlessGL gl(16, 16);
		lang::Ptr<EGL_Context> c = makeContext(16, 16, i % 4);
		lang::Ptr<gr::Texture> target = c->createTexture(16, 16, 0, SurfaceFormat::R5G6B5, nullptr, 8);
		lang::Ptr<gr::Texture> kept = c->createTexture(8, 8, 3, SurfaceFormat::A8B8G8R8, nullptr, 0);
		c->setRenderTarget(target);
		c->setRenderTarget(nullptr);
		c->clear(0xFF00FF00, true, true, false);
		ASSERT_EQ(gl.pixel(0, 0), 0xFF00FF00u) << i;
		target = nullptr;
		// The context goes first while one texture is still referenced. That texture is released
		// afterwards, when only the GL underneath is left.
		c = nullptr;
		kept = nullptr; // outlives its context
		// The cached state is global and shared by all contexts in turn. Entries left over from
		// this one would be taken for the state of the next.
		EXPECT_EQ(gr::EGL_State::sm_current.m_capabilities.size(), 0);
	}
}

TEST(EGL_RenderingTest, IndexRangeDrawsFromItsOffsetInTheIndices)
{
	// Two triangles over the whole surface, split along the diagonal; the index range selects
	// only the second (bottom right), whether the indices sit in a buffer object or in memory.
	const int N = 8;
	const float corners[4][3] = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
	// The first three indices are the top-left triangle, the last three (2, 1, 3) the bottom-right
	// one.
	const int indices[6] = {0, 1, 2, 2, 1, 3};
	for (int usage : {0, 4})
	{
		SCOPED_TRACE(usage);
		HeadlessGL gl(N, N);
		lang::Ptr<EGL_Context> c = makeContext(N, N);
		c->clear(0xFF000000, true, false, false);
		gr::VertexFormat format;
		format.addPosition(gr::VertexFormat::DF_V3_32);
		lang::Ptr<gr::Primitive> p =
			c->createPrimitive(gr::Primitive::PRIM_TRI, format, 4, 6, gr::Context::UsageFlags(usage));
		{
			// The block ends the write lock before rendering, and with usage 0 that is what
			// uploads the vertices and indices.
			gr::ContextObject::Lock lock(p, gr::ContextObject::LOCK_WRITE);
			p->setVertexData(gr::VertexFormat::DT_POSITION, 0, corners, gr::VertexFormat::DF_V3_32, 4);
			p->setIndices(0, indices, 6);
			p->setVertexRangeBegin(0);
			p->setVertexRangeEnd(4);
			// Counted in indices, not bytes or triangles: the draw takes indices 3 to 5, so it
			// must start three indices into the buffer or the array.
			p->setIndexRangeBegin(3);
			p->setIndexRangeEnd(6);
		}
		lang::Ptr<gr::Shader> shader = c->createShader("sprite-plain", 0);
		shader->setVector("DIFFUSEC", math::float4(1, 0, 0, 1));
		p->setShader(shader);
		c->setOrthographicProjection();
		shader->begin();
		shader->setMatrix(gr::Shader::PARAM_WORLDTM, math::float4x4(1.0f));
		shader->setMatrix(gr::Shader::PARAM_VIEWTM, math::float4x4(1.0f));
		shader->beginPass(0);
		p->render();
		shader->endPass();
		shader->end();
		// The bottom-right pixel lies in the second triangle and turns red. The top-left one
		// belongs to the first, which is outside the range, and keeps the black of the clear.
		EXPECT_EQ(gl.pixel(N - 1, N - 1), 0xFFFF0000u);
		EXPECT_EQ(gl.pixel(0, 0), 0xFF000000u);
	}
}
