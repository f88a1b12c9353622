#include <framework/linux/ViewMapping.h>
#include <cstdint>

namespace framework
{
namespace desktop
{

void logicalSize(int backingWidth, int backingHeight, int orientation, int& width, int& height)
{
	const bool turned = orientation == 1 || orientation == 3;
	width = turned ? backingHeight : backingWidth;
	height = turned ? backingWidth : backingHeight;
}

void logicalToBacking(int w, int h, int orientation, int x, int y, int& px, int& py)
{
	switch (orientation)
	{
	case 1:
		px = w - 1 - y;
		py = x;
		break;
	case 2:
		px = w - 1 - x;
		py = h - 1 - y;
		break;
	case 3:
		px = y;
		py = h - 1 - x;
		break;
	default:
		px = x;
		py = y;
		break;
	}
}

ViewTouch windowToView(const ViewGeometry& g, int windowX, int windowY, uint32_t id)
{
	int lw = 0;
	int lh = 0;
	logicalSize(g.backingWidth, g.backingHeight, g.orientation, lw, lh);
	// A drag may leave the window; a touch never leaves the screen.
	if (g.windowWidth > 0)
		windowX = windowX < 0 ? 0 : windowX >= g.windowWidth ? g.windowWidth - 1 : windowX;
	if (g.windowHeight > 0)
		windowY = windowY < 0 ? 0 : windowY >= g.windowHeight ? g.windowHeight - 1 : windowY;
	// The logical pixel under the window pixel.
	const int x = g.windowWidth > 0 ? int(int64_t(windowX) * lw / g.windowWidth) : windowX;
	const int y = g.windowHeight > 0 ? int(int64_t(windowY) * lh / g.windowHeight) : windowY;
	// Undo the context's touch transform (which works on whole pixels: x = py, y = height - px
	// for orientation 1, and so on) so that it gives back (x, y).
	int px = x;
	int py = y;
	switch (g.orientation)
	{
	case 1:
		px = g.backingWidth - y;
		py = x;
		break;
	case 2:
		px = g.backingWidth - x;
		py = g.backingHeight - y;
		break;
	case 3:
		px = y;
		py = g.backingHeight - x;
		break;
	default: break;
	}
	// The middle of the pixel, in points, so that scaling back and truncating finds the pixel again.
	const float scale = g.contentScale > 0 ? g.contentScale : 1.0f;
	ViewTouch t;
	t.id = id;
	t.x = (float(px) + 0.5f) / scale;
	t.y = (float(py) + 0.5f) / scale;
	return t;
}

} // desktop
} // framework
