#ifndef FRAMEWORK_GLSURFACE_H
#define FRAMEWORK_GLSURFACE_H

#include <GLES/gl.h>

namespace framework
{

/**
 * The platform's side of the GL view: the GL context the game draws with, and the place where a
 * finished frame is shown. The view renders into a texture of its own; showing it is the
 * surface's business (a window, or nothing at all when there is no display).
 */
class GLSurface
{
public:
	virtual ~GLSurface() {}

	/** Makes the game's GL context current; false when that fails. */
	virtual bool makeCurrent() = 0;

	/** Shows the colour texture (width by height pixels, portrait, rows bottom-up as GL has them). */
	virtual void present(GLuint colorTexture, int width, int height) = 0;
};

} // framework

#endif
