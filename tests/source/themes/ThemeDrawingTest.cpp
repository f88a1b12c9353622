// A theme drawn into the headless GL at several camera positions and zooms and checked against
// pixels computed here from the tile's stripes: parallax, tiling, the sky and ground colours and a
// theme sprite; then the theme functions over a recording context: the scroll and drift as the
// game runs, drawLayer's index, and the sky colour that the next frame clears to.
#include "DrawingTestSupport.h"
#include "GameTestSupport.h"
#include <game/Resources.h>
#include <gr/ogles/EGL_Context.h>
#include <support/DebugLogCapture.h>
#include <support/HeadlessGL.h>
#include <cmath>
#include <memory>

namespace
{

void noPresent() {}

const int WIDTH = 160, HEIGHT = 240;

uint32_t rgb(const drawtest::Rgba& c) { return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

/**
 * A game object with the theme "hills": sky (40, 90, 160), ground (70, 50, 20), a background
 * layer of the striped tile at parallax 0.5 and scale 2 (speed 2) carrying the theme sprite
 * "rock", and a foreground layer of the same tile at parallax 1 and scale 1 (speed 3), in front of
 * the lower half of the background layer.
 */
template <class Base>
class ThemeFixture : public Base
{
protected:
	lang::Ptr<game::Resources> resources;

	void makeGame(gr::Context* context)
	{
		const drawtest::Files files = drawtest::writeFiles(this->scratch.path());
		resources = new game::Resources(context);
		resources->createSpriteSheet(files.sheet.c_str(), false);
		this->game = new GameLua(this->app.get(), this->app->state, resources, &this->lua, context);
		this->game->setTable("blockTable", this->game->blockTable());
		this->run("blockTable.themes = { hills = {"
				  " skyColor = { r = 40, g = 90, b = 160 }, groundColor = { r = 70, g = 50, b = 20 },"
				  " bgLayers = { { 'far', 'tile', 0.5, 2, 2 } }, fgLayers = { { 'near', 'tile', 1, 1, 3 } } } }"
				  "setTheme('hills')"
				  "createThemeSprite('rock', 'hill', 30, -20, 1, 1, 0, 0, 0, false)");
	}

	void TearDown() override
	{
		this->game = nullptr;
		resources = nullptr;
		Base::TearDown();
	}

	std::string errorOf(const std::string& script)
	{
		try
		{
			this->run(script);
		}
		catch (const lang::Exception& e)
		{
			return e.getMessage().format().c_str();
		}
		return "";
	}
};

class ThemeFrameTest : public ThemeFixture<gametest::GameTest>
{
protected:
	std::unique_ptr<HeadlessGL> gl;
	lang::Ptr<gr::EGL_Context> egl;

	void SetUp() override
	{
		GameTest::SetUp();
		gl.reset(new HeadlessGL(WIDTH, HEIGHT));
		egl = gr::EGL_createContext(WIDTH, HEIGHT, gr::Context::ORIENTATION_0, &noPresent);
		makeGame(egl);
	}

	void TearDown() override
	{
		ThemeFixture::TearDown();
		egl = nullptr;
		gl.reset();
	}
};

/** The colour a tiled layer shows at a screen pixel, or 0 when the pixel is near an edge of it. */
struct TileLayer
{
	float parallax, scale;

	// Layer units (tile pixels) under the pixel's centre, or -1 near a stripe, tile or row edge.
	static float unitFrom(float position, float margin, float period)
	{
		const float u = std::fmod(std::fmod(position, period) + period, period);
		const float inStripe = std::fmod(u, 8.f);
		return inStripe < margin || inStripe > 8.f - margin ? -1.f : u;
	}

	/** Whether the pixel row lies on the layer's tiles (world y from -16 x scale to 0), clear of its edges. */
	int rowOf(int y, float top, float worldScale) const
	{
		const float v = ((float(y) + 0.5f) / worldScale + top) / scale + 16.f;
		if (v < 1.f || v > 15.f)
			return v < -1.f || v > 17.f ? -2 : -1; // -2 off the layer, -1 on its edge
		return int(v);
	}

	uint32_t colourAt(int x, float left, float worldScale) const
	{
		// The tiles move by parallax x world scale screen pixels per world pixel of the camera.
		const float unit = (float(x) + 0.5f) / (scale * worldScale) + left * parallax / scale;
		const float u = unitFrom(unit, 1.5f / (scale * worldScale), 32.f);
		return u < 0 ? 0 : rgb(drawtest::tileStripe(int(u) / 8));
	}
};

} // namespace

TEST_F(ThemeFrameTest, TheLayersShowTheirStripesByParallaxAndZoomOverTheSkyAndGround)
{
	const TileLayer far{0.5f, 2.f}, nearLayer{1.f, 1.f};
	const uint32_t sky = 0xFF285AA0u;
	// As drawRect makes it: each component of 0 to 255 divided by 255 and scaled back, truncated.
	const auto channel = [](float c) { return uint32_t(int(c / 255.f * 255.f)); };
	const uint32_t ground = 0xFF000000u | channel(70) << 16 | channel(50) << 8 | channel(20);

	struct Camera
	{
		float left, top, worldScale;
	} const cameras[] = {{0, -200, 1}, {45, -170, 1.5f}, {-70, -190, 0.75f}};
	for (const Camera& c : cameras)
	{
		run("setTopLeft(" + std::to_string(c.left) + ", " + std::to_string(c.top) + ") setWorldScale(" +
			std::to_string(c.worldScale) + ")");
		// The frame clears to the colour that drawing the background chose.
		run("setBGColor(255, 0, 0) drawBackgroundNative()");
		EXPECT_EQ(0x285AA0, game->getBGColor());
		egl->clear(0xFF000000u | unsigned(game->getBGColor()), true, true, false);
		run("drawBackgroundNative() drawForegroundNative()");
		egl->present();

		const int groundRow = int(-c.top * c.worldScale);
		int checked = 0;
		for (int y = 0; y < HEIGHT; y += 3)
		{
			for (int x = 0; x < WIDTH; x += 3)
			{
				uint32_t expected = 0;
				const int nearRow = nearLayer.rowOf(y, c.top, c.worldScale);
				const int farRow = far.rowOf(y, c.top, c.worldScale);
				if (nearRow >= 0)
					expected = nearLayer.colourAt(x, c.left, c.worldScale);
				else if (nearRow == -1 || y == groundRow || y == groundRow - 1)
					expected = 0; // on an edge: not checked
				else if (y > groundRow)
					expected = ground;
				else if (farRow >= 0)
					expected = far.colourAt(x, c.left, c.worldScale);
				else if (farRow == -2)
					expected = sky;
				// The theme sprite "rock" (16 x 16, pivot at its bottom centre) at world (30, -20) on
				// the far layer: at ((30 - 0.5 x left) x scale, (-20 - top) x scale) on screen.
				const float rockX = (30 - 0.5f * c.left) * c.worldScale, rockY = (-20 - c.top) * c.worldScale;
				const float dx = (float(x) + 0.5f - rockX) / c.worldScale,
							dy = (float(y) + 0.5f - rockY) / c.worldScale;
				if (nearRow < 0 && y <= groundRow - 2 && dx > -8 && dx < 8 && dy > -16 && dy < 0)
					expected = dx > -7 && dx < 7 && dy > -15 && dy < -1 ? 0xFF5A5A5Au : 0;
				if (expected == 0)
					continue;
				++checked;
				EXPECT_EQ(expected, gl->pixel(x, y)) << std::hex << "at " << std::dec << x << "," << y << " camera "
													 << c.left << "," << c.top << " x" << c.worldScale;
			}
		}
		EXPECT_GT(checked, 2000);
	}
}

namespace
{

class ThemeFunctionsTest : public ThemeFixture<gametest::GameTest>
{
protected:
	drawtest::RecordingContext rc{160, 240};

	void SetUp() override
	{
		GameTest::SetUp();
		makeGame(&rc);
	}
};

} // namespace

TEST_F(ThemeFunctionsTest, ScrollAndDriftAdvanceOncePerCallWhileTheGameRuns)
{
	run("setPhysicsSimulationScale(2)");
	// Paused (physics off), or being edited: nothing moves.
	run("drawBackgroundNative() drawForegroundNative() setPhysicsEnabled(true) setEditing(true) "
		"drawBackgroundNative()");
	EXPECT_FLOAT_EQ(0.f, game->backgroundLayers()[0].scroll);
	EXPECT_FLOAT_EQ(30.f, game->backgroundLayers()[0].sprites[0].x);
	// Running: every call adds the speed (the same frame drawn twice moves twice) and drifts the
	// background's sprites by speed x parallax world pixels; the foreground's sprites stay.
	run("setEditing(false) drawBackgroundNative() drawBackgroundNative() drawForegroundNative()"
		"createThemeSprite('bush', 'hill', 10, 0, 1, 1, 0, 1, 0, false) drawForegroundNative()");
	EXPECT_FLOAT_EQ(4.f, game->backgroundLayers()[0].scroll);
	EXPECT_FLOAT_EQ(30.f - 2 * (2.f / 2.f) * 0.5f, game->backgroundLayers()[0].sprites[0].x);
	EXPECT_FLOAT_EQ(6.f, game->foregroundLayers()[0].scroll);
	EXPECT_FLOAT_EQ(10.f, game->foregroundLayers()[0].sprites[0].x);
	// drawLayer moves nothing.
	run("drawLayer(0) drawLayer(1)");
	EXPECT_FLOAT_EQ(4.f, game->backgroundLayers()[0].scroll);
}

TEST_F(ThemeFunctionsTest, ALayerWithoutTilesDrawsItsSpritesByItsOwnParallaxAndDriftsThem)
{
	// The tile sprite is missing: no tiles, but the sprite moves with half the camera, and the
	// running game drifts it by the layer's speed.
	run("blockTable.themes.bare = { skyColor = {}, groundColor = {}, bgLayers = { { 'far', 'missing', 0.5, 2, 2 } },"
		" fgLayers = {} } setTheme('bare')"
		"createThemeSprite('rock', 'hill', 30, -20, 1, 1, 0, 0, 0, false)"
		"setTopLeft(40, 0) drawBackgroundNative()");
	ASSERT_EQ(1u, rc.quads.size());
	const drawtest::DrawnQuad& q = rc.quads[0];
	EXPECT_EQ("hill", drawtest::RecordingContext::spriteOf(q));
	// The sprite's pivot lands at 30 - 0.5 x 40 on screen.
	EXPECT_FLOAT_EQ(30.f - 0.5f * 40.f, (q.x + 8.f + q.state.transform[4]) * q.state.scale[0]);
	run("setPhysicsEnabled(true) drawBackgroundNative()");
	EXPECT_FLOAT_EQ(30.f - 2.f * 0.5f, game->backgroundLayers()[0].sprites[0].x);
}

TEST_F(ThemeFunctionsTest, DrawLayerTakesAnIndexOnceAroundTheLayersAndIgnoresOthers)
{
	struct Case
	{
		const char* index;
		float scale; // the drawn layer's tile scale, -1 for an index that is ignored
	} const cases[] = {
		{"0", 2},
		{"0.9", 2},
		{"1", 1},
		{"2", 2},
		{"3", 1},
		{"3.99", 1},
		{"-0.5", 2},
		{"4", -1},
		{"-1", -1},
		{"0/0", -1},
		{"1/0", -1},
		{"1e30", -1},
	};
	for (const Case& c : cases)
	{
		rc.quads.clear();
		fixture::DebugLogCapture log;
		EXPECT_EQ("", errorOf(std::string("drawLayer(") + c.index + ")")) << c.index;
		const std::string logged = log.text();
		if (c.scale < 0)
		{
			EXPECT_NE(std::string::npos, logged.find("drawLayer: there is no theme layer")) << c.index << ": " << logged;
			EXPECT_TRUE(rc.quads.empty()) << c.index;
			continue;
		}
		EXPECT_EQ("", logged) << c.index;
		ASSERT_FALSE(rc.quads.empty()) << c.index;
		EXPECT_FLOAT_EQ(c.scale, rc.quads[0].state.scale[0]) << c.index;
		// Whole layer units: no fraction of a unit in the shift.
		EXPECT_FLOAT_EQ(0.f, rc.quads[0].state.transform[4]) << c.index;
	}
	// After drawing a layer the next frame clears to the sky, whatever the scripts set before.
	run("setBGColor(1, 2, 3) drawLayer(1)");
	EXPECT_EQ(0x285AA0, game->getBGColor());
}

TEST_F(ThemeFunctionsTest, TheGroundFillsFromTheFirstForegroundLayersBottomOrTheGroundLine)
{
	run("setTopLeft(0, -100) setWorldScale(0.5) drawForegroundNative()");
	ASSERT_FALSE(rc.shapes.empty());
	// The tile's bottom edge is its pivot row, so the ground starts at the ground line: 100 x 0.5.
	EXPECT_EQ("fill", rc.shapes[0].kind);
	EXPECT_EQ(std::vector<int>({0, 50, 160, 241 - 50}),
		std::vector<int>({rc.shapes[0].a, rc.shapes[0].b, rc.shapes[0].c, rc.shapes[0].d}));
	EXPECT_FLOAT_EQ(0.f, rc.shapes[0].state.transform[4]);

	// Without foreground layers only the ground is drawn, from trunc(-top x world scale).
	run("blockTable.themes.flat = { skyColor = {}, groundColor = {}, bgLayers = {}, fgLayers = {} }"
		"setTheme('flat') setTopLeft(0, -33)");
	rc.shapes.clear();
	rc.quads.clear();
	run("drawForegroundNative()");
	ASSERT_EQ(1u, rc.shapes.size());
	EXPECT_EQ(16, rc.shapes[0].b);
	EXPECT_TRUE(rc.quads.empty());
}
