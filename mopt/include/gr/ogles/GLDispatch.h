#ifndef GR_OGLES_GLDISPATCH_H
#define GR_OGLES_GLDISPATCH_H

#include <GLES/gl.h>
#include <GLES/glext.h>

namespace gr
{

/**
 * One pointer per OpenGL ES function that the graphics layer calls. Every GL call of the layer
 * goes through the table in gGL, so that the platform can supply functions that its GL library
 * does not export (the framebuffer-object extension is only reachable through eglGetProcAddress)
 * and tests can put a recording GL in its place.
 */
struct GLDispatch
{
#define MOPT_GL_CORE(ret, name, params, args) ret(GL_APIENTRYP name) params;
#define MOPT_GL_EXT(ret, name, params, args) ret(GL_APIENTRYP name) params;
#include <gr/ogles/GLFunctionList.h>
};

/** The table that the graphics layer calls through. Empty until loadPlatformGL() fills it. */
extern GLDispatch gGL;

/**
 * Fills gGL with the platform's GL functions unless it already holds a table (the platform's,
 * or one that a test installed). Call once a GL context can be made current; idempotent.
 */
void loadPlatformGL();

/** The platform's own GL functions, loaded on first use. */
const GLDispatch& platformGL();

/**
 * True when the GL_EXTENSIONS string of the current context holds `name` as a whole token:
 * an occurrence counts only at the start of the string or after a space, and only when the
 * string ends or a space follows it. The string is asked for at every call.
 */
bool hasGLExtension(const char* name);

} // gr

#endif
