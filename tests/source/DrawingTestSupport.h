#ifndef TESTS_SOURCE_DRAWINGTESTSUPPORT_H
#define TESTS_SOURCE_DRAWINGTESTSUPPORT_H

// The drawing tests' fixtures: one sheet image of small coloured shapes with its sprite sheet,
// composite set and bitmap font files (written by the test with our packers), a texture image for
// masked objects, and a context that draws nothing but records every quad with the 2D render
// state it was drawn under, and every filled rectangle, line and textured rectangle.
#include <gr/Context.h>
#include <gr/Image.h>
#include <gr/RenderState2D.h>
#include <mopt/gr/PngFixture.h>
#include <support/CompoSpriteSetPacker.h>
#include <support/ResourcePacker.h>
#include <support/StubContext.h>
#include <stdint.h>
#include <string>
#include <vector>

namespace drawtest
{

struct Rgba
{
	unsigned char r, g, b, a;
};

/** One sprite of the fixture sheet: its rectangle, pivot and the colour it is painted in. */
struct SpriteSpec
{
	const char* name;
	int x, y, w, h, px, py;
	Rgba colour;
};

/** The sheet "shapes" (shapes.png, 128 x 64). */
inline const std::vector<SpriteSpec>& sprites()
{
	static const std::vector<SpriteSpec> s = {
		{"box", 0, 0, 16, 16, 8, 8, {220, 40, 40, 255}}, // a yellow top-left quarter
		{"ball", 16, 0, 16, 16, 8, 8, {40, 200, 60, 255}}, // a disk
		{"wedge", 32, 0, 16, 16, 8, 8, {50, 80, 230, 255}}, // the upper-right triangle
		{"TRAIL_WHITE_1", 48, 0, 6, 6, 3, 3, {255, 255, 255, 255}},
		{"TRAIL_WHITE_2", 54, 0, 4, 4, 2, 2, {200, 200, 200, 255}},
		{"TRAIL_WHITE_3", 58, 0, 2, 2, 1, 1, {150, 150, 150, 255}},
		{"FLYER_SPECIAL", 64, 0, 8, 8, 4, 4, {255, 140, 0, 255}},
		{"spark1", 72, 0, 4, 4, 2, 2, {255, 240, 60, 255}},
		{"spark2", 76, 0, 4, 4, 2, 2, {240, 60, 240, 255}},
		{"spark3", 80, 0, 4, 4, 2, 2, {60, 240, 240, 255}},
		{"tile", 0, 16, 32, 16, 0, 16, {0, 0, 0, 255}}, // four stripes, see tileStripe
		{"hill", 32, 16, 16, 16, 8, 16, {90, 90, 90, 255}},
	};
	return s;
}

inline const SpriteSpec* spriteNamed(const std::string& name)
{
	for (const SpriteSpec& s : sprites())
		if (name == s.name)
			return &s;
	return nullptr;
}

/** The four 8-pixel stripes of "tile", left to right. */
inline Rgba tileStripe(int i)
{
	static const Rgba stripes[4] = {{30, 60, 200, 255}, {60, 160, 60, 255}, {200, 120, 40, 255}, {150, 40, 150, 255}};
	return stripes[i & 3];
}

/** Glyphs of the font "font": letters 5 x 7, a space 3 wide, a hyphen; tracking 1. */
inline const std::string& glyphCharacters()
{
	static const std::string chars = "ABCDEabcde- ";
	return chars;
}

/** The colour of the fixture sheet at a pixel (transparent where nothing is painted). */
inline Rgba sheetPixel(int x, int y)
{
	for (const SpriteSpec& s : sprites())
	{
		if (x < s.x || x >= s.x + s.w || y < s.y || y >= s.y + s.h)
			continue;
		const int u = x - s.x, v = y - s.y;
		const std::string name = s.name;
		if (name == "box" && u < 8 && v < 8)
			return {250, 220, 40, 255};
		if (name == "ball" && (2 * u - 15) * (2 * u - 15) + (2 * v - 15) * (2 * v - 15) > 15 * 15)
			return {0, 0, 0, 0};
		if (name == "wedge" && u < v)
			return {0, 0, 0, 0};
		if (name == "tile")
			return tileStripe(u / 8);
		return s.colour;
	}
	// Glyphs in the row from y 32: 6 pixels apart, 7 high.
	const int glyph = x / 6;
	if (y >= 32 && y < 39 && glyph < int(glyphCharacters().size()))
	{
		const char c = glyphCharacters()[size_t(glyph)];
		if (c == ' ' || x % 6 == 5)
			return {0, 0, 0, 0};
		if (c == '-')
			return y == 35 ? Rgba{255, 255, 255, 255} : Rgba{0, 0, 0, 0};
		return {255, 255, 255, 255};
	}
	return {0, 0, 0, 0};
}

/** Paths of the files written by writeFiles. */
struct Files
{
	std::string sheet, texture, compo, font;
};

/**
 * Writes shapes.png with its sheet "shapes.sheet", the composite set "compos.compo" ("pair": box
 * and ball side by side; "totem": wedge above box), the font "font.font" and the 64 x 64 texture
 * image "stripes.png" with its one-sprite sheet "stripes.sheet".
 */
inline Files writeFiles(const std::string& folder)
{
	std::vector<unsigned char> pixels(128 * 64 * 4);
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 128; ++x)
		{
			const Rgba c = sheetPixel(x, y);
			unsigned char* p = &pixels[size_t(y * 128 + x) * 4];
			p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
		}
	fixture::writePng(folder + "/shapes.png", 128, 64, 4, pixels);

	std::vector<fixture::SpriteRecord> records;
	for (const SpriteSpec& s : sprites())
		records.push_back({s.name, s.x, s.y, s.w, s.h, s.px, s.py});
	Files files;
	files.sheet = folder + "/shapes.sheet";
	fixture::ResourcePacker::writeFile(files.sheet,
		fixture::ResourcePacker()
			.chunk("SPRT", fixture::ResourcePacker::spriteSheetBody("shapes.png", records))
			.container());

	// Diagonal stripes, 8 pixels wide, dark and light teal.
	std::vector<unsigned char> stripes(64 * 64 * 4);
	for (int y = 0; y < 64; ++y)
		for (int x = 0; x < 64; ++x)
		{
			unsigned char* p = &stripes[size_t(y * 64 + x) * 4];
			const bool light = ((x + y) / 8) % 2 == 0;
			p[0] = light ? 120 : 10, p[1] = light ? 230 : 90, p[2] = light ? 220 : 90, p[3] = 255;
		}
	fixture::writePng(folder + "/stripes.png", 64, 64, 4, stripes);
	files.texture = folder + "/stripes.sheet";
	fixture::ResourcePacker::writeFile(files.texture,
		fixture::ResourcePacker()
			.chunk("SPRT", fixture::ResourcePacker::spriteSheetBody("stripes.png", {{"stripes", 0, 0, 64, 64, 0, 0}}))
			.container());

	files.compo = folder + "/compos.compo";
	fixture::ResourcePacker::writeFile(files.compo,
		fixture::CompoSpriteSetPacker::file({
			{"pair", {{"box", -8, 0}, {"ball", 8, 0}}},
			{"totem", {{"wedge", 0, -12}, {"box", 0, 4}}},
		}));

	std::vector<fixture::GlyphRecord> glyphs;
	for (size_t i = 0; i < glyphCharacters().size(); ++i)
	{
		const char c = glyphCharacters()[i];
		glyphs.push_back({unsigned(c), int(i) * 6, 32, c == ' ' ? 3 : 5, 7, 7});
	}
	files.font = folder + "/font.font";
	fixture::ResourcePacker::writeFile(files.font,
		fixture::ResourcePacker()
			.chunk("FONT", fixture::ResourcePacker::fontBody("shapes.png", 9, 1, glyphs))
			.container());
	return files;
}

/** One quad an image drew, with the render state at that moment. */
struct DrawnQuad
{
	std::string image;
	float x, y, width, height;
	int srcX, srcY; // the source rectangle's corner (-1 when drawn by texture coordinates)
	gr::RenderState2D state;
};

/** A shape the context drew: "fill", "line" or "texture", its colour and integers, and the state. */
struct DrawnShape
{
	std::string kind;
	unsigned colour;
	int a, b, c, d, e;
	gr::RenderState2D state;
};

/** An image without a texture that records its quads into a shared list. */
class RecordingImage : public gr::Image
{
public:
	RecordingImage(std::vector<DrawnQuad>* quads, const std::string& name, int w, int h) :
		m_quads(quads), m_name(name), m_w(w), m_h(h)
	{
	}

	void draw(gr::Context* context, float x, float y, int srcX, int srcY, int, int, float width, float height) override
	{
		m_quads->push_back({m_name, x, y, width, height, srcX, srcY, *context->getRenderState2D()});
	}
	void draw(gr::Context* context, float x, float y, float width, float height, const math::float2*) override
	{
		m_quads->push_back({m_name, x, y, width, height, -1, -1, *context->getRenderState2D()});
	}
	void blt(int, int, const void*, int, int, int, int, const gr::SurfaceFormat&, const void*,
		const gr::SurfaceFormat&) override
	{
	}
	void clear() override {}
	int width() const override { return m_w; }
	int height() const override { return m_h; }
	gr::SurfaceFormat format() const override { return gr::SurfaceFormat(); }
	void getData(void** data, int* pitch) const override
	{
		*data = nullptr;
		*pitch = 0;
	}

private:
	std::vector<DrawnQuad>* m_quads;
	std::string m_name;
	int m_w, m_h;
};

/**
 * A context that draws nothing: images it creates (by file, named by the file's last component)
 * record their quads, and its 2D shapes are recorded too, each with the render state it met.
 */
class RecordingContext : public StubContext
{
public:
	std::vector<DrawnQuad> quads;
	std::vector<DrawnShape> shapes;

	RecordingContext(int w, int h) : StubContext(w, h, ORIENTATION_0) {}

	using StubContext::createImage;
	gr::Image* createImage(const lang::String& file) override
	{
		const std::string path = file.c_str();
		const std::string name = path.substr(path.find_last_of('/') + 1);
		return new RecordingImage(&quads, name, name == "stripes.png" ? 64 : 128, 64);
	}

	void fillRect2D(unsigned colour, int x, int y, int w, int h) override
	{
		shapes.push_back({"fill", colour, x, y, w, h, 0, *getRenderState2D()});
	}
	void drawLine2D(unsigned colour, int x0, int y0, int x1, int y1, int width) override
	{
		shapes.push_back({"line", colour, x0, y0, x1, y1, width, *getRenderState2D()});
	}
	void texturizeRect2D(gr::Image*, const math::float4&, int x, int y, int w, int h) override
	{
		shapes.push_back({"texture", 0, x, y, w, h, 0, *getRenderState2D()});
	}

	/** The fixture sprite a recorded quad shows ("" when it matches none). */
	static std::string spriteOf(const DrawnQuad& q)
	{
		for (const SpriteSpec& s : sprites())
			if (s.x == q.srcX && s.y == q.srcY)
				return s.name;
		return "";
	}
};

} // namespace drawtest

#endif
