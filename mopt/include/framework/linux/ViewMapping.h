#ifndef FRAMEWORK_LINUX_VIEWMAPPING_H
#define FRAMEWORK_LINUX_VIEWMAPPING_H

#include <framework/MyEAGLViewController.h>

namespace framework
{
namespace desktop
{

/**
 * The window shows the portrait backbuffer upright for the rendering context's orientation
 * (turned a quarter for 1 and 3), as large as it fits with its own aspect, with bars beside it
 * (fitView). These map between the two.
 */
struct ViewGeometry
{
	/** The window's size in its own pixels. */
	int windowWidth;
	int windowHeight;
	/** The portrait backbuffer's size in pixels. */
	int backingWidth;
	int backingHeight;
	/** Backbuffer pixels per view point. */
	float contentScale;
	int orientation;
};

/** A rectangle of window pixels. */
struct ViewRect
{
	int x;
	int y;
	int width;
	int height;
};

/**
 * Where a picture of pictureWidth by pictureHeight pixels goes in a window: the largest
 * rectangle of the picture's aspect, centred, with bars on the other two sides; the whole window
 * when the aspects agree.
 */
ViewRect fitView(int windowWidth, int windowHeight, int pictureWidth, int pictureHeight);

/**
 * The view point of a window pixel: the point whose pixel the controller turns, through the
 * context's orientation transform, into the backbuffer's logical pixel under that window pixel.
 * A pixel on a bar counts as the nearest edge of the picture.
 */
ViewTouch windowToView(const ViewGeometry& g, int windowX, int windowY, uint32_t id);

/** The backbuffer's size as the window shows it: width and height swap for orientations 1 and 3. */
void logicalSize(int backingWidth, int backingHeight, int orientation, int& width, int& height);

/** The portrait backbuffer pixel (top row 0) that the window shows at logical pixel (x, y). */
void logicalToBacking(int backingWidth, int backingHeight, int orientation, int x, int y, int& px, int& py);

} // desktop
} // framework

#endif
