// Sprite sheets and a bitmap font read from files the tests write (resource files by our packer,
// a PNG by libpng), loaded through the OpenGL ES context and drawn into a real headless GL whose
// frame is read back. Only pixels well inside each quad are checked.
#include "ResourceTestFiles.h"
#include <game/BitmapFont.h>
#include <game/SpriteSheet.h>
#include <gr/ogles/EGL_Context.h>
#include <mopt/gr/PngFixture.h>
#include <support/HeadlessGL.h>
#include <gtest/gtest.h>

namespace
{

using fixture::ResourcePacker;

void noPresent() {}

const uint32_t BLACK = 0xFF000000u, RED = 0xFFFF0000u, BLUE = 0xFF0000FFu;

/** A 32 x 16 picture: the left square red, the right one blue. */
void writeTwoSquares(const std::string& path)
{
	std::vector<unsigned char> rgb(32 * 16 * 3, 0);
	for (int y = 0; y < 16; ++y)
		for (int x = 0; x < 32; ++x)
			rgb[size_t(y * 32 + x) * 3 + (x < 16 ? 0 : 2)] = 0xFF;
	fixture::writePng(path, 32, 16, 3, rgb);
}

TEST(SpriteRenderingTest, SheetAndFontDrawTheirRectanglesOfTheImage)
{
	const std::string folder = fixture::resourceTestFolder();
	writeTwoSquares(folder + "/squares.png");
	const std::string sheetPath = fixture::writeResourceFile("squares.sheet",
		ResourcePacker()
			.chunk("SPRT",
				ResourcePacker::spriteSheetBody(
					"squares.png", {{"red", 0, 0, 16, 16, 8, 8}, {"blue", 16, 0, 16, 16, 0, 0}}))
			.container());
	const std::string fontPath = fixture::writeResourceFile("squares.font",
		ResourcePacker()
			.chunk("FONT",
				ResourcePacker::fontBody("squares.png", 20, 2, {{'R', 0, 0, 16, 16, 16}, {'B', 16, 0, 16, 16, 16}}))
			.container());

	HeadlessGL gl(64, 64);
	lang::Ptr<gr::EGL_Context> context = gr::EGL_createContext(64, 64, gr::Context::ORIENTATION_0, &noPresent);
	lang::Ptr<game::SpriteSheet> sheet = new game::SpriteSheet(context, sheetPath.c_str());
	lang::Ptr<game::BitmapFont> font = new game::BitmapFont(context, fontPath.c_str());
	context->clear(BLACK, true, true, false);
	sheet->getSprite("red")->draw(context, 20, 20, game::Anchor(4, 3)); // covers 12..28 both ways
	sheet->getSprite("blue")->draw(context, 40, 4, game::Anchor()); // covers x 40..56, y 4..20
	font->drawString(context, "BR", 0, 40, game::Anchor(0, 0)); // B at x 0..16, R at 18..34, y 40..56
	context->present();

	struct Probe
	{
		int x, y;
		uint32_t colour;
	};
	const Probe probes[] = {
		{14, 14, RED},
		{26, 26, RED},
		{20, 20, RED},
		{10, 20, BLACK},
		{20, 30, BLACK},
		{42, 6, BLUE},
		{54, 18, BLUE},
		{38, 10, BLACK},
		{2, 42, BLUE},
		{14, 54, BLUE},
		{17, 48, BLACK},
		{20, 42, RED},
		{32, 54, RED},
		{36, 48, BLACK},
	};
	for (const Probe& p : probes)
		EXPECT_EQ(p.colour, gl.pixel(p.x, p.y)) << p.x << "," << p.y;
}

} // namespace
