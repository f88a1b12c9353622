// Images and palettes on the recording GL: texture sizes, quad placement, culling, shaders.
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Image.h>
#include <gr/ogles/EGL_RenderBatcher.h>
#include <gr/GraphicsException.h>
#include <gr/Palette.h>
#include <gr/Shader.h>
#include <gr/Texture.h>
#include <lang/Math.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>
#include <stdint.h>

using gr::SurfaceFormat;

namespace
{

// Creating a context takes a present callback; the recorder has no surface to show, so an empty
// one is enough.
void noPresent() {}

class EGL_ImageTest : public ::testing::Test
{
protected:
	EGL_ImageTest() : context(gr::EGL_createContext(480, 320, gr::Context::ORIENTATION_0, &noPresent)) {}

	gr::EGL_RenderBatcher& batcher() { return *context->getBatcher(); }
	gr::RenderState2D& state() { return *context->getRenderState2D(); }

	// Declared before the context, so it is built first and destroyed last: the GL calls made
	// while the context is created and released still find the recorder.
	GLRecorder gl;
	lang::Ptr<gr::EGL_Context> context;
};

} // namespace

TEST_F(EGL_ImageTest, TextureSidesAreRoundedUpToPowersOfTwo)
{
	// Pairs of input and expected result. Zero stays zero, exact powers of two stay as they are,
	// and one step above a power doubles it: 1025 gives 2048.
	const int cases[][2] = {{1, 1}, {300, 512}, {512, 512}, {0, 0}, {2, 2}, {3, 4}, {1025, 2048}};
	for (const auto& c : cases)
		EXPECT_EQ(gr::EGL_Image::roundUpToPowerOfTwo(c[0]), c[1]) << c[0];

	lang::Ptr<gr::Image> image = context->createImage(300, 20, 0, SurfaceFormat::R5G6B5, nullptr);
	EXPECT_EQ(image->width(), 300);
	EXPECT_EQ(image->height(), 20);
	EXPECT_EQ(image->getTexture()->width(), 512);
	EXPECT_EQ(image->getTexture()->height(), 32);
	// The image still reports 300 x 20 although its texture is 512 x 32, so the draw has to scale
	// texture coordinates by the texture's sides, not the image's.
	image->draw(context, 0, 0, 0, 0, 300, 20, 300, 20);
	ASSERT_EQ(batcher().texCoords().size(), 6);
	// Vertex 5 is the quad's bottom-right corner. It stops at u = 300/512 = 0.586 and v = 20/32 =
	// 0.625, which keeps the padding out of the picture.
	EXPECT_FLOAT_EQ(batcher().texCoords()[5].x, 300.0f / 512);
	EXPECT_FLOAT_EQ(batcher().texCoords()[5].y, 20.0f / 32);
	batcher().reset();

	lang::Ptr<gr::Image> square = context->createImage(256, 256, 0, SurfaceFormat::R5G6B5, nullptr);
	EXPECT_EQ(square->getTexture()->width(), 256);
	EXPECT_EQ(square->getTexture()->height(), 256);
	EXPECT_EQ(context->statistics.allocatedImages, 2);
	// Memory is counted from the requested size at two bytes per pixel, not from the rounded
	// texture: 12000 + 131072 = 143072 bytes.
	EXPECT_EQ(context->statistics.allocatedImageMemory, 300 * 20 * 2 + 256 * 256 * 2);
}

TEST_F(EGL_ImageTest, FullSurfaceQuadAndCulling)
{
	lang::Ptr<gr::Image> image = context->createImage(32, 32, 0, SurfaceFormat::A8B8G8R8, nullptr);
	image->draw(context, 0, 0, 0, 0, 32, 32, 480, 320);
	// Pixels map to clip space by x / 240 - 1 and 1 - y / 160, so (480, 320) becomes (1, -1). The
	// two triangles share the bottom-left and top-right corners.
	const float expected[6][2] = {{-1, 1}, {1, 1}, {-1, -1}, {-1, -1}, {1, 1}, {1, -1}};
	ASSERT_EQ(batcher().positions().size(), 6);
	for (int i = 0; i < 6; ++i)
	{
		EXPECT_FLOAT_EQ(batcher().positions()[i].x, expected[i][0]);
		EXPECT_FLOAT_EQ(batcher().positions()[i].y, expected[i][1]);
		EXPECT_FLOAT_EQ(batcher().positions()[i].z, 0.001f);
	}
	batcher().reset();

	struct Case
	{
		float x, y, w, h, angle;
		bool drawn;
	};
	// A quad that only touches an edge is treated differently per side. With its right edge at 0
	// (x = -32) it is drawn, at x = 480 it is not; with its bottom edge at 0 (y = -32) it is not
	// drawn, at y = 320 it is. The rows with angle 0.1 repeat clear cases for rotated quads.
	const Case cases[] = {
		{-40, 10, 32, 32, 0, false},
		{-32, 10, 32, 32, 0, true},
		{480, 10, 32, 32, 0, false},
		{479, 10, 32, 32, 0, true},
		{10, 321, 32, 32, 0, false},
		{10, 320, 32, 32, 0, true},
		{10, -32, 32, 32, 0, false},
		{10, -31, 32, 32, 0, true},
		{-40, 10, 32, 32, 0.1f, false},
		{480, 10, 32, 32, 0.1f, false},
		{100, 100, 32, 32, 0.1f, true},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " angle " << c.angle);
		context->statistics.reset();
		state().angle = c.angle;
		image->draw(context, c.x, c.y, 0, 0, 32, 32, c.w, c.h);
		// The batch and the counter must agree: a culled image leaves no quad behind and is not
		// counted as rendered.
		EXPECT_EQ(batcher().pending(), c.drawn);
		EXPECT_EQ(context->statistics.renderedImages, c.drawn ? 1 : 0);
		batcher().reset();
	}
}

TEST_F(EGL_ImageTest, RotationAppliesOnlyWithANonZeroAngle)
{
	lang::Ptr<gr::Image> image = context->createImage(32, 32, 0, SurfaceFormat::A8B8G8R8, nullptr);
	// A half turn about the pivot (16, 16) at (100, 50): the quad lands on itself, corners swapped.
	const float half[6] = {-1, 0, 0, -1, 5, 0};
	// Entries 0 to 3 are the 2 x 2 turn, entries 4 and 5 the offset in pixels.
	std::copy(half, half + 6, state().transform);
	state().pivot[0] = 16;
	state().pivot[1] = 16;
	image->draw(context, 100, 50, 0, 0, 32, 32, 32, 32);
	// Angle 0: only the offset (5, 0) counts.
	EXPECT_FLOAT_EQ((batcher().positions()[0].x + 1) * 240, 105);
	// Undoes the clip space mapping, which gives back logical pixels: y is still 50 because the
	// offset is (5, 0).
	EXPECT_FLOAT_EQ((1 - batcher().positions()[0].y) * 160, 50);
	batcher().reset();
	// The corner (0, 0) is (-16, -16) from the pivot, turns to (16, 16), and lands at (32, 32)
	// plus the offset: (137, 82) on the surface. The half turn must count once; taken from both
	// the angle and the matrix it would cancel out.
	state().angle = lang::Math::PI;
	image->draw(context, 100, 50, 0, 0, 32, 32, 32, 32);
	// The top-left corner now lies at the bottom right of the same square.
	EXPECT_NEAR((batcher().positions()[0].x + 1) * 240, 137, 1e-3);
	EXPECT_NEAR((1 - batcher().positions()[0].y) * 160, 82, 1e-3);
	EXPECT_NEAR((batcher().positions()[5].x + 1) * 240, 105, 1e-3);
	EXPECT_NEAR((1 - batcher().positions()[5].y) * 160, 50, 1e-3);
	// The caller's texture coordinates pass unchanged.
	batcher().reset();
	// Four corners in the order top-left, top-right, bottom-left, bottom-right. The batch expands
	// them to six vertices, so the last one given becomes vertex 5.
	const math::float2 uv[4] = {{0.1f, 0.2f}, {0.3f, 0.2f}, {0.1f, 0.4f}, {0.3f, 0.4f}};
	image->draw(context, 100, 50, 32, 32, uv);
	EXPECT_FLOAT_EQ(batcher().texCoords()[5].x, 0.3f);
	EXPECT_FLOAT_EQ(batcher().texCoords()[5].y, 0.4f);
}

TEST_F(EGL_ImageTest, ShaderFollowsTheTextureAlphaAndIsShared)
{
	struct Case
	{
		SurfaceFormat format;
		SurfaceFormat texture;
		const char* shader;
	};
	// The image reports the format its texture really got, which can differ from the one asked
	// for: the palette format P8 ends as A8B8G8R8 and so needs the alpha shader.
	const Case cases[] = {
		{SurfaceFormat::R5G6B5, SurfaceFormat::R5G6B5, "sprite"},
		{SurfaceFormat::A8B8G8R8, SurfaceFormat::A8B8G8R8, "sprite-alpha"},
		{SurfaceFormat::A8R8G8B8, SurfaceFormat::A8B8G8R8, "sprite-alpha"},
		{SurfaceFormat::R8G8B8, SurfaceFormat::B8G8R8, "sprite"},
		{SurfaceFormat::P8, SurfaceFormat::A8B8G8R8, "sprite-alpha"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.shader);
		lang::Ptr<gr::Image> image = context->createImage(64, 64, 0, c.format, nullptr);
		EXPECT_EQ(image->format(), c.texture);
		EXPECT_EQ(std::string(image->getShader()->name().c_str()), c.shader);
		// Compares pointers, not names: images of equal alpha use the one shader the context hands
		// out.
		EXPECT_EQ(image->getShader(), context->spriteShader(c.texture.hasAlpha()));
	}
}

TEST_F(EGL_ImageTest, TooLargeImageIsRefusedWithAGraphicsException)
{
	// The fixture has already built its context, so what counts is the limit in force when an
	// image is created.
	gl.maxTextureSize = 1024;
	const int textures = gl.liveTextures();
	// 1000 wide rounds up to 1024 and fits; 1025 rounds up to 2048 and does not.
	EXPECT_NO_THROW(lang::Ptr<gr::Image>(context->createImage(1000, 8, 0, SurfaceFormat::R5G6B5, nullptr)));
	EXPECT_THROW(context->createImage(1025, 8, 0, SurfaceFormat::R5G6B5, nullptr), gr::GraphicsException);
	// The first image was a temporary and died with its statement, and the second threw. Neither
	// may leave a texture in GL or in the context's list.
	EXPECT_EQ(gl.liveTextures(), textures);
	EXPECT_TRUE(context->textures().empty());
}

TEST_F(EGL_ImageTest, PaletteEntriesConvertAndStayInsideTheTable)
{
	lang::Ptr<gr::Palette> palette = context->createPalette(8);
	EXPECT_EQ(palette->entries(), 8);
	uint32_t out[8];
	palette->getEntries(0, out, SurfaceFormat::A8R8G8B8, 8);
	for (uint32_t c : out)
		EXPECT_EQ(c, 0u);
	// Stored at entries 2 to 4. The last colour has zero alpha and must still keep its colour
	// bits.
	const uint32_t colours[3] = {0xFF102030, 0x80405060, 0x00708090};
	palette->setEntries(2, colours, SurfaceFormat::A8R8G8B8, 3);
	palette->getEntries(2, out, SurfaceFormat::A8R8G8B8, 3);
	EXPECT_EQ(std::vector<uint32_t>(out, out + 3), std::vector<uint32_t>(colours, colours + 3));
	// Entry 1 lies just before the written range and must still be zero.
	palette->getEntries(1, out, SurfaceFormat::A8R8G8B8, 1);
	EXPECT_EQ(out[0], 0u);
	// Converted on the way in: R5G6B5 red becomes opaque red.
	const uint16_t red = 0xF800;
	palette->setEntries(0, &red, SurfaceFormat::R5G6B5, 1);
	palette->getEntries(0, out, SurfaceFormat::A8R8G8B8, 1);
	const uint32_t opaqueRed = out[0];
	// The mask leaves out red and checks alpha, green and blue exactly. Red is only bounded below,
	// since widening five bits to eight may give 0xF8 or 0xFF.
	EXPECT_EQ(opaqueRed & 0xFF00FFFFu, 0xFF000000u);
	EXPECT_GE((opaqueRed >> 16) & 0xFF, 0xF8u);
	// Ranges past the end are cut at the last entry; ranges wholly outside do nothing.
	const uint32_t many[4] = {1, 2, 3, 4};
	// Entries 6 to 9 are asked for but the table ends at 7, so just 1 and 2 are stored. The read
	// that follows is cut the same way, and only its first two results are looked at.
	palette->setEntries(6, many, SurfaceFormat::A8R8G8B8, 4);
	palette->getEntries(6, out, SurfaceFormat::A8R8G8B8, 4);
	EXPECT_EQ(out[0], 1u);
	EXPECT_EQ(out[1], 2u);
	// A negative start drops the whole range, even the part that would reach entry 0: cutting it
	// instead would have stored 2 there in place of the red.
	palette->setEntries(-1, many, SurfaceFormat::A8R8G8B8, 2);
	palette->setEntries(8, many, SurfaceFormat::A8R8G8B8, 1);
	palette->getEntries(0, out, SurfaceFormat::A8R8G8B8, 1);
	EXPECT_EQ(out[0], opaqueRed);
}

TEST_F(EGL_ImageTest, AnImageThatOutlivesItsContextIsReleasedSafely)
{
	lang::Ptr<gr::Image> image = context->createImage(16, 16, 0, SurfaceFormat::R5G6B5, nullptr);
	const int textures = gl.liveTextures();
	// The image still holds its texture when the context goes. After both are released exactly one
	// texture fewer is alive, so it was neither leaked nor deleted twice.
	context = nullptr;
	image = nullptr;
	EXPECT_EQ(gl.liveTextures(), textures - 1);
}
