// 2D drawing on a real OpenGL ES 1.1 (Mesa's software renderer, headless): each frame is read
// back and compared pixel by pixel with what the CPU expects from the logical geometry. Pixels
// that lie on an edge, where rasterisation or texture filtering may go either way, are skipped.
// A failing comparison writes expected, actual and difference side by side as a PPM image into
// MOPT_TEST_TMP (or the working folder).
#include <gr/ogles/EGL_Context.h>
#include <gr/Image.h>
#include <gr/Texture.h>
#include <support/HeadlessGL.h>
#include "LogicalCentre.h"
#include <gtest/gtest.h>
#include "PngFixture.h"
#include <functional>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string>

using gr::SurfaceFormat;

namespace
{

void noPresent() {}

const uint32_t BLACK = 0xFF000000u, RED = 0xFFFF0000u, GREEN = 0xFF00FF00u, BLUE = 0xFF0000FFu, WHITE = 0xFFFFFFFFu;
// An expectation that any colour satisfies.
const uint32_t ANY = 0u;

lang::Ptr<gr::EGL_Context> makeContext(int w, int h, int orientation)
{
	return gr::EGL_createContext(w, h, gr::Context::OrientationType(orientation), &noPresent);
}

using fixture::logicalCentre;

void writeDiff(
	const std::string& name, int w, int h, const std::vector<uint32_t>& expected, const std::vector<uint32_t>& actual)
{
	const char* dir = getenv("MOPT_TEST_TMP");
	const std::string path = std::string(dir != nullptr ? dir : ".") + "/" + name + ".diff.ppm";
	FILE* f = fopen(path.c_str(), "wb");
	if (f == nullptr)
		return;
	fprintf(f, "P6\n%d %d\n255\n", w * 3, h);
	for (int y = 0; y < h; ++y)
		for (int panel = 0; panel < 3; ++panel)
			for (int x = 0; x < w; ++x)
			{
				const uint32_t e = expected[size_t(y) * w + x], a = actual[size_t(y) * w + x];
				// Don't-care pixels show grey in the expected panel; the difference panel is white where they differ.
				const uint32_t c = panel == 0 ? (e == ANY ? 0x808080u : e)
					: panel == 1              ? a
											  : (e != ANY && e != a ? WHITE : BLACK);
				const unsigned char rgb[3] = {(unsigned char)(c >> 16), (unsigned char)(c >> 8), (unsigned char)c};
				fwrite(rgb, 1, 3, f);
			}
	fclose(f);
	ADD_FAILURE() << "difference image written to " << path;
}

// Compares the frame with the colour the CPU expects at each logical pixel centre.
void expectFrame(const std::string& name, const HeadlessGL& gl, int orientation, int lw, int lh,
	const std::function<uint32_t(float, float)>& expectedAt)
{
	const std::vector<uint32_t> frame = gl.readPixels();
	std::vector<uint32_t> expected(frame.size());
	int wrong = 0;
	for (int sy = 0; sy < gl.height(); ++sy)
		for (int sx = 0; sx < gl.width(); ++sx)
		{
			float lx, ly;
			logicalCentre(orientation, lw, lh, sx, sy, &lx, &ly);
			const size_t i = size_t(sy) * gl.width() + sx;
			expected[i] = expectedAt(lx, ly);
			if (expected[i] != ANY && expected[i] != frame[i])
			{
				if (wrong++ == 0)
					ADD_FAILURE() << name << ": pixel " << sx << "," << sy << " (logical " << lx << "," << ly << ") is "
								  << std::hex << frame[i] << ", expected " << expected[i];
			}
		}
	if (wrong > 0)
		writeDiff(name, gl.width(), gl.height(), expected, frame);
}

bool inside(float x, float y, float l, float t, float r, float b) { return x > l && x < r && y > t && y < b; }

// A 16 by 16 image in four quadrants: red, green / blue, white.
lang::Ptr<gr::Image> quadrants(gr::Context* c, int size)
{
	lang::Ptr<gr::Image> image = c->createImage(size, size, 0, SurfaceFormat::A8R8G8B8, nullptr);
	std::vector<uint32_t> pixels(size_t(size) * size);
	for (int y = 0; y < size; ++y)
		for (int x = 0; x < size; ++x)
			pixels[size_t(y) * size + x] = y < size / 2 ? (x < size / 2 ? RED : GREEN) : (x < size / 2 ? BLUE : WHITE);
	image->blt(0, 0, pixels.data(), size * 4, 0, size, size, SurfaceFormat::A8R8G8B8, nullptr, SurfaceFormat());
	return image;
}

// The quadrant colour at image position (u, v), or ANY within a texel of a colour border.
uint32_t quadrantAt(float u, float v, int size)
{
	const float h = size / 2.0f;
	if (fabsf(u - h) < 1 || fabsf(v - h) < 1 || fabsf(u) < 1 || fabsf(v) < 1 || fabsf(u - size) < 1 ||
		fabsf(v - size) < 1)
		return ANY;
	if (u < 0 || v < 0 || u > size || v > size)
		return BLACK;
	return v < h ? (u < h ? RED : GREEN) : (u < h ? BLUE : WHITE);
}

} // namespace

TEST(EGL_2DFramesTest, FillsAndLinesStayInsideTheClipRectangleInEveryOrientation)
{
	const int W = 48, H = 32;
	for (int orientation = 0; orientation < 4; ++orientation)
	{
		SCOPED_TRACE(orientation);
		HeadlessGL gl(W, H);
		lang::Ptr<gr::EGL_Context> c = makeContext(W, H, orientation);
		const int lw = c->width(), lh = c->height();
		c->clear(BLACK, true, true, false);
		// A fill that crosses the clip rectangle's left and top edges, one wholly inside it, and a
		// translucent one over the second.
		c->getRenderState2D()->clipRect = gr::Rect(4, 6, 20, 22);
		c->fillRect2D(RED, 1, 2, 10, 10);
		c->fillRect2D(GREEN, 12, 14, 6, 6);
		c->fillRect2D(0x800000FF, 15, 14, 6, 6);
		// Lines: a horizontal one from outside the clip rectangle into it, a vertical one inside.
		c->drawLine2D(WHITE, 0, 17, 10, 17, 1);
		c->drawLine2D(WHITE, 6, 10, 6, 14, 1);
		c->present();
		// Blue at alpha 128 blended over green and over black; the alpha channel blends too.
		const uint32_t overGreen = 0xBF007F80u, overBlack = 0xBF000080u;
		expectFrame(
			"fills_o" + std::to_string(orientation), gl, orientation, lw, lh, [&](float x, float y) -> uint32_t {
				if (!inside(x, y, 4, 6, 20, 22))
					return BLACK;
				// The lines lie on pixel borders: which of the two rows (columns) they light is GL's
				// choice, counted below instead.
				if ((fabsf(y - 17) < 1.5f && x < 11) || (fabsf(x - 6) < 1.5f && y > 9 && y < 15))
					return ANY;
				if (inside(x, y, 15, 14, 21, 20))
					return x < 18 ? overGreen : overBlack;
				if (inside(x, y, 12, 14, 18, 20))
					return GREEN;
				if (inside(x, y, 1, 2, 11, 12))
					return RED;
				return BLACK;
			});
		// Each line lights exactly one pixel across its width at every step along it (the last
		// point of a line is not drawn).
		const std::vector<uint32_t> frame = gl.readPixels();
		for (int along = 5; along < 8; ++along)
		{
			int horizontal = 0, vertical = 0;
			for (int sy = 0; sy < H; ++sy)
				for (int sx = 0; sx < W; ++sx)
				{
					float x, y;
					logicalCentre(orientation, lw, lh, sx, sy, &x, &y);
					const bool lit = frame[size_t(sy) * W + sx] == WHITE;
					horizontal += lit && int(x) == along && fabsf(y - 17) < 1.5f;
					vertical += lit && int(y) == along + 6 && fabsf(x - 6) < 1.5f;
				}
			EXPECT_EQ(horizontal, 1) << "column " << along;
			EXPECT_EQ(vertical, 1) << "row " << along + 6;
		}
	}
}

TEST(EGL_2DFramesTest, RotatedAndPivotedImages)
{
	const int W = 64, H = 48;
	const float angles[] = {0, 1.5707963f, 0.5235988f, -2.0f};
	for (int orientation = 0; orientation < 4; orientation += 1)
		for (float angle : angles)
		{
			SCOPED_TRACE(testing::Message() << "orientation " << orientation << " angle " << angle);
			HeadlessGL gl(W, H);
			lang::Ptr<gr::EGL_Context> c = makeContext(W, H, orientation);
			lang::Ptr<gr::Image> image = quadrants(c, 16);
			c->clear(BLACK, true, true, false);
			gr::RenderState2D& s = *c->getRenderState2D();
			s.setAngle(angle);
			s.setTranslation(3, 2);
			s.setPivot(4, 12);
			// Drawn at twice its size, from (10, 8).
			image->draw(c, 10, 8, 0, 0, 16, 16, 32, 32);
			c->present();
			const float ox = 10 + 3 + 4, oy = 8 + 2 + 12;
			expectFrame("image_o" + std::to_string(orientation) + "_a" + std::to_string(int(angle * 100)), gl,
				orientation, c->width(), c->height(), [&](float x, float y) -> uint32_t {
					if (angle == 0)
						return quadrantAt((x - 13) / 2, (y - 10) / 2, 16);
					// Undo the turn about the pivot: the image position, at half the drawn size.
					const float a = std::cos(angle), b = std::sin(angle);
					const float dx = x - ox, dy = y - oy;
					const float u = a * dx + b * dy + 4, v = -b * dx + a * dy + 12;
					return quadrantAt(u / 2, v / 2, 16);
				});
		}
}

TEST(EGL_2DFramesTest, TexturizedRectangleRepeatsTheImageAcrossTheSurface)
{
	const int W = 48, H = 40;
	HeadlessGL gl(W, H);
	lang::Ptr<gr::EGL_Context> c = makeContext(W, H, 0);
	lang::Ptr<gr::Image> image = quadrants(c, 8);
	c->clear(BLACK, true, true, false);
	c->getRenderState2D()->clipRect = gr::Rect(0, 0, 40, 36);
	// One repeat every 8 logical pixels, shifted by (2, 1); the rectangle runs past the clip.
	c->texturizeRect2D(image, math::float4(8, 8, 2, 1), 3, 5, 40, 28);
	c->present();
	expectFrame("texturize", gl, 0, W, H, [&](float x, float y) -> uint32_t {
		if (!inside(x, y, 3, 5, 40, 33))
			return fabsf(x - 3) < 1 || fabsf(y - 5) < 1 || fabsf(y - 33) < 1 || fabsf(x - 40) < 1 ? ANY : BLACK;
		return quadrantAt(fmodf(x + 2, 8), fmodf(y + 1, 8), 8);
	});
}

TEST(EGL_2DFramesTest, PngImageDrawnOneToOne)
{
	const int W = 40, H = 24, IW = 20, IH = 12;
	const std::vector<unsigned char> rgb = fixture::noise(size_t(IW) * IH * 3, 9);
	const std::string path = fixture::scratchPath("frames_one_to_one.png");
	fixture::writePng(path, IW, IH, 3, rgb);
	HeadlessGL gl(W, H);
	lang::Ptr<gr::EGL_Context> c = makeContext(W, H, 0);
	lang::Ptr<gr::Image> image = c->createImage(lang::String(path.c_str()));
	c->clear(BLACK, true, true, false);
	image->draw(c, 5, 3, 0, 0, IW, IH, float(IW), float(IH));
	c->present();
	// Each pixel shows exactly its texel: texel centres fall on pixel centres.
	expectFrame("png_one_to_one", gl, 0, W, H, [&](float x, float y) -> uint32_t {
		if (!inside(x, y, 5, 3, 5 + IW, 3 + IH))
			return BLACK;
		const unsigned char* p = &rgb[(size_t(y - 3) * IW + size_t(x - 5)) * 3];
		return 0xFF000000u | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
	});
}
