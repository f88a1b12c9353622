#ifndef BANNERLAYOUT_H
#define BANNERLAYOUT_H

#include <lang/String.h>

/**
 * Where the banner's container lies: a strip as long as the landscape screen is wide and 64
 * points high, turned a quarter turn and centred along the long edge of the portrait screen that
 * is the top of the landscape screen. Points in the portrait screen's coordinates.
 */
struct BannerLayout
{
	/** The container's frame before turning. */
	float width = 0;
	float height = 0;
	/** The quarter turn in radians (positive: clockwise on the screen). */
	float angle = 0;
	/** The container's centre after turning. */
	float centerX = 0;
	float centerY = 0;

	/**
	 * The layout for the rendering context's orientation (0 to 3) on a screen of the given
	 * bounds (portrait width and height) under the given system version, whose status bar sets
	 * the container's distance from the edge.
	 */
	static BannerLayout forScreen(
		int orientation, float screenWidth, float screenHeight, const lang::String& systemVersion);
};

#endif
