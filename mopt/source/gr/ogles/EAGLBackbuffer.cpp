/*
 * Framebuffer name the context binds when no render target is set.
 */
#include <gr/ogles/EAGLBackbuffer.h>

GLuint EAGLBackbufferFrameBuffer = 0;
