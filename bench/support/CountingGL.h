#ifndef BENCH_SUPPORT_COUNTINGGL_H
#define BENCH_SUPPORT_COUNTINGGL_H

// A GL that draws nothing and counts calls, so that a benchmark measures the CPU side of the
// graphics layer alone. Names are handed out in increasing order; queries answer what a small
// device would (maximum texture size 2048, no extensions).
#include <gr/ogles/GLDispatch.h>

namespace bench
{

struct CountingGL
{
	static long& calls()
	{
		static long s_calls = 0;
		return s_calls;
	}

	static long& draws()
	{
		static long s_draws = 0;
		return s_draws;
	}

	template <class R>
	static R zero()
	{
		return R();
	}

	static void GL_APIENTRY genNames(GLsizei n, GLuint* names)
	{
		static GLuint s_next = 1;
		++calls();
		for (GLsizei i = 0; i < n; ++i)
			names[i] = s_next++;
	}

	static void GL_APIENTRY getIntegerv(GLenum pname, GLint* data)
	{
		++calls();
		*data = pname == GL_MAX_TEXTURE_SIZE ? 2048 : 0;
	}

	static const GLubyte* GL_APIENTRY getString(GLenum)
	{
		++calls();
		return reinterpret_cast<const GLubyte*>("");
	}

	static GLenum GL_APIENTRY checkFramebufferStatus(GLenum)
	{
		++calls();
		return GL_FRAMEBUFFER_COMPLETE_OES;
	}

	static void GL_APIENTRY drawArrays(GLenum, GLint, GLsizei)
	{
		++calls();
		++draws();
	}

	static void GL_APIENTRY drawElements(GLenum, GLsizei, GLenum, const void*)
	{
		++calls();
		++draws();
	}

	/** Puts the counting GL into gr::gGL. */
	static void install()
	{
#define MOPT_GL_CORE(ret, name, params, args)                                                                          \
	gr::gGL.name = [] params -> ret {                                                                                  \
		++calls();                                                                                                     \
		return zero<ret>();                                                                                            \
	};
#define MOPT_GL_EXT(ret, name, params, args) MOPT_GL_CORE(ret, name, params, args)
#include <gr/ogles/GLFunctionList.h>
		gr::gGL.glGenTextures = &genNames;
		gr::gGL.glGenBuffers = &genNames;
		gr::gGL.glGenFramebuffersOES = &genNames;
		gr::gGL.glGenRenderbuffersOES = &genNames;
		gr::gGL.glGetIntegerv = &getIntegerv;
		gr::gGL.glGetString = &getString;
		gr::gGL.glCheckFramebufferStatusOES = &checkFramebufferStatus;
		gr::gGL.glDrawArrays = &drawArrays;
		gr::gGL.glDrawElements = &drawElements;
	}
};

} // bench

#endif
