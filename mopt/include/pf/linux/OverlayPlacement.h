#ifndef PF_LINUX_OVERLAYPLACEMENT_H
#define PF_LINUX_OVERLAYPLACEMENT_H

#include <pf/AffineTransform.h>

namespace pf
{

/**
 * Where the game's view lies on the desktop: its window, which shows the upright (portrait)
 * screen of screenWidth by screenHeight points turned a quarter for orientations 1 and 3 and
 * stretched to the window.
 */
struct OverlayGeometry
{
	int windowX;
	int windowY;
	int windowWidth;
	int windowHeight;
	float screenWidth;
	float screenHeight;
	int orientation;
};

/** A rectangle in desktop pixels. */
struct OverlayRect
{
	int x;
	int y;
	int width;
	int height;
};

/**
 * The desktop rectangle that shows a rectangle of the upright screen (in points). A page turned
 * with the game's orientation comes out upright in the window, so a window that cannot turn its
 * content shows it as the game's players see it.
 */
OverlayRect placeOverlay(const OverlayGeometry& geometry, const PageRect& screenRect);

} // pf

#endif
