// The OpenGL ES 1.1 functions that the graphics layer calls, listed once for the dispatch table,
// its platform loader and the test doubles. No include guard: every user defines the two macros
// MOPT_GL_CORE (functions of the core library) and MOPT_GL_EXT (extension functions that must be
// looked up at run time) before it includes this list, and the list undefines them at its end.
// Each entry is (return type, name, parameter list, argument list).

MOPT_GL_CORE(void, glAlphaFunc, (GLenum func, GLfloat ref), (func, ref))
MOPT_GL_CORE(void, glClearColor, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))
MOPT_GL_CORE(void, glClearDepthf, (GLfloat d), (d))
MOPT_GL_CORE(void, glClipPlanef, (GLenum p, const GLfloat* eqn), (p, eqn))
MOPT_GL_CORE(void, glColor4f, (GLfloat red, GLfloat green, GLfloat blue, GLfloat alpha), (red, green, blue, alpha))
MOPT_GL_CORE(void, glDepthRangef, (GLfloat n, GLfloat f), (n, f))
MOPT_GL_CORE(void, glFogf, (GLenum pname, GLfloat param), (pname, param))
MOPT_GL_CORE(void, glFogfv, (GLenum pname, const GLfloat* params), (pname, params))
MOPT_GL_CORE(void, glFrustumf, (GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f), (l, r, b, t, n, f))
MOPT_GL_CORE(void, glGetClipPlanef, (GLenum plane, GLfloat* equation), (plane, equation))
MOPT_GL_CORE(void, glGetFloatv, (GLenum pname, GLfloat* data), (pname, data))
MOPT_GL_CORE(void, glGetLightfv, (GLenum light, GLenum pname, GLfloat* params), (light, pname, params))
MOPT_GL_CORE(void, glGetMaterialfv, (GLenum face, GLenum pname, GLfloat* params), (face, pname, params))
MOPT_GL_CORE(void, glGetTexEnvfv, (GLenum target, GLenum pname, GLfloat* params), (target, pname, params))
MOPT_GL_CORE(void, glGetTexParameterfv, (GLenum target, GLenum pname, GLfloat* params), (target, pname, params))
MOPT_GL_CORE(void, glLightModelf, (GLenum pname, GLfloat param), (pname, param))
MOPT_GL_CORE(void, glLightModelfv, (GLenum pname, const GLfloat* params), (pname, params))
MOPT_GL_CORE(void, glLightf, (GLenum light, GLenum pname, GLfloat param), (light, pname, param))
MOPT_GL_CORE(void, glLightfv, (GLenum light, GLenum pname, const GLfloat* params), (light, pname, params))
MOPT_GL_CORE(void, glLineWidth, (GLfloat width), (width))
MOPT_GL_CORE(void, glLoadMatrixf, (const GLfloat* m), (m))
MOPT_GL_CORE(void, glMaterialf, (GLenum face, GLenum pname, GLfloat param), (face, pname, param))
MOPT_GL_CORE(void, glMaterialfv, (GLenum face, GLenum pname, const GLfloat* params), (face, pname, params))
MOPT_GL_CORE(void, glMultMatrixf, (const GLfloat* m), (m))
MOPT_GL_CORE(void, glMultiTexCoord4f, (GLenum target, GLfloat s, GLfloat t, GLfloat r, GLfloat q), (target, s, t, r, q))
MOPT_GL_CORE(void, glNormal3f, (GLfloat nx, GLfloat ny, GLfloat nz), (nx, ny, nz))
MOPT_GL_CORE(void, glOrthof, (GLfloat l, GLfloat r, GLfloat b, GLfloat t, GLfloat n, GLfloat f), (l, r, b, t, n, f))
MOPT_GL_CORE(void, glPointParameterf, (GLenum pname, GLfloat param), (pname, param))
MOPT_GL_CORE(void, glPointParameterfv, (GLenum pname, const GLfloat* params), (pname, params))
MOPT_GL_CORE(void, glPointSize, (GLfloat size), (size))
MOPT_GL_CORE(void, glPolygonOffset, (GLfloat factor, GLfloat units), (factor, units))
MOPT_GL_CORE(void, glRotatef, (GLfloat angle, GLfloat x, GLfloat y, GLfloat z), (angle, x, y, z))
MOPT_GL_CORE(void, glScalef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
MOPT_GL_CORE(void, glTexEnvf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))
MOPT_GL_CORE(void, glTexEnvfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params))
MOPT_GL_CORE(void, glTexParameterf, (GLenum target, GLenum pname, GLfloat param), (target, pname, param))
MOPT_GL_CORE(void, glTexParameterfv, (GLenum target, GLenum pname, const GLfloat* params), (target, pname, params))
MOPT_GL_CORE(void, glTranslatef, (GLfloat x, GLfloat y, GLfloat z), (x, y, z))
MOPT_GL_CORE(void, glActiveTexture, (GLenum texture), (texture))
MOPT_GL_CORE(void, glBindBuffer, (GLenum target, GLuint buffer), (target, buffer))
MOPT_GL_CORE(void, glBindTexture, (GLenum target, GLuint texture), (target, texture))
MOPT_GL_CORE(void, glBlendFunc, (GLenum sfactor, GLenum dfactor), (sfactor, dfactor))
MOPT_GL_CORE(
	void, glBufferData, (GLenum target, GLsizeiptr size, const void* data, GLenum usage), (target, size, data, usage))
MOPT_GL_CORE(void, glBufferSubData, (GLenum target, GLintptr offset, GLsizeiptr size, const void* data),
	(target, offset, size, data))
MOPT_GL_CORE(void, glClear, (GLbitfield mask), (mask))
MOPT_GL_CORE(void, glClearStencil, (GLint s), (s))
MOPT_GL_CORE(void, glClientActiveTexture, (GLenum texture), (texture))
MOPT_GL_CORE(void, glColor4ub, (GLubyte red, GLubyte green, GLubyte blue, GLubyte alpha), (red, green, blue, alpha))
MOPT_GL_CORE(
	void, glColorMask, (GLboolean red, GLboolean green, GLboolean blue, GLboolean alpha), (red, green, blue, alpha))
MOPT_GL_CORE(
	void, glColorPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer), (size, type, stride, pointer))
MOPT_GL_CORE(void, glCompressedTexImage2D,
	(GLenum target, GLint level, GLenum internalformat, GLsizei width, GLsizei height, GLint border, GLsizei imageSize,
		const void* data),
	(target, level, internalformat, width, height, border, imageSize, data))
MOPT_GL_CORE(void, glCompressedTexSubImage2D,
	(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,
		GLsizei imageSize, const void* data),
	(target, level, xoffset, yoffset, width, height, format, imageSize, data))
MOPT_GL_CORE(void, glCopyTexImage2D,
	(GLenum target, GLint level, GLenum internalformat, GLint x, GLint y, GLsizei width, GLsizei height, GLint border),
	(target, level, internalformat, x, y, width, height, border))
MOPT_GL_CORE(void, glCopyTexSubImage2D,
	(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLint x, GLint y, GLsizei width, GLsizei height),
	(target, level, xoffset, yoffset, x, y, width, height))
MOPT_GL_CORE(void, glCullFace, (GLenum mode), (mode))
MOPT_GL_CORE(void, glDeleteBuffers, (GLsizei n, const GLuint* buffers), (n, buffers))
MOPT_GL_CORE(void, glDeleteTextures, (GLsizei n, const GLuint* textures), (n, textures))
MOPT_GL_CORE(void, glDepthFunc, (GLenum func), (func))
MOPT_GL_CORE(void, glDepthMask, (GLboolean flag), (flag))
MOPT_GL_CORE(void, glDisable, (GLenum cap), (cap))
MOPT_GL_CORE(void, glDisableClientState, (GLenum array), (array))
MOPT_GL_CORE(void, glDrawArrays, (GLenum mode, GLint first, GLsizei count), (mode, first, count))
MOPT_GL_CORE(
	void, glDrawElements, (GLenum mode, GLsizei count, GLenum type, const void* indices), (mode, count, type, indices))
MOPT_GL_CORE(void, glEnable, (GLenum cap), (cap))
MOPT_GL_CORE(void, glEnableClientState, (GLenum array), (array))
MOPT_GL_CORE(void, glFinish, (void), ())
MOPT_GL_CORE(void, glFlush, (void), ())
MOPT_GL_CORE(void, glFrontFace, (GLenum mode), (mode))
MOPT_GL_CORE(void, glGetBooleanv, (GLenum pname, GLboolean* data), (pname, data))
MOPT_GL_CORE(void, glGetBufferParameteriv, (GLenum target, GLenum pname, GLint* params), (target, pname, params))
MOPT_GL_CORE(void, glGenBuffers, (GLsizei n, GLuint* buffers), (n, buffers))
MOPT_GL_CORE(void, glGenTextures, (GLsizei n, GLuint* textures), (n, textures))
MOPT_GL_CORE(GLenum, glGetError, (void), ())
MOPT_GL_CORE(void, glGetFixedv, (GLenum pname, GLfixed* params), (pname, params))
MOPT_GL_CORE(void, glGetIntegerv, (GLenum pname, GLint* data), (pname, data))
MOPT_GL_CORE(void, glGetPointerv, (GLenum pname, void** params), (pname, params))
MOPT_GL_CORE(const GLubyte*, glGetString, (GLenum name), (name))
MOPT_GL_CORE(void, glGetTexEnviv, (GLenum target, GLenum pname, GLint* params), (target, pname, params))
MOPT_GL_CORE(void, glGetTexParameteriv, (GLenum target, GLenum pname, GLint* params), (target, pname, params))
MOPT_GL_CORE(void, glHint, (GLenum target, GLenum mode), (target, mode))
MOPT_GL_CORE(GLboolean, glIsBuffer, (GLuint buffer), (buffer))
MOPT_GL_CORE(GLboolean, glIsEnabled, (GLenum cap), (cap))
MOPT_GL_CORE(GLboolean, glIsTexture, (GLuint texture), (texture))
MOPT_GL_CORE(void, glLoadIdentity, (void), ())
MOPT_GL_CORE(void, glLogicOp, (GLenum opcode), (opcode))
MOPT_GL_CORE(void, glMatrixMode, (GLenum mode), (mode))
MOPT_GL_CORE(void, glNormalPointer, (GLenum type, GLsizei stride, const void* pointer), (type, stride, pointer))
MOPT_GL_CORE(void, glPixelStorei, (GLenum pname, GLint param), (pname, param))
MOPT_GL_CORE(void, glReadPixels,
	(GLint x, GLint y, GLsizei width, GLsizei height, GLenum format, GLenum type, void* pixels),
	(x, y, width, height, format, type, pixels))
MOPT_GL_CORE(void, glSampleCoverage, (GLfloat value, GLboolean invert), (value, invert))
MOPT_GL_CORE(void, glScissor, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))
MOPT_GL_CORE(void, glShadeModel, (GLenum mode), (mode))
MOPT_GL_CORE(void, glStencilFunc, (GLenum func, GLint ref, GLuint mask), (func, ref, mask))
MOPT_GL_CORE(void, glStencilMask, (GLuint mask), (mask))
MOPT_GL_CORE(void, glStencilOp, (GLenum fail, GLenum zfail, GLenum zpass), (fail, zfail, zpass))
MOPT_GL_CORE(void, glTexCoordPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),
	(size, type, stride, pointer))
MOPT_GL_CORE(void, glTexEnvi, (GLenum target, GLenum pname, GLint param), (target, pname, param))
MOPT_GL_CORE(void, glTexEnviv, (GLenum target, GLenum pname, const GLint* params), (target, pname, params))
MOPT_GL_CORE(void, glTexImage2D,
	(GLenum target, GLint level, GLint internalformat, GLsizei width, GLsizei height, GLint border, GLenum format,
		GLenum type, const void* pixels),
	(target, level, internalformat, width, height, border, format, type, pixels))
MOPT_GL_CORE(void, glTexParameteri, (GLenum target, GLenum pname, GLint param), (target, pname, param))
MOPT_GL_CORE(void, glTexParameteriv, (GLenum target, GLenum pname, const GLint* params), (target, pname, params))
MOPT_GL_CORE(void, glTexSubImage2D,
	(GLenum target, GLint level, GLint xoffset, GLint yoffset, GLsizei width, GLsizei height, GLenum format,
		GLenum type, const void* pixels),
	(target, level, xoffset, yoffset, width, height, format, type, pixels))
MOPT_GL_CORE(void, glVertexPointer, (GLint size, GLenum type, GLsizei stride, const void* pointer),
	(size, type, stride, pointer))
MOPT_GL_CORE(void, glViewport, (GLint x, GLint y, GLsizei width, GLsizei height), (x, y, width, height))

MOPT_GL_EXT(void, glPointSizePointerOES, (GLenum type, GLsizei stride, const void* pointer), (type, stride, pointer))
MOPT_GL_EXT(GLboolean, glIsRenderbufferOES, (GLuint renderbuffer), (renderbuffer))
MOPT_GL_EXT(void, glBindRenderbufferOES, (GLenum target, GLuint renderbuffer), (target, renderbuffer))
MOPT_GL_EXT(void, glDeleteRenderbuffersOES, (GLsizei n, const GLuint* renderbuffers), (n, renderbuffers))
MOPT_GL_EXT(void, glGenRenderbuffersOES, (GLsizei n, GLuint* renderbuffers), (n, renderbuffers))
MOPT_GL_EXT(void, glRenderbufferStorageOES, (GLenum target, GLenum internalformat, GLsizei width, GLsizei height),
	(target, internalformat, width, height))
MOPT_GL_EXT(GLboolean, glIsFramebufferOES, (GLuint framebuffer), (framebuffer))
MOPT_GL_EXT(void, glBindFramebufferOES, (GLenum target, GLuint framebuffer), (target, framebuffer))
MOPT_GL_EXT(void, glDeleteFramebuffersOES, (GLsizei n, const GLuint* framebuffers), (n, framebuffers))
MOPT_GL_EXT(void, glGenFramebuffersOES, (GLsizei n, GLuint* framebuffers), (n, framebuffers))
MOPT_GL_EXT(GLenum, glCheckFramebufferStatusOES, (GLenum target), (target))
MOPT_GL_EXT(void, glFramebufferRenderbufferOES,
	(GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer),
	(target, attachment, renderbuffertarget, renderbuffer))
MOPT_GL_EXT(void, glFramebufferTexture2DOES,
	(GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level),
	(target, attachment, textarget, texture, level))
MOPT_GL_EXT(void, glGenerateMipmapOES, (GLenum target), (target))
MOPT_GL_EXT(
	void, glDrawTexfOES, (GLfloat x, GLfloat y, GLfloat z, GLfloat width, GLfloat height), (x, y, z, width, height))
MOPT_GL_EXT(void*, glMapBufferOES, (GLenum target, GLenum access), (target, access))
MOPT_GL_EXT(GLboolean, glUnmapBufferOES, (GLenum target), (target))

#undef MOPT_GL_CORE
#undef MOPT_GL_EXT
