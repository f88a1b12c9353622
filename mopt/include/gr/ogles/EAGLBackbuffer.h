#ifndef GR_OGLES_EAGLBACKBUFFER_H
#define GR_OGLES_EAGLBACKBUFFER_H

#include <GLES/gl.h>

/**
 * OpenGL framebuffer name of the screen. The GL view writes it when it builds its framebuffer;
 * the rendering context binds it whenever drawing returns to the screen.
 */
extern GLuint EAGLBackbufferFrameBuffer;

#endif
