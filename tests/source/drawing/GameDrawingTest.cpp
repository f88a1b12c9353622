// The game's drawing against a context that records every quad and shape with the render state
// it met: where objects, composite parts, trails, particles and theme layers land, in which order,
// what the 2D shape functions pass on, and the data that must draw nothing rather than divide by
// zero or loop without end.
#include "DrawingTestSupport.h"
#include "GameTestSupport.h"
#include <gr/RenderState2D.h>
#include <drawing/ObjectDrawing.h>
#include <themes/ThemeDrawing.h>
#include <game/Resources.h>
#include <support/DebugLogCapture.h>
#include <algorithm>
#include <cmath>
#include <limits>

namespace
{

using drawtest::DrawnQuad;
using drawtest::RecordingContext;

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

/** A game object drawing into a recording context with the fixture's sheets, composites and font. */
class DrawingTest : public gametest::GameTest
{
protected:
	RecordingContext rc{160, 240};
	lang::Ptr<game::Resources> resources;
	drawtest::Files files;

	void SetUp() override
	{
		GameTest::SetUp();
		files = drawtest::writeFiles(scratch.path());
		resources = new game::Resources(&rc);
		resources->createSpriteSheet(files.sheet.c_str(), false);
		resources->createSpriteSheet(files.texture.c_str(), false);
		resources->createCompoSpriteSet(files.compo.c_str(), false);
		resources->createBitmapFont(files.font.c_str(), false);
		game = new GameLua(app.get(), app->state, resources, &lua, &rc);
		run("objects.world = {}");
	}

	void TearDown() override
	{
		game = nullptr;
		resources = nullptr;
		GameTest::TearDown();
	}

	/** The fixture sprites of the quads drawn so far, in order. */
	std::vector<std::string> drawnSprites() const
	{
		std::vector<std::string> names;
		for (const DrawnQuad& q : rc.quads)
			names.push_back(RecordingContext::spriteOf(q));
		return names;
	}

	/** Where on screen the point (u, v) of a quad's picture lands, rotation left out. */
	static math::float2 screenOf(const DrawnQuad& q, float u, float v)
	{
		const float* t = q.state.transform;
		return math::float2((q.x + u + t[4]) * q.state.scale[0], (q.y + v + t[5]) * q.state.scale[1]);
	}

	/** Where the quad's sprite pivot lands on screen. */
	static math::float2 pivotOnScreen(const DrawnQuad& q)
	{
		const drawtest::SpriteSpec* s = drawtest::spriteNamed(RecordingContext::spriteOf(q));
		return s != nullptr ? screenOf(q, float(s->px), float(s->py)) : math::float2(NaN, NaN);
	}

	/** The point a quad turns about, on screen. */
	static math::float2 turningPoint(const DrawnQuad& q) { return screenOf(q, q.state.pivot[0], q.state.pivot[1]); }
};

void expectPoint(const math::float2& p, float x, float y, const std::string& what)
{
	EXPECT_NEAR(x, p.x, 1e-3f) << what;
	EXPECT_NEAR(y, p.y, 1e-3f) << what;
}

} // namespace

TEST_F(DrawingTest, AnObjectsPivotLandsAtItsPoseUnderTheCameraScaledFlippedAndTurned)
{
	struct Case
	{
		const char* what;
		float left, top, worldScale;
		float x, y, angle, scaleX, scaleY;
		bool flipped, upright;
		float screenX, screenY, drawnAngle, drawnScaleX, drawnScaleY;
	} const cases[] = {
		{"scaled under a moved, zoomed camera", 100, 0, 0.5f, 10, 5, 0, 2, 2, false, false, 50, 50, 0, 1, 1},
		{"turned", 0, 0, 1, 2, 3, 0.3f, 1, 1, false, false, 40, 60, 0.3f, 1, 1},
		{"flipped and turned", 0, 0, 1, 2, 3, 0.3f, 1, 1, true, false, 40, 60, -0.3f, -1, 1},
		{"flipped and upright", 40, 20, 2, 2, 3, 0.3f, 1, 1, true, true, 0, 80, 0, -2, 2},
		{"upright", 0, 0, 1, 2, 3, 0.3f, 1.5f, 0.5f, false, true, 40, 60, 0, 1.5f, 0.5f},
		{"wobbling", 0, 0, 1, 4, 4, 0, 1.3f, 0.7f, false, false, 80, 80, 0, 1.3f, 0.7f},
	};
	for (const Case& c : cases)
	{
		GameLua::RenderObjectData object;
		object.sprite = resources->getSprite("box");
		object.x = c.x, object.y = c.y, object.angle = c.angle;
		object.scaleX = c.scaleX, object.scaleY = c.scaleY;
		object.flipped = c.flipped, object.upright = c.upright;
		ObjectDrawing::View view;
		view.left = c.left, view.top = c.top, view.worldScale = c.worldScale;
		// As the object pass sets it: the object's angle and its sprite's pivot.
		gr::RenderState2D& state = *rc.getRenderState2D();
		state.setAngle(c.angle);
		state.setPivot(8, 8);
		rc.quads.clear();
		ObjectDrawing::drawObject(&rc, object, false, view);
		ASSERT_EQ(1u, rc.quads.size()) << c.what;
		const DrawnQuad& q = rc.quads[0];
		expectPoint(pivotOnScreen(q), c.screenX, c.screenY, c.what);
		expectPoint(turningPoint(q), c.screenX, c.screenY, c.what);
		EXPECT_FLOAT_EQ(c.drawnAngle, q.state.angle) << c.what;
		EXPECT_FLOAT_EQ(std::cos(c.drawnAngle), q.state.transform[0]) << c.what;
		EXPECT_FLOAT_EQ(std::sin(c.drawnAngle), q.state.transform[1]) << c.what;
		EXPECT_FLOAT_EQ(c.drawnScaleX, q.state.scale[0]) << c.what;
		EXPECT_FLOAT_EQ(c.drawnScaleY, q.state.scale[1]) << c.what;
	}

	// Scaled to nothing: nothing to show, and nothing divided by zero.
	for (float scale : {0.f, NaN, INF})
	{
		GameLua::RenderObjectData object;
		object.sprite = resources->getSprite("box");
		object.scaleX = scale;
		rc.quads.clear();
		ObjectDrawing::drawObject(&rc, object, false, ObjectDrawing::View());
		EXPECT_TRUE(rc.quads.empty()) << scale;
		// Unless the object's scale takes no part.
		ObjectDrawing::drawObject(&rc, object, true, ObjectDrawing::View());
		EXPECT_EQ(1u, rc.quads.size()) << scale;
	}
}

TEST_F(DrawingTest, CompositePartsTurnAboutTheirOrigin)
{
	GameLua::RenderObjectData object;
	object.isCompoSprite = true;
	object.compoSprite = resources->getCompoSprite("pair");
	ASSERT_NE(nullptr, object.compoSprite);
	object.x = 3, object.y = 4, object.angle = 0.5f;
	rc.getRenderState2D()->angle = 0.5f;
	ObjectDrawing::View view;
	view.left = 20, view.top = 10, view.worldScale = 2;
	ObjectDrawing::drawObject(&rc, object, false, view);
	ASSERT_EQ(std::vector<std::string>({"box", "ball"}), drawnSprites());
	for (const DrawnQuad& q : rc.quads)
		expectPoint(turningPoint(q), (60 - 20) * 2.f, (80 - 10) * 2.f, RecordingContext::spriteOf(q));
	// Unturned, the parts sit side by side: box pivot 8 left of the origin, ball 8 right.
	expectPoint(pivotOnScreen(rc.quads[0]), (60 - 8 - 20) * 2.f, 140, "box");
	expectPoint(pivotOnScreen(rc.quads[1]), (60 + 8 - 20) * 2.f, 140, "ball");

	// "drawCompoSprite" keeps the script's transform and turns the parts about the given point.
	rc.quads.clear();
	run("setRenderState(0, 0, 1, 1, 0.7) drawCompoSprite('totem', 50, 60) drawCompoSprite('nothing', 1, 1)");
	ASSERT_EQ(std::vector<std::string>({"wedge", "box"}), drawnSprites());
	for (const DrawnQuad& q : rc.quads)
	{
		expectPoint(turningPoint(q), 50, 60, RecordingContext::spriteOf(q));
		EXPECT_FLOAT_EQ(0.7f, q.state.angle);
	}
}

TEST_F(DrawingTest, ReleasedSheetsDrawAsMissingAndReloadedOnesShowTheirNewSprites)
{
	// Every holder of a drawable: objects with a sprite, a composite, one changed by "setSprite"
	// and a masked one with a texture; a particle; a theme layer with a theme sprite.
	game->setTable("blockTable", game->blockTable());
	run("createBox('plain', 'box', 1, 1, 1, 1, 0, 0, 0, true, false, 0)"
		"createBox('compo', 'pair', 3, 1, 1, 1, 0, 0, 0, true, false, 0)"
		"createBox('changed', 'ball', 5, 1, 1, 1, 0, 0, 0, true, false, 0) setSprite('changed', 'totem')"
		"createBox('masked', 'wedge', 7, 1, 1, 1, 0, 0, 0, true, false, 1) setTexture('masked', 'stripes')"
		"particleTable = { particles = { p = { sprites = {'spark1'}, lifeTime = 5,"
		" minScaleBegin = 1, maxScaleBegin = 1, minScaleEnd = 1, maxScaleEnd = 1 } } }"
		"setParticleSystemLimits(0, 1000) particles.addParticles('p', 1, 30, -40, 0, 0, 0, false, false)"
		"blockTable.themes = { t = { skyColor = {}, groundColor = {}, bgLayers = { { 'l', 'tile' } }, fgLayers = {} } }"
		"setTheme('t') createThemeSprite('h', 'hill', 1, -1, 1, 1, 0, 0, 0, false)");
	GameLua::RenderObjectData* masked = game->objects().get("masked");
	const auto drawFrame = [&] {
		rc.quads.clear();
		run("drawGameNative() drawBackgroundNative()");
		std::vector<std::string> names = drawnSprites();
		std::sort(names.begin(), names.end());
		return names;
	};
	const std::vector<std::string> all = drawFrame();
	EXPECT_EQ(1, std::count(all.begin(), all.end(), "hill"));
	EXPECT_EQ(1, std::count(all.begin(), all.end(), "spark1"));
	EXPECT_EQ(3, std::count(all.begin(), all.end(), "box")); // plain, and a part of each composite
	// The totem's part; the masked object's wedge goes to the masked batch, which draws no quad here.
	EXPECT_EQ(1, std::count(all.begin(), all.end(), "wedge"));
	ASSERT_NE(nullptr, masked->texture);

	// Reloaded, the old sheets and composites are freed: everything shows the new ones.
	resources->createSpriteSheet(files.sheet.c_str(), true);
	resources->createSpriteSheet(files.texture.c_str(), true);
	resources->createCompoSpriteSet(files.compo.c_str(), true);
	EXPECT_EQ(all, drawFrame());
	EXPECT_EQ(resources->getSpriteSheet("stripes")->getImage(), masked->texture);
	EXPECT_EQ(resources->getCompoSprite("totem"), game->objects().get("changed")->compoSprite);

	// Released, nothing of them is left to draw.
	resources->releaseCompoSpriteSet(files.compo.c_str());
	resources->releaseSpriteSheet(files.sheet.c_str());
	resources->releaseSpriteSheet(files.texture.c_str());
	EXPECT_EQ(std::vector<std::string>(), drawFrame());
	EXPECT_EQ(nullptr, masked->texture);
	EXPECT_EQ(nullptr, masked->sprite);
	EXPECT_EQ(nullptr, game->particleManager()->particles()[0].sprite);
	run("drawMenuParticlesNative() drawLayer(0)");
	EXPECT_TRUE(rc.quads.empty());
}

TEST_F(DrawingTest, TheObjectPassDrawsZOrdersUpwardsWithTheTrailsUnderTheFirstFlyer)
{
	run("createBox('a', 'box', 1, 1, 1, 1, 0, 0, 0, true, false, 0)"
		"createBox('c', 'wedge', 2, 1, 1, 1, 0, 0, 0, true, false, 5)"
		"createBox('b', 'ball', 3, 1, 1, 1, 0, 0, 0, true, false, 2.9)"
		"startNewTrajectory() addToTrajectory(1, 10, 20) addPuffToTrajectory(1, 12, 20)");
	game->drawGame();
	// No flyer or creature: no trails, whatever points exist.
	EXPECT_EQ(std::vector<std::string>({"box", "ball", "wedge"}), drawnSprites());

	run("createCircle('hero', 'ball', 4, 1, 0.5, 1, 0, 0, true, true, 2)"
		"createCircle('other', 'ball', 5, 1, 0.5, 1, 0, 0, true, true, 2)");
	rc.quads.clear();
	game->drawGame();
	EXPECT_EQ(std::vector<std::string>({"box", "ball", "TRAIL_WHITE_1", "FLYER_SPECIAL", "ball", "ball", "wedge"}),
		drawnSprites());
	// The trails are drawn unturned under the camera.
	EXPECT_FLOAT_EQ(0.f, rc.quads[2].state.angle);
	expectPoint(pivotOnScreen(rc.quads[2]), 10, 20, "dot");
}

TEST_F(DrawingTest, TrailsCycleTheirDotsAndKeepThePreviousFlight)
{
	run("startNewTrajectory()"
		"addToTrajectory(1, 10, 20) addToTrajectory(1, 30, 20) addToTrajectory(1, 50, 20) addToTrajectory(1, 70, 20)"
		"addPuffToTrajectory(1, 90, 20) addToTrajectory(2.9, 5, 5) addPuffToTrajectory(3, 7, 7)");
	EXPECT_EQ(3, game->trajectories().base());
	EXPECT_EQ(1, game->trajectories().points(4).size());
	game->drawTrajectories();
	EXPECT_EQ(std::vector<std::string>({"TRAIL_WHITE_1", "TRAIL_WHITE_2", "TRAIL_WHITE_3", "TRAIL_WHITE_1",
				  "FLYER_SPECIAL", "TRAIL_WHITE_1", "FLYER_SPECIAL"}),
		drawnSprites());
	const float points[7][2] = {{10, 20}, {30, 20}, {50, 20}, {70, 20}, {90, 20}, {5, 5}, {7, 7}};
	for (int i = 0; i < 7; ++i)
		expectPoint(pivotOnScreen(rc.quads[size_t(i)]), points[i][0], points[i][1], std::to_string(i));

	// The next flight keeps this trail; the one after it replaces it.
	run("startNewTrajectory() addToTrajectory(1, 1, 1)");
	rc.quads.clear();
	game->drawTrajectories();
	EXPECT_EQ(8u, rc.quads.size());
	EXPECT_EQ(0, game->trajectories().base());
	run("startNewTrajectory()");
	rc.quads.clear();
	game->drawTrajectories();
	EXPECT_EQ(std::vector<std::string>({"TRAIL_WHITE_1"}), drawnSprites());
	EXPECT_EQ(3, game->trajectories().base());

	// A list other than 1 to 3 adds nothing, and the debug log says so.
	for (const char* which : {"0", "4", "-1", "0.99", "0/0", "1e30"})
	{
		fixture::DebugLogCapture log;
		EXPECT_EQ("", errorOf(std::string("addToTrajectory(") + which + ", 1, 1)")) << which;
		EXPECT_EQ("", errorOf(std::string("addPuffToTrajectory(") + which + ", 1, 1)")) << which;
		const std::string logged = log.text();
		EXPECT_NE(std::string::npos, logged.find("addToTrajectory: trajectory list")) << which << ": " << logged;
		EXPECT_NE(std::string::npos, logged.find("addPuffToTrajectory: trajectory list")) << which << ": " << logged;
	}
	int stored = 0;
	for (int k = 0; k < Trajectories::LISTS; ++k)
		stored += game->trajectories().points(k).size() + game->trajectories().puffs(k).size();
	EXPECT_EQ(1, stored);
	game->clearTrajectories();
	rc.quads.clear();
	game->drawTrajectories();
	EXPECT_TRUE(rc.quads.empty());
}

TEST_F(DrawingTest, ShapesPassTheirColoursAndTheRenderStateAsTheScriptsAsk)
{
	run("setRenderState(5, 6) drawRect(0.5, 1, 0, 0.25, 10, 20, 50, 60.9, false)"
		"setRenderState(5, 6) drawRect(1, 1, 1, 1, 0, 0, 4, 4, true)"
		"drawLine2D(1, 2, 30, 40, 3, 300, 0, 0, 0)"
		"drawLine2D(1, 2, 30, 40, 3, 10, 20, 30, 255)");
	ASSERT_EQ(4u, rc.shapes.size());
	const drawtest::DrawnShape& reset = rc.shapes[0];
	EXPECT_EQ("fill", reset.kind);
	EXPECT_EQ(0x3F7FFF00u, reset.colour);
	EXPECT_EQ(std::vector<int>({10, 20, 40, 40}), std::vector<int>({reset.a, reset.b, reset.c, reset.d}));
	EXPECT_FLOAT_EQ(0.f, reset.state.transform[4]);
	EXPECT_FLOAT_EQ(5.f, rc.shapes[1].state.transform[4]);
	EXPECT_FLOAT_EQ(6.f, rc.shapes[1].state.transform[5]);
	// Channels beyond 255 spill: red 300 puts 1 into the alpha byte and leaves 44.
	EXPECT_EQ(0x012C0000u, rc.shapes[2].colour);
	EXPECT_EQ(0xFF0A141Eu, rc.shapes[3].colour);
	EXPECT_EQ(std::vector<int>({1, 2, 30, 40, 3}),
		std::vector<int>({rc.shapes[3].a, rc.shapes[3].b, rc.shapes[3].c, rc.shapes[3].d, rc.shapes[3].e}));
	EXPECT_FLOAT_EQ(5.f, rc.shapes[3].state.transform[4]);

	// Non-finite script numbers reach the context as defined integers.
	rc.shapes.clear();
	run("drawRect(1, 1, 1, 1, 0/0, 1/0, -1/0, 1e30, false)");
	ASSERT_EQ(1u, rc.shapes.size());
	EXPECT_EQ(0, rc.shapes[0].a);
	EXPECT_EQ(2147483647, rc.shapes[0].b);

	// A missing sprite draws no textured rectangle, but the state is reset all the same.
	rc.shapes.clear();
	run("setRenderState(5, 6) drawTexturedRect('nothing', 0, 0, 10, 10, false)");
	EXPECT_TRUE(rc.shapes.empty());
	EXPECT_FLOAT_EQ(0.f, rc.getRenderState2D()->transform[4]);
}

TEST_F(DrawingTest, SetRenderStateTakesItsArgumentsPairByPair)
{
	struct Case
	{
		const char* arguments;
		float expected[7]; // tx, ty, sx, sy, angle, px, py
		bool fails;
	} const cases[] = {
		{"", {9, 9, 9, 9, 9, 9, 9}, false},
		{"1", {9, 9, 9, 9, 9, 9, 9}, false},
		{"1, 2, 3", {1, 2, 9, 9, 9, 9, 9}, false},
		{"1, 2, 3, 4", {1, 2, 3, 4, 9, 9, 9}, false},
		{"1, 2, 3, 4, 0.5, 6", {1, 2, 3, 4, 0.5f, 9, 9}, false},
		{"1, 2, 3, 4, 0.5, 6, 7", {1, 2, 3, 4, 0.5f, 6, 7}, false},
		{"1, 2, 'x', 4", {1, 2, 9, 9, 9, 9, 9}, true},
		{"1, 2, 3, 4, 0.5, 6, nil", {1, 2, 3, 4, 0.5f, 9, 9}, true},
	};
	for (const Case& c : cases)
	{
		gr::RenderState2D& s = *rc.getRenderState2D();
		s.transform[4] = s.transform[5] = s.scale[0] = s.scale[1] = s.angle = s.pivot[0] = s.pivot[1] = 9;
		const std::string message = errorOf(std::string("setRenderState(") + c.arguments + ")");
		EXPECT_EQ(c.fails, message.find("Excepted type NUMBER") != std::string::npos) << c.arguments << ": " << message;
		const float actual[7] = {
			s.transform[4], s.transform[5], s.scale[0], s.scale[1], s.angle, s.pivot[0], s.pivot[1]};
		for (int i = 0; i < 7; ++i)
			EXPECT_FLOAT_EQ(c.expected[i], actual[i]) << c.arguments << " field " << i;
	}
	EXPECT_FLOAT_EQ(std::cos(0.5f), rc.getRenderState2D()->transform[0]);
	EXPECT_FLOAT_EQ(-std::sin(0.5f), rc.getRenderState2D()->transform[2]);
}

TEST_F(DrawingTest, ParticlesAreDrawnByLayerAndLeaveTheDefaultState)
{
	run("particleTable = { particles = { p = { sprites = {'spark1'}, lifeTime = 5,"
		" minScaleBegin = 2, maxScaleBegin = 2, minScaleEnd = 2, maxScaleEnd = 2 },"
		" none = { sprites = {'spark2'}, lifeTime = 5 } } }"
		"setParticleSystemLimits(0, 1000)");
	Particles* particles = game->particleManager();
	std::srand(7);
	particles->addParticles("p", 1, 30, -40, 0, 0, 0, false, false);
	particles->addParticles("none", 1, 30, -40, 0, 0, 0, false, false); // scale 0: not drawn
	for (int i = 0; i < 12; ++i)
		particles->addParticles("p", 1, 50, -20, 0, 0, 0, true, false);
	int near = 0;
	for (const ParticleData& p : particles->levelParticles())
		near += p.layer == 2;
	ASSERT_GT(near, 0);
	ASSERT_LT(near, 12);

	// The main list over the level: at (x - top-left) x world scale, at its scale times the world's.
	run("setTopLeft(10, -60) setWorldScale(0.5)");
	rc.getRenderState2D()->clipRect = gr::Rect(1, 2, 3, 4);
	game->drawGame();
	ASSERT_EQ(1u, rc.quads.size());
	expectPoint(pivotOnScreen(rc.quads[0]), 10, 10, "main");
	EXPECT_FLOAT_EQ(1.f, rc.quads[0].state.scale[0]);
	EXPECT_EQ(gr::Rect(-32000, -32000, 32000, 32000), rc.getRenderState2D()->clipRect);
	EXPECT_FLOAT_EQ(1.f, rc.getRenderState2D()->scale[0]);

	// The near layer moves twice as fast against the camera and is drawn twice as large.
	struct Layer
	{
		const char* script;
		size_t quads;
		float x, y, scale;
	} const layers[] = {{"drawLevelParticlesNative(1.7)", size_t(12 - near), 20, 20, 1},
		{"drawLevelParticlesNative(2)", size_t(near), 40, 40, 2}, {"drawLevelParticlesNative(3)", 0, 0, 0, 0}};
	for (const Layer& l : layers)
	{
		rc.quads.clear();
		run(l.script);
		ASSERT_EQ(l.quads, rc.quads.size()) << l.script;
		for (const DrawnQuad& q : rc.quads)
		{
			expectPoint(pivotOnScreen(q), l.x, l.y, l.script);
			EXPECT_FLOAT_EQ(l.scale, q.state.scale[0]) << l.script;
		}
	}

	// Menus: screen space at the menu scale.
	rc.quads.clear();
	run("setMenuParticlesScale(1.5) drawMenuParticlesNative()");
	ASSERT_EQ(1u, rc.quads.size());
	expectPoint(pivotOnScreen(rc.quads[0]), 30, -40, "menu");
	EXPECT_FLOAT_EQ(3.f, rc.quads[0].state.scale[0]);

	// Switched off: neither the object pass nor the level layers draw particles; menus still do.
	rc.quads.clear();
	run("enableInGameParticlesNative(false) drawGameNative() drawLevelParticlesNative(1) drawLevelParticlesNative(2)");
	EXPECT_TRUE(rc.quads.empty());
	run("drawMenuParticlesNative()");
	EXPECT_EQ(1u, rc.quads.size());
}

// ---- Theme layers ----

namespace
{

GameLua::ThemeLayerData tileLayer(float parallax, float scale)
{
	GameLua::ThemeLayerData layer;
	layer.spriteName = "tile";
	layer.width = 32;
	layer.height = 16;
	layer.pivotY = 16;
	layer.parallax = parallax;
	layer.scale = scale;
	return layer;
}

ThemeDrawing::View viewAt(float left, float top, float worldScale, float physicsScale = 1.f)
{
	ThemeDrawing::View view;
	view.left = left, view.top = top, view.worldScale = worldScale, view.physicsScale = physicsScale;
	return view;
}

} // namespace

TEST_F(DrawingTest, TilesCoverTheScreenShiftedByParallaxAndSnappedByDrawLayer)
{
	struct Case
	{
		float left, top, worldScale, parallax, scale, scroll;
		bool wholeUnits;
		float firstX, firstY; // screen position of the first tile's pivot
		size_t tiles;
	} const cases[] = {
		{0, 0, 1, 1, 1, 0, false, -32, 0, 6}, // from a tile left of the screen past its right edge
		{10, 0, 1, 0.5f, 1, 0, false, -37, 0, 7}, // half the camera's movement
		{10, -100, 1, 0.5f, 1, 4, false, -39, 100, 7}, // plus the scroll
		{10, 0, 2, 1, 1, 0, false, -84, 0, 4}, // zoomed in: each tile 64 pixels
		{10.5f, 0, 1, 1, 2, 0, false, -74.5f, 0, 4}, // the fraction of a layer unit glides...
		{10.5f, 0, 1, 1, 2, 0, true, -74, 0, 4}, // ...or is dropped
	};
	for (const Case& c : cases)
	{
		ThemeDrawing drawing(&rc, resources, viewAt(c.left, c.top, c.worldScale));
		rc.quads.clear();
		drawing.drawTiles(tileLayer(c.parallax, c.scale), c.scroll, c.parallax, c.wholeUnits);
		ASSERT_EQ(c.tiles, rc.quads.size()) << c.left << " " << c.parallax;
		expectPoint(pivotOnScreen(rc.quads[0]), c.firstX, c.firstY, std::to_string(c.left));
		// Side by side, unturned, the last one reaching past the right edge.
		const float tileOnScreen = 32 * c.scale * c.worldScale;
		expectPoint(pivotOnScreen(rc.quads.back()), c.firstX + float(c.tiles - 1) * tileOnScreen, c.firstY, "last");
		EXPECT_GE(pivotOnScreen(rc.quads.back()).x, 160.f - tileOnScreen);
		EXPECT_FLOAT_EQ(0.f, rc.quads.back().state.angle);
	}
}

TEST_F(DrawingTest, LayersAndCamerasThatCannotTileDrawNoTilesAndEnd)
{
	struct Case
	{
		const char* what;
		int width;
		float scale, parallax, worldScale, left;
	} const cases[] = {
		{"no tile sprite", 0, 1, 1, 1, 0},
		{"negative width", -32, 1, 1, 1, 0},
		{"scale 0", 32, 0, 1, 1, 0},
		{"negative scale", 32, -1, 1, 1, 0},
		{"scale NaN", 32, NaN, 1, 1, 0},
		{"scale infinite", 32, INF, 1, 1, 0},
		{"parallax 0", 32, 1, 0, 1, 0},
		{"negative parallax", 32, 1, -0.5f, 1, 0},
		{"parallax NaN", 32, 1, NaN, 1, 0},
		{"parallax infinite", 32, 1, INF, 1, 0},
		{"world scale 0", 32, 1, 1, 0, 0},
		{"world scale NaN", 32, 1, 1, NaN, 0},
		{"world scale far below a pixel", 32, 1, 1, 1e-6f, 0},
		{"camera NaN", 32, 1, 1, 1, NaN},
		{"camera infinite", 32, 1, 1, 1, INF},
	};
	for (const Case& c : cases)
	{
		GameLua::ThemeLayerData layer = tileLayer(c.parallax, c.scale);
		layer.width = int16_t(c.width);
		layer.scroll = 5;
		layer.speed = 3;
		ThemeDrawing drawing(&rc, resources, viewAt(c.left, 0, c.worldScale));
		rc.quads.clear();
		drawing.drawTiles(layer, layer.scroll, layer.parallax, false);
		drawing.drawTiles(layer, layer.scroll, layer.parallax, true);
		EXPECT_TRUE(rc.quads.empty()) << c.what;
		// The scroll never becomes NaN through a wrap by a period of 0 or infinity.
		drawing.advanceScroll(layer, true);
		EXPECT_FALSE(std::isnan(layer.scroll)) << c.what;
	}
}

TEST_F(DrawingTest, ScrollWrapsAtATileAndBackgroundSpritesDriftAndJump)
{
	GameLua::ThemeLayerData layer = tileLayer(0.5f, 2);
	layer.speed = 2;
	ThemeDrawing drawing(&rc, resources, viewAt(0, 0, 1, 4));
	// The period is a tile width on screen: 32 x 2 / 0.5 = 128.
	std::vector<float> scrolls;
	for (int i = 0; i < 3; ++i)
	{
		drawing.advanceScroll(layer, true);
		scrolls.push_back(layer.scroll);
	}
	EXPECT_EQ(std::vector<float>({2, 4, 6}), scrolls);
	layer.scroll = 127;
	drawing.advanceScroll(layer, true);
	EXPECT_FLOAT_EQ(1.f, layer.scroll);
	drawing.advanceScroll(layer, false);
	EXPECT_FLOAT_EQ(1.f, layer.scroll);

	// Drift: V x P world pixels per call (pss x units); below one tile width left, three widths right.
	GameLua::ThemeSpriteData sprite;
	sprite.x = -15.f; // -60 world pixels at a physics scale of 4
	layer.sprites.add(sprite);
	drawing.driftSprites(layer);
	EXPECT_FLOAT_EQ(-60.f - 1.f, layer.sprites[0].x * 4);
	layer.sprites[0].x = -63.5f / 4;
	drawing.driftSprites(layer);
	EXPECT_FLOAT_EQ(-64.5f + 3 * 64, layer.sprites[0].x * 4);
	// Without a usable physics scale there is nothing to divide by, and no drift.
	ThemeDrawing unscaled(&rc, resources, viewAt(0, 0, 1, 0));
	const float before = layer.sprites[0].x;
	unscaled.driftSprites(layer);
	EXPECT_FLOAT_EQ(before, layer.sprites[0].x);
}

TEST_F(DrawingTest, ThemeSpritesLandByParallaxAndPhysicsScaleMirroredAndTurned)
{
	GameLua::ThemeLayerData layer = tileLayer(0.5f, 1);
	GameLua::ThemeSpriteData s;
	s.spriteName = "hill";
	s.x = 30, s.y = -2, s.scaleX = 2, s.scaleY = 1.5f, s.angle = 0.3f;
	layer.sprites.add(s);
	s.mirror = true;
	layer.sprites.add(s);
	s.scaleX = 0; // nothing to show
	layer.sprites.add(s);
	ThemeDrawing drawing(&rc, resources, viewAt(40, -30, 0.5f, 2));
	drawing.drawSprites(layer, layer.parallax);
	ASSERT_EQ(2u, rc.quads.size());
	// ((pss x x - P x cx) x ws, (pss x y - cy) x ws) = ((60 - 20) x 0.5, (-4 + 30) x 0.5)
	for (const DrawnQuad& q : rc.quads)
	{
		expectPoint(pivotOnScreen(q), 20, 13, "hill");
		expectPoint(turningPoint(q), 20, 13, "hill");
	}
	EXPECT_FLOAT_EQ(0.3f, rc.quads[0].state.angle);
	EXPECT_FLOAT_EQ(1.f, rc.quads[0].state.scale[0]);
	EXPECT_FLOAT_EQ(-0.3f, rc.quads[1].state.angle);
	EXPECT_FLOAT_EQ(-1.f, rc.quads[1].state.scale[0]);
	EXPECT_FLOAT_EQ(0.75f, rc.quads[1].state.scale[1]);
}

TEST_F(DrawingTest, DrawLayerWithoutAThemeDrawsNothingAndSaysSo)
{
	// A game object without a theme has no layers: every index is ignored.
	for (const char* index : {"0", "-0.5", "1", "-1", "0/0"})
	{
		fixture::DebugLogCapture log;
		EXPECT_EQ("", errorOf(std::string("drawLayer(") + index + ")")) << index;
		EXPECT_NE(std::string::npos, log.text().find("drawLayer: there is no theme layer")) << index;
	}
	EXPECT_TRUE(rc.quads.empty());
}

TEST_F(DrawingTest, LoadingALevelEmptiesTheParticlesAndTrailsOfThePreviousOne)
{
	run("particleTable = { particles = { p = { sprites = {'spark1'}, lifeTime = 5 } } }"
		"setParticleSystemLimits(0, 1000) deadBlocks = {}"
		"particles.addParticles('p', 3, 10, -10, 0, 0, 0, false, false)"
		"particles.addParticles('p', 2, 10, -10, 0, 0, 0, true, false)"
		"addToTrajectory(1, 1, 1) startNewTrajectory() addToTrajectory(2, 2, 2) addPuffToTrajectory(3, 3, 3)");
	ASSERT_EQ(3, game->particleManager()->particles().size());
	// The level file is missing: the level is refused, but nothing of the previous one stays.
	run("loadLevel('absent')");
	EXPECT_EQ(0, game->particleManager()->particles().size());
	EXPECT_EQ(0, game->particleManager()->levelParticles().size());
	for (int k = 0; k < Trajectories::LISTS; ++k)
		EXPECT_EQ(0, game->trajectories().points(k).size() + game->trajectories().puffs(k).size()) << k;
	EXPECT_EQ(3, game->trajectories().base());
}

TEST_F(DrawingTest, SpriteNamesThatNothingLoadedAreNamedInTheDebugLogOnce)
{
	game->setTable("blockTable", game->blockTable());
	run("blockTable.themes = { odd = { skyColor = {}, groundColor = {}, bgLayers = { {'far', 'nothing'} },"
		" fgLayers = { {'near', 'ball'} } } }"
		"particleTable = { particles = { q = { sprites = {'spark1', 'nothing'}, lifeTime = 5 } } }"
		"setParticleSystemLimits(0, 1000)");
	struct Case
	{
		const char* script; // run twice: a name is told once per function
		const char* log;
	} const cases[] = {
		{"drawCompoSprite('nothing', 1, 1) drawCompoSprite('totem', 1, 1)",
			"drawCompoSprite: no composite sprite \"nothing\" is loaded; nothing is drawn\n"},
		{"drawTexturedRect('nothing', 0, 0, 10, 10, false) drawTexturedRect('ball', 0, 0, 10, 10, false)",
			"drawTexturedRect: no sprite \"nothing\" is loaded; nothing is drawn\n"},
		{"setTheme('odd')",
			"setTheme: layer \"far\" of theme \"odd\" names no loaded sprite \"nothing\"; it draws no tiles\n"},
		{"createThemeSprite('s', 'nothing', 0, 0, 1, 1, 0, 0, 0, false) setThemeSprite('s', 'gone', 0)"
		 " createThemeSprite('t', 'pair', 0, 0, 1, 1, 0, 0, 0, false)",
			"createThemeSprite: no sprite or composite sprite \"nothing\" is loaded; the theme sprite is not drawn\n"
			"setThemeSprite: no sprite or composite sprite \"gone\" is loaded; the theme sprite is not drawn\n"},
		{"particles.addParticles('q', 1, 10, -10, 0, 0, 0, false, false) clearParticlesNative()",
			"addParticles: particle system \"q\" names no loaded sprite \"nothing\"; its particles with that sprite "
			"are "
			"not drawn\n"},
	};
	for (const Case& c : cases)
	{
		fixture::DebugLogCapture log;
		EXPECT_EQ("", errorOf(c.script));
		EXPECT_EQ("", errorOf(c.script));
		EXPECT_EQ(c.log, log.text()) << c.script;
	}

	// Without the debug log nothing is written.
	testing::internal::CaptureStderr();
	run("drawCompoSprite('other', 1, 1) drawTexturedRect('other', 0, 0, 1, 1, false)");
	EXPECT_EQ("", testing::internal::GetCapturedStderr());
}
