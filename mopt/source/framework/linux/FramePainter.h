#ifndef FRAMEWORK_LINUX_FRAMEPAINTER_H
#define FRAMEWORK_LINUX_FRAMEPAINTER_H

#include <GLES/gl.h>

namespace framework
{
namespace desktop
{

/**
 * Paints the game's portrait colour texture upright for the orientation into the current
 * framebuffer, as large as it fits with its own aspect and black bars beside it. It works in a
 * context of its own, whose state it sets once and nobody else changes.
 */
class FramePainter
{
public:
	/** Sets the state of the current context for painting. */
	void setUp();

	/**
	 * Paints the texture of backingWidth by backingHeight pixels into a framebuffer of width by
	 * height pixels. topRowFirst puts the picture's top row at the framebuffer's row 0, so that
	 * glReadPixels gives the rows top first, as windows store them.
	 */
	void paint(GLuint texture, int backingWidth, int backingHeight, int orientation, int width, int height,
		bool topRowFirst) const;
};

} // desktop
} // framework

#endif
