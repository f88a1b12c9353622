#ifndef CAMERA_H
#define CAMERA_H

/**
 * The camera of one frame: the top-left point of the screen in world pixels, the screen pixels
 * per world pixel, and the physics simulation scale (world pixels per physics unit of theme
 * sprite positions).
 */
struct Camera
{
	float left = 0, top = 0;
	float worldScale = 1.f;
	float physicsScale = 1.f;
};

#endif
