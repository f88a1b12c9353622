#ifndef FRAMEWORK_LINUX_FRAMETURN_H
#define FRAMEWORK_LINUX_FRAMETURN_H

#include <cstdint>

namespace framework
{
namespace desktop
{

/**
 * Turns a portrait frame as glReadPixels gives it (backingWidth by backingHeight pixels, bottom
 * row first) upright for the orientation, as the window shows it: logical rows top first,
 * dstPitch pixels apart, each pixel 32-bit ARGB (GL's BGRA bytes).
 */
void turnFrame(const uint32_t* bgra, int backingWidth, int backingHeight, int orientation, uint32_t* dst, int dstPitch);

/**
 * The same from RGB 565 pixels, each channel widened to 8 bits by repeating its high bits (as GL
 * widens them when it reads a 565 framebuffer as bytes), alpha 255.
 */
void turnFrame(
	const uint16_t* rgb565, int backingWidth, int backingHeight, int orientation, uint32_t* dst, int dstPitch);

} // desktop
} // framework

#endif
