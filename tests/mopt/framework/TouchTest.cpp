/*
 * Touches are fed to MyEAGLViewController and followed through scaling and turning to the calls
 * that reach the application, which writes them to a log as text. One finger at a time also plays
 * the mouse, and the order of touch, cursor and button entries is part of what is checked. The
 * window geometry in front of the controller is tested through it and on its own.
 */
#include "Fakes.h"
#include <framework/MyEAGLView.h>
#include <framework/MyEAGLViewController.h>
#include <framework/linux/ViewMapping.h>
#include <gtest/gtest.h>

using framework::App;
using framework::MyEAGLViewController;
using framework::ViewTouch;
using fwtest::FakeContext;
using fwtest::Log;
using fwtest::RecordingApp;

namespace
{

// The controller is never handed the application; App itself keeps track of the one that deleteApp
// removes. TearDown deletes it while the log and the OS it points to still exist, since members
// are destroyed only afterwards. The raw context pointer lets tests set the fake's fields, and
// holder, declared after it, keeps the object alive.
class TouchTest : public ::testing::Test
{
protected:
	Log log;
	fwtest::StubOS os;
	FakeContext* context = new FakeContext(320, 480, gr::Context::ORIENTATION_0);
	lang::Ptr<gr::Context> holder{context};
	MyEAGLViewController controller{nullptr, true};
	RecordingApp* app = nullptr;

	void SetUp() override
	{
		app = new RecordingApp(&os, &log);
		controller.setMoptContext(context);
		// Drops whatever setting up has logged, so a test compares its own entries only.
		log.clear();
	}
	void TearDown() override { App::deleteApp(); }

	static std::vector<ViewTouch> one(uint32_t id, float x, float y) { return {ViewTouch{id, x, y}}; }
};

} // namespace

TEST_F(TouchTest, OneFingerMovesTheCursorAndHoldsLButton)
{
	controller.touchesBegan(one(1, 10, 20));
	controller.touchesMoved(one(1, 11, 21));
	controller.touchesMoved(one(1, 12, 22));
	EXPECT_TRUE(app->isKeyDown(App::KEY_LBUTTON));
	controller.touchesEnded(one(1, 13, 23));
	// The cursor moves to the finger before the button changes, at the start and at the end, so a
	// handler of either key event finds the cursor where the finger is.
	const Log expected = {
		"touchBegan 1@10,20",
		"mouseMove 10,20",
		"keyDown LBUTTON",
		"touchMoved 1@11,21",
		"mouseMove 11,21",
		"touchMoved 1@12,22",
		"mouseMove 12,22",
		"touchEnded 1@13,23",
		"mouseMove 13,23",
		"keyUp LBUTTON",
	};
	EXPECT_EQ(log, expected);
	EXPECT_FALSE(app->isKeyDown(App::KEY_LBUTTON));
	EXPECT_EQ(app->touches().size(), 0);
}

TEST_F(TouchTest, ASecondFingerNeverTakesTheMouseRole)
{
	controller.touchesBegan(one(1, 1, 1));
	controller.touchesBegan(one(2, 2, 2));
	// Finger 2 is still down when the mouse role becomes free, but it does not inherit it: its
	// later move and end are logged as touches alone.
	controller.touchesEnded(one(1, 1, 1));
	log.clear();
	controller.touchesMoved(one(2, 5, 5));
	controller.touchesEnded(one(2, 6, 6));
	EXPECT_EQ(log, (Log{"touchMoved 2@5,5", "touchEnded 2@6,6"}));
	// The next touch to begin takes the role.
	controller.touchesBegan(one(3, 7, 7));
	EXPECT_TRUE(controller.hasSingleTouch());
	EXPECT_EQ(controller.singleTouch(), 3u);
}

TEST_F(TouchTest, CancelBehavesAsEnd)
{
	controller.touchesBegan(one(4, 3, 3));
	log.clear();
	controller.touchesCancelled(one(4, 8, 9));
	EXPECT_EQ(log, (Log{"touchEnded 4@8,9", "mouseMove 8,9", "keyUp LBUTTON"}));
	EXPECT_FALSE(controller.hasSingleTouch());
}

TEST_F(TouchTest, ResetFreesTheRoleWithoutReleasingTheKey)
{
	controller.touchesBegan(one(1, 1, 1));
	controller.resetTouches();
	log.clear();
	// Without the role, this end sends neither mouseMove nor keyUp, which is why the button is
	// still held below.
	controller.touchesEnded(one(1, 2, 2));
	EXPECT_EQ(log, (Log{"touchEnded 1@2,2"}));
	EXPECT_TRUE(app->isKeyDown(App::KEY_LBUTTON));
}

TEST_F(TouchTest, NoApplicationDropsTouches)
{
	// TearDown calls this again, so it has to accept that no application is left. The app member
	// must not be used after this point.
	App::deleteApp();
	log.clear();
	controller.touchesBegan(one(1, 1, 1));
	EXPECT_TRUE(log.empty());
	EXPECT_FALSE(controller.hasSingleTouch());
}

TEST_F(TouchTest, PositionsAreScaledToPixelsThenTurned)
{
	framework::MyEAGLView view(320, 480, 16, false, nullptr);
	view.setContentScaleFactor(2.0f);
	// The position is scaled before it is cut to whole pixels: 10.7 * 2 = 21.4 gives 21, where
	// cutting first would give 20. Without scale support the same touch lands on 10,20. The turn
	// then uses 640 - 21 = 619 or 960 - 40 = 920, without the further 1 that logicalToBacking
	// takes off.
	const struct
	{
		bool scaleSupported;
		gr::Context::OrientationType orientation;
		int x;
		int y;
	} cases[] = {
		{true, gr::Context::ORIENTATION_0, 21, 40},
		{false, gr::Context::ORIENTATION_0, 10, 20},
		// Orientation 1 on a 640x960 surface: x = py, y = height - px.
		{true, gr::Context::ORIENTATION_1, 40, 640 - 21},
		// Orientation 3: x = width - py, y = px.
		{true, gr::Context::ORIENTATION_3, 960 - 40, 21},
	};
	context->surfaceWidth = 640;
	context->surfaceHeight = 960;
	for (const auto& c : cases)
	{
		MyEAGLViewController scaled(&view, c.scaleSupported);
		scaled.setMoptContext(context);
		context->currentOrientation = c.orientation;
		log.clear();
		scaled.touchesBegan(one(1, 10.7f, 20.2f));
		EXPECT_EQ(log.front(), "touchBegan 1@" + std::to_string(c.x) + "," + std::to_string(c.y))
			<< c.orientation << " " << c.scaleSupported;
		// Ends the touch because the next case begins one with the same id in the same
		// application.
		scaled.touchesEnded(one(1, 10.7f, 20.2f));
	}
}

// The window shows the backbuffer upright: a click lands on the logical pixel under it, for
// each orientation, content scale and window size.
TEST_F(TouchTest, WindowPixelsBecomeTheLogicalPixelsUnderThem)
{
	// In the 1200 wide window the bars are (1200 - 960) / 2 = 120 wide, so 1079 becomes 959, and
	// 1190 would become 1070 and is held at 959. At 800 high they are 80, so 280 becomes 200. At
	// 1920x1080 the picture is 1620 wide between bars of 150, and 169 / 1.6875 = 100.1 gives 100.
	const struct
	{
		int orientation;
		float contentScale;
		int windowWidth;
		int windowHeight;
		int wx, wy;
		int x, y;
	} cases[] = {
		// Backbuffer 640x960 (scale 2) in a window of the same size.
		{1, 2.0f, 960, 640, 0, 0, 0, 0},
		{1, 2.0f, 960, 640, 959, 639, 959, 639},
		{1, 2.0f, 960, 640, 100, 200, 100, 200},
		{3, 2.0f, 960, 640, 0, 0, 0, 0},
		{3, 2.0f, 960, 640, 959, 639, 959, 639},
		{3, 2.0f, 960, 640, 100, 200, 100, 200},
		{0, 2.0f, 640, 960, 5, 900, 5, 900},
		{2, 2.0f, 640, 960, 5, 900, 5, 900},
		// Backbuffer 320x480 (scale 1) stretched into a 960x640 window: half the window's pixels.
		{3, 1.0f, 960, 640, 101, 201, 50, 100},
		{1, 1.0f, 960, 640, 959, 639, 479, 319},
		// Outside the window (a drag): the nearest edge.
		{3, 2.0f, 960, 640, -20, 700, 0, 639},
		// A wider window: the picture keeps its aspect between bars; a bar is the nearest edge.
		{3, 2.0f, 1200, 640, 120, 0, 0, 0},
		{3, 2.0f, 1200, 640, 1079, 639, 959, 639},
		{3, 2.0f, 1200, 640, 5, 300, 0, 300},
		{3, 2.0f, 1200, 640, 1190, 300, 959, 300},
		// A taller one: bars above and below.
		{3, 2.0f, 960, 800, 100, 280, 100, 200},
		{3, 2.0f, 960, 800, 100, 10, 100, 0},
		// Full screen on a 16:9 desktop: the picture scaled by 1.6875.
		{3, 2.0f, 1920, 1080, 150 + 169, 169, 100, 100},
	};
	for (const auto& c : cases)
	{
		framework::MyEAGLView view(320, 480, 16, false, nullptr);
		view.setContentScaleFactor(c.contentScale);
		MyEAGLViewController scaled(&view, true);
		// The surface has to agree with the view's size times its scale, because the controller
		// multiplies by the scale and then turns within the surface.
		context->surfaceWidth = int(320 * c.contentScale);
		context->surfaceHeight = int(480 * c.contentScale);
		context->currentOrientation = gr::Context::OrientationType(c.orientation);
		scaled.setMoptContext(context);
		framework::desktop::ViewGeometry g{c.windowWidth, c.windowHeight, context->surfaceWidth, context->surfaceHeight,
			c.contentScale, c.orientation};
		log.clear();
		scaled.touchesBegan({framework::desktop::windowToView(g, c.wx, c.wy, 9)});
		// Only the first entry is compared; the mouse entries of the same touch follow it.
		EXPECT_EQ(log.front(), "touchBegan 9@" + std::to_string(c.x) + "," + std::to_string(c.y))
			<< "orientation " << c.orientation << " window " << c.wx << "," << c.wy;
		scaled.touchesEnded({ViewTouch{9, 0, 0}});
	}
}

TEST(ViewMapping, LogicalPixelsOfTheBackbuffer)
{
	// The backbuffer is 10x20. Orientation 1 gives px = 9 - y and py = x, orientation 2 gives px =
	// 9 - x and py = 19 - y, and orientation 3 gives px = y and py = 19 - x. Logical 19,9 in
	// orientation 1 is therefore backbuffer 0,19.
	const struct
	{
		int orientation;
		int x, y;
		int px, py;
	} cases[] = {
		{0, 0, 0, 0, 0},
		{0, 3, 7, 3, 7},
		{1, 0, 0, 9, 0},
		{1, 19, 9, 0, 19},
		{2, 0, 0, 9, 19},
		{2, 9, 19, 0, 0},
		{3, 0, 0, 0, 19},
		{3, 19, 9, 9, 0},
	};
	for (const auto& c : cases)
	{
		// Outside the backbuffer, so an output left unwritten fails the comparison.
		int px = -1;
		int py = -1;
		framework::desktop::logicalToBacking(10, 20, c.orientation, c.x, c.y, px, py);
		EXPECT_EQ(px, c.px) << c.orientation << " " << c.x << "," << c.y;
		EXPECT_EQ(py, c.py) << c.orientation << " " << c.x << "," << c.y;
	}
	int w = 0;
	int h = 0;
	framework::desktop::logicalSize(10, 20, 3, w, h);
	EXPECT_EQ(w, 20);
	EXPECT_EQ(h, 10);
}

TEST(ViewMapping, APictureFitsTheWindowWithItsAspectBetweenBars)
{
	// A 3:2 picture in a 100x100 window is 100 * 2 / 3 = 66.7 high, rounded to 67, and the bar
	// above it is 33 / 2, cut to 16. An empty window gives an empty rectangle, and a picture
	// without a size gets the whole window, as it has no aspect to keep.
	const struct
	{
		int ww, wh, pw, ph;
		framework::desktop::ViewRect r;
	} cases[] = {
		{960, 640, 960, 640, {0, 0, 960, 640}},
		{480, 320, 960, 640, {0, 0, 480, 320}},
		{1200, 640, 960, 640, {120, 0, 960, 640}},
		{960, 800, 960, 640, {0, 80, 960, 640}},
		{1920, 1080, 960, 640, {150, 0, 1620, 1080}},
		{100, 100, 3, 2, {0, 16, 100, 67}},
		{0, 0, 960, 640, {0, 0, 0, 0}},
		{640, 960, 0, 0, {0, 0, 640, 960}},
	};
	for (const auto& c : cases)
	{
		const framework::desktop::ViewRect r = framework::desktop::fitView(c.ww, c.wh, c.pw, c.ph);
		EXPECT_EQ(r.x, c.r.x) << c.ww << "x" << c.wh;
		EXPECT_EQ(r.y, c.r.y) << c.ww << "x" << c.wh;
		EXPECT_EQ(r.width, c.r.width) << c.ww << "x" << c.wh;
		EXPECT_EQ(r.height, c.r.height) << c.ww << "x" << c.wh;
	}
}
