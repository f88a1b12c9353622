/*
 * Checks pf::placeOverlay, which turns a rectangle on the upright screen into a desktop rectangle
 * for orientations 0 to 3. The first test compares it with worked values. The second sends the
 * result back through windowToView and expects to land on the point it began with.
 */
#include <framework/linux/ViewMapping.h>
#include <gtest/gtest.h>
#include <pf/linux/OverlayPlacement.h>

TEST(OverlayPlacementTest, ScreenRectanglesLandWhereTheWindowShowsThem)
{
	// A 320 by 480 point screen in a window at (100, 50); landscape windows are 960 by 640.
	const struct
	{
		int orientation;
		int windowWidth, windowHeight;
		pf::PageRect rect;
		// Orientation 2 at scale 1 measures from the far edges: 100 + 320 - 10 - 200 = 210 and 50
		// + 480 - 20 - 300 = 210. Orientation 1 at scale 2 takes x from the page's y, 100 + 2 * 10
		// = 120, and y from the far side, 50 + 2 * (320 - 0 - 300) = 90.
		pf::OverlayRect expected;
	} cases[] = {
		{0, 640, 960, {10, 20, 200, 300}, {120, 90, 400, 600}},
		{2, 320, 480, {10, 20, 200, 300}, {210, 210, 200, 300}},
		// The page of WebView(10, 20, 300, 200) turned for orientation 3 lies at (20, 270) 300 x 200
		// on the upright screen, and shows at (10, 20) 200 x 300 in landscape points.
		{3, 960, 640, {20, 270, 300, 200}, {120, 90, 400, 600}},
		{1, 960, 640, {0, 10, 300, 200}, {120, 90, 400, 600}},
	};
	for (const auto& c : cases)
	{
		const pf::OverlayGeometry g = {100, 50, c.windowWidth, c.windowHeight, 320, 480, c.orientation};
		const pf::OverlayRect r = pf::placeOverlay(g, c.rect);
		EXPECT_EQ(c.expected.x, r.x) << c.orientation;
		EXPECT_EQ(c.expected.y, r.y) << c.orientation;
		EXPECT_EQ(c.expected.width, r.width) << c.orientation;
		EXPECT_EQ(c.expected.height, r.height) << c.orientation;
	}
}

TEST(OverlayPlacementTest, AgreesWithTheDesktopsMappingOfWindowPixelsToTheView)
{
	for (int orientation = 0; orientation < 4; ++orientation)
	{
		const bool turned = orientation == 1 || orientation == 3;
		const int ww = turned ? 960 : 640;
		const int wh = turned ? 640 : 960;
		const pf::OverlayGeometry g = {0, 0, ww, wh, 320, 480, orientation};
		const framework::desktop::ViewGeometry view = {ww, wh, 640, 960, 2.0f, orientation};
		for (const pf::PageRect r :
			{pf::PageRect{0, 0, 1, 1}, pf::PageRect{10, 20, 1, 1}, pf::PageRect{300, 470, 1, 1}})
		{
			const pf::OverlayRect o = pf::placeOverlay(g, r);
			const framework::ViewTouch t =
				framework::desktop::windowToView(view, o.x + o.width / 2, o.y + o.height / 2, 0);
			EXPECT_TRUE(t.x >= r.x && t.x <= r.x + 1 && t.y >= r.y && t.y <= r.y + 1)
				<< orientation << ": (" << r.x << ", " << r.y << ") came back as (" << t.x << ", " << t.y << ")";
		}
	}
}
