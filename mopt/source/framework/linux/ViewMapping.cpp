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

ViewRect fitView(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight)
{
	ViewRect r = {0, 0, windowWidth, windowHeight};
	if (windowWidth <= 0 || windowHeight <= 0 || pictureWidth <= 0 || pictureHeight <= 0)
		return r;
	// Compare the aspects without rounding: w / h against pw / ph.
	const int64_t wide = int64_t(windowWidth) * pictureHeight;
	const int64_t tall = int64_t(windowHeight) * pictureWidth;
	if (wide > tall)
		r.width = int((tall + pictureHeight / 2) / pictureHeight);
	else if (wide < tall)
		r.height = int((wide + pictureWidth / 2) / pictureWidth);
	r.x = (windowWidth - r.width) / 2;
	r.y = (windowHeight - r.height) / 2;
	return r;
}

ViewTouch windowToView(const ViewGeometry& g, int windowX, int windowY, uint32_t id)
{
	int lw = 0;
	int lh = 0;
	logicalSize(g.backingWidth, g.backingHeight, g.orientation, lw, lh);
	const ViewRect view = fitView(g.windowWidth, g.windowHeight, lw, lh);
	windowX -= view.x;
	windowY -= view.y;
	// A drag may leave the picture; a touch never leaves the screen.
	if (view.width > 0)
		windowX = windowX < 0 ? 0 : windowX >= view.width ? view.width - 1 : windowX;
	if (view.height > 0)
		windowY = windowY < 0 ? 0 : windowY >= view.height ? view.height - 1 : windowY;
	// The logical pixel under the window pixel.
	const int x = view.width > 0 ? int(int64_t(windowX) * lw / view.width) : windowX;
	const int y = view.height > 0 ? int(int64_t(windowY) * lh / view.height) : windowY;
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
