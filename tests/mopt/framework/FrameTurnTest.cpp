#include <framework/linux/FrameTurn.h>
#include <framework/linux/ViewMapping.h>
#include <gtest/gtest.h>
#include <vector>

using framework::desktop::logicalSize;
using framework::desktop::logicalToBacking;
using framework::desktop::turnFrame;

// Frames larger than the turn's tiles (and not a multiple of them) come out as the window shows
// them: the backbuffer pixel under each logical pixel, read from rows GL stores bottom first.
TEST(FrameTurn, EveryOrientationShowsTheBackbufferPixelUnderEachLogicalPixel)
{
	const int w = 37;
	const int h = 70;
	// Backbuffer pixel (px, py), top row 0, holds its own position; GL rows run bottom first.
	std::vector<uint32_t> bgra(size_t(w) * h);
	std::vector<uint16_t> rgb565(size_t(w) * h);
	for (int py = 0; py < h; ++py)
		for (int px = 0; px < w; ++px)
		{
			bgra[size_t(h - 1 - py) * w + px] = uint32_t(py) << 8 | uint32_t(px);
			rgb565[size_t(h - 1 - py) * w + px] = uint16_t((py & 31) << 11 | (px & 31));
		}
	for (int orientation = 0; orientation < 4; ++orientation)
	{
		int lw = 0;
		int lh = 0;
		logicalSize(w, h, orientation, lw, lh);
		const int pitch = lw + 3; // rows of a larger window: the rest of each row stays untouched
		std::vector<uint32_t> out(size_t(pitch) * lh, 0xDEADBEEFu);
		std::vector<uint32_t> out565(size_t(pitch) * lh, 0xDEADBEEFu);
		turnFrame(bgra.data(), w, h, orientation, out.data(), pitch);
		turnFrame(rgb565.data(), w, h, orientation, out565.data(), pitch);
		for (int y = 0; y < lh; ++y)
		{
			for (int x = 0; x < lw; ++x)
			{
				int px = 0;
				int py = 0;
				logicalToBacking(w, h, orientation, x, y, px, py);
				ASSERT_EQ(out[size_t(y) * pitch + x], uint32_t(py) << 8 | uint32_t(px))
					<< orientation << ": " << x << "," << y;
				const uint32_t r = uint32_t(py & 31), b = uint32_t(px & 31);
				ASSERT_EQ(
					out565[size_t(y) * pitch + x], 0xFF000000u | ((r << 3) | (r >> 2)) << 16 | ((b << 3) | (b >> 2)))
					<< orientation << ": " << x << "," << y;
			}
			EXPECT_EQ(out[size_t(y) * pitch + lw], 0xDEADBEEFu);
		}
	}
}

// 565 channels widen as GL widens them when it reads such a framebuffer as bytes: the high bits
// repeat into the low ones, so the window shows the same colours as a screenshot.
TEST(FrameTurn, Rgb565WidensByRepeatingTheHighBits)
{
	const struct
	{
		uint16_t pixel;
		uint32_t argb;
	} cases[] = {
		{0x0000, 0xFF000000},
		{0xFFFF, 0xFFFFFFFF},
		{0xF800, 0xFFFF0000},
		{0x07E0, 0xFF00FF00},
		{0x001F, 0xFF0000FF},
		{0x0821, 0xFF080408},
		{0x1863, 0xFF180C18},
		{0x8410, 0xFF848284},
	};
	for (const auto& c : cases)
	{
		uint32_t out = 0;
		turnFrame(&c.pixel, 1, 1, 0, &out, 1);
		EXPECT_EQ(out, c.argb) << std::hex << c.pixel;
	}
}

// Every pixel value and every frame shape (whole blocks of eight, edges, frames narrower than a
// block) turns as each pixel alone would: the widening of all three channels at its turned place.
TEST(FrameTurn, Rgb565FramesOfEveryShapeMatchThePixelByPixelTurn)
{
	const struct
	{
		int w, h;
	} shapes[] = {{1, 1}, {3, 5}, {8, 8}, {16, 24}, {17, 9}, {40, 64}, {23, 31}};
	uint32_t seed = 12345;
	for (const auto& shape : shapes)
	{
		const int w = shape.w;
		const int h = shape.h;
		std::vector<uint16_t> frame(size_t(w) * h);
		for (uint16_t& p : frame)
		{
			seed = seed * 1103515245u + 12345u;
			p = uint16_t(seed >> 16);
		}
		for (int orientation = 0; orientation < 4; ++orientation)
		{
			int lw = 0;
			int lh = 0;
			logicalSize(w, h, orientation, lw, lh);
			std::vector<uint32_t> out(size_t(lw) * lh);
			turnFrame(frame.data(), w, h, orientation, out.data(), lw);
			for (int y = 0; y < lh; ++y)
				for (int x = 0; x < lw; ++x)
				{
					int px = 0;
					int py = 0;
					logicalToBacking(w, h, orientation, x, y, px, py);
					uint32_t expected = 0;
					turnFrame(&frame[size_t(h - 1 - py) * w + px], 1, 1, 0, &expected, 1);
					ASSERT_EQ(out[size_t(y) * lw + x], expected)
						<< w << "x" << h << " orientation " << orientation << ": " << x << "," << y;
				}
		}
	}
}
