/*
 * Converts a page's rectangle on the upright screen into desktop window coordinates, by turning it
 * with the orientation, scaling it to the game's picture and adding the picture's position.
 */
#include <pf/linux/OverlayPlacement.h>
#include <algorithm>
#include <cmath>

namespace pf
{

namespace
{

/** A point of the upright screen in the game's view as the window shows it (logical points). */
void toLogical(const OverlayGeometry& g, float px, float py, float& lx, float& ly)
{
	switch (g.orientation)
	{
	case 1:
		lx = py;
		ly = g.screenWidth - px;
		break;
	case 2:
		lx = g.screenWidth - px;
		ly = g.screenHeight - py;
		break;
	case 3:
		lx = g.screenHeight - py;
		ly = px;
		break;
	default:
		lx = px;
		ly = py;
		break;
	}
}

} // namespace

OverlayRect placeOverlay(const OverlayGeometry& g, const PageRect& r)
{
	const bool turned = g.orientation == 1 || g.orientation == 3;
	const float logicalWidth = turned ? g.screenHeight : g.screenWidth;
	const float logicalHeight = turned ? g.screenWidth : g.screenHeight;
	float x0, y0, x1, y1;
	// Turning can swap which corner is left or top, hence the min and max below. On a 320 by 480
	// screen in orientation 1, corners (10, 20) and (110, 70) become (20, 310) and (70, 210).
	toLogical(g, r.x, r.y, x0, y0);
	toLogical(g, r.x + r.width, r.y + r.height, x1, y1);
	const float sx = logicalWidth > 0 ? g.windowWidth / logicalWidth : 0;
	const float sy = logicalHeight > 0 ? g.windowHeight / logicalHeight : 0;
	// Edges are rounded rather than sizes, so pages that share an edge stay flush.
	const int left = int(std::lround(std::min(x0, x1) * sx));
	const int top = int(std::lround(std::min(y0, y1) * sy));
	const int right = int(std::lround(std::max(x0, x1) * sx));
	const int bottom = int(std::lround(std::max(y0, y1) * sy));
	const OverlayRect out = {g.windowX + left, g.windowY + top, right - left, bottom - top};
	return out;
}

} // pf
