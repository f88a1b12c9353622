// The game's drawing in a real OpenGL ES 1.1 context (headless Mesa): a small scene of boxes,
// circles and polygons with sprites and composites (turned, flipped, upright, scaled, wobbling),
// masked images, a trail with puffs, texts clipped at two widths, particles at two times and the
// 2D shapes, compared with stored frames; a few pixels are also checked against values computed
// here from the fixture sheet.
#include "DrawingTestSupport.h"
#include "GameTestSupport.h"
#include "GoldenImage.h"
#include <game/Resources.h>
#include <gr/ogles/EGL_Context.h>
#include <support/HeadlessGL.h>
#include <cstdlib>
#include <memory>

namespace
{

void noPresent() {}

const int WIDTH = 160, HEIGHT = 240;

uint32_t rgb(const drawtest::Rgba& c) { return 0xFF000000u | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b; }

class GoldenDrawingTest : public gametest::GameTest
{
protected:
	std::unique_ptr<HeadlessGL> gl;
	lang::Ptr<gr::EGL_Context> egl;
	lang::Ptr<game::Resources> resources;

	void SetUp() override
	{
		GameTest::SetUp();
		gl.reset(new HeadlessGL(WIDTH, HEIGHT));
		egl = gr::EGL_createContext(WIDTH, HEIGHT, gr::Context::ORIENTATION_0, &noPresent);
		const drawtest::Files files = drawtest::writeFiles(scratch.path());
		resources = new game::Resources(egl);
		resources->createSpriteSheet(files.sheet.c_str(), false);
		resources->createSpriteSheet(files.texture.c_str(), false);
		resources->createCompoSpriteSet(files.compo.c_str(), false);
		resources->createBitmapFont(files.font.c_str(), false);
		resources->useFont("font");
		game = new GameLua(app.get(), app->state, resources, &lua, egl);
		run("objects.world = {}");
	}

	void TearDown() override
	{
		game = nullptr;
		resources = nullptr;
		egl = nullptr;
		gl.reset();
		GameTest::TearDown();
	}

	GameLua::RenderObjectData& object(const char* name)
	{
		GameLua::RenderObjectData* record = game->getObject(name);
		EXPECT_NE(nullptr, record) << name;
		return *record;
	}

	/**
	 * The scene: objects on five z orders, a trail and particles, in a world that lies above its
	 * ground line (y < 0), seen from a top-left point 240 pixels up.
	 */
	void buildScene()
	{
		run("setTopLeft(0, -240)");
		run("createBox('crate', 'box', 1, -11, 0.8, 0.8, 0, 0, 0, true, false, 0)"
			"createBox('turned', 'box', 2.5, -11, 0.8, 0.8, 0, 0, 0, true, false, 0)"
			"createBox('flipped', 'box', 4, -11, 0.8, 0.8, 0, 0, 0, true, false, 0)"
			"createBox('upright', 'box', 5.5, -11, 0.8, 0.8, 0, 0, 0, true, false, 0)"
			"createBox('big', 'box', 7, -10.8, 1.6, 1.6, 0, 0, 0, true, false, 0)"
			"setObjectParameter('flipped', 8, 1) setObjectParameter('upright', 8, 1) setObjectParameter('upright', 10, "
			"1)"
			"setObjectParameter('big', 5, 2)"
			"createBox('pair', 'pair', 2, -9, 1, 1, 0, 0, 0, true, false, 1)"
			"createBox('totem', 'totem', 5, -9, 1, 1, 0, 0, 0, true, false, 1)"
			"setObjectParameter('totem', 8, 1)"
			"createCircle('wobbly', 'ball', 1.5, -7, 0.4, 0, 0, 0, true, false, 2)"
			"clearVertices() addVertex(-0.4, -0.4) addVertex(0.4, -0.4) addVertex(0.4, 0.4)"
			"createPolygon('wedge', 'wedge', 3.5, -7, 0.8, 0.8, 0, 0, 0, true, false, 2)"
			"createCircle('hero', 'ball', 6.5, -7.4, 0.4, 1, 0, 0, true, true, 3)"
			"createBox('masked1', 'box', 1.5, -5, 0.8, 0.8, 0, 0, 0, true, false, 4)"
			"createBox('plain', 'ball', 2.2, -4.7, 0.8, 0.8, 0, 0, 0, true, false, 4)"
			"createBox('masked2', 'wedge', 3, -5, 0.8, 0.8, 0, 0, 0, true, false, 4)"
			"createBox('masked3', 'ball', 6, -5, 0.8, 0.8, 0, 0, 0, true, false, 5)"
			"setTexture('masked1', 'stripes') setTexture('masked2', 'stripes') setTexture('masked3', 'stripes')");
		// Poses as the frame update leaves them.
		object("turned").angle = 0.6f;
		object("flipped").angle = 0.6f;
		object("upright").angle = 0.6f;
		object("pair").angle = 0.4f;
		object("totem").angle = 0.3f;
		object("wobbly").scaleX = 1.4f;
		object("wobbly").scaleY = 0.7f;
		object("wedge").angle = -0.5f;
		object("masked2").angle = 0.3f;

		run("startNewTrajectory()");
		for (int i = 0; i < 9; ++i)
		{
			const float x = 10 + 12.f * float(i), y = 112 - float(i * i) * 0.3f - float(i) * 1.5f - 240;
			game->addToTrajectory(1, x, y);
			if (i % 4 == 2)
				game->addPuffToTrajectory(1, x, y - 6);
		}
		game->addToTrajectory(2, 40, 90 - 240);
		game->addToTrajectory(2, 50, 86 - 240);

		run("particleTable = { particles = {"
			" sparks = { sprites = {'spark1', 'spark2', 'spark3'}, lifeTime = 2, minVel = 20, maxVel = 60,"
			"   minAngleEmitter = -150, maxAngleEmitter = -30, gravityY = 40, minAngle = 0, maxAngle = 90,"
			"   minAngleVel = -3, maxAngleVel = 3, minScaleBegin = 1, maxScaleBegin = 1.5, minScaleEnd = 0.5, "
			"maxScaleEnd = 0.5 },"
			" flakes = { sprites = {'spark1', 'spark2', 'spark3'}, animation = 'lifeTime', lifeTime = 2, minVel = 5, "
			"maxVel = 10,"
			"   minAngleEmitter = 80, maxAngleEmitter = 100, minScaleBegin = 1, maxScaleBegin = 1, minScaleEnd = 1, "
			"maxScaleEnd = 1 },"
			"} }"
			"setParticleSystemLimits(0, 160)");
		std::srand(12345);
		game->particleManager()->addParticles("sparks", 12, 140, 60 - 240, 16, 4, 0, false, false);
		game->particleManager()->addParticles("flakes", 8, 60, 60 - 240, 40, 10, 0.3f, true, false);
	}

	/** One frame as the scripts' "draw" makes it, read back. */
	golden::Frame drawFrame()
	{
		egl->clear(0xFF203040u, true, true, false);
		run("drawRect(1, 1, 1, 0.25, 0, 216, 160, 240, false)"
			"drawTexturedRect('ball', 0, 200, 160, 216, false)"
			"drawLine2D(0, 198, 160, 194, 2, 255, 255, 0, 255)"
			"drawLevelParticlesNative(1)"
			"drawGameNative()"
			"drawLevelParticlesNative(2)"
			"setRenderState(0, 0, 1, 1, 0.5) drawCompoSprite('pair', 140, 112)");
		const char* texts[2][2] = {{"ABC abcde-ABCDE ab", "40"}, {"ABC abcde-ABCDE ab", "75"}};
		for (int column = 0; column < 2; ++column)
		{
			run(std::string("clipText('TEXTS', '") + texts[column][0] + "', " + texts[column][1] + ")");
			lua::LuaTable lines = game->getTable("clippedText").getTable("lines");
			gr::RenderState2D& state = *egl->getRenderState2D();
			state = gr::RenderState2D();
			for (int i = 1; i <= lines.size(); ++i)
				resources->drawString("", lines.getString(i), 2.f + 82.f * float(column), 160.f + 9.f * float(i - 1),
					game::Anchor(game::Anchor::TOP, game::Anchor::LEFT));
		}
		egl->present();
		golden::Frame frame;
		frame.width = WIDTH;
		frame.height = HEIGHT;
		frame.pixels = gl->readPixels();
		return frame;
	}
};

} // namespace

TEST_F(GoldenDrawingTest, ASceneOfObjectsTrailsTextsAndParticlesAtTwoTimes)
{
	buildScene();
	const golden::Frame first = drawFrame();
	EXPECT_TRUE(golden::matches("scene-0", first));

	// Pixels known without the stored frame. The unturned crate's pivot is at (20, 20): its
	// yellow quarter above and left of it, red below and right.
	EXPECT_EQ(rgb({250, 220, 40, 255}), gl->pixel(14, 14));
	EXPECT_EQ(rgb({220, 40, 40, 255}), gl->pixel(25, 25));
	// The textured strip shows the sheet shifted by the camera and the sprite's place in it: screen
	// (X, Y) takes sheet pixel (X + 0 - 16, Y - 240 - 0), the sheet repeating every 128 x 64.
	for (int x : {20, 40, 148})
		EXPECT_EQ(rgb(drawtest::sheetPixel((x - 16) % 128, (204 - 240 + 64) % 64)), gl->pixel(x, 204)) << x;
	// A masked box shows the stripes image laid over the world (one image pixel per world pixel,
	// 8-pixel diagonal stripes), cut to the box, and above the plain ball of its layer.
	for (int x : {26, 33, 36})
		EXPECT_EQ(((x + 146 - 240 + 640) / 8) % 2 == 0 ? 0xFF78E6DCu : 0xFF0A5A5Au, gl->pixel(x, 146)) << x;
	EXPECT_EQ(0xFF203040u, gl->pixel(38, 140));

	// Later: the particles have moved and aged; the next flight's trail keeps this one.
	game->particleManager()->update(0.4f, true, egl);
	run("startNewTrajectory() addToTrajectory(1, 100, -90) addToTrajectory(1, 110, -88)");
	EXPECT_TRUE(golden::matches("scene-1", drawFrame()));
}

TEST_F(GoldenDrawingTest, ResettingTheRenderStateLeavesAQueuedSpriteItsClip)
{
	// A sprite queued under a clip rectangle, then a reset of the render state (which writes the
	// clip rectangle of the live state) before the next sprite: each keeps the clip it was drawn with.
	egl->clear(0xFF000000u, true, true, false);
	const game::Anchor topLeft(game::Anchor::TOP, game::Anchor::LEFT);
	resources->setClipRect(gr::Rect(0, 0, 80, HEIGHT));
	resources->drawSprite("box", 72, 20, topLeft);
	run("drawTexturedRect('nothing', 0, 0, 1, 1, false)"); // resets the state, draws nothing
	resources->drawSprite("box", 72, 60, topLeft);
	egl->present();
	const uint32_t red = rgb({220, 40, 40, 255}), yellow = rgb({250, 220, 40, 255});
	EXPECT_EQ(yellow, gl->pixel(76, 24));
	EXPECT_EQ(0xFF000000u, gl->pixel(84, 30)); // clipped
	EXPECT_EQ(red, gl->pixel(84, 70)); // not clipped
	EXPECT_EQ(yellow, gl->pixel(76, 64));
}
