#include <gr/ogles/GLDispatch.h>
#include <EGL/egl.h>

// Mesa through glvnd: libGLESv1_CM exports the core OpenGL ES 1.1 functions, but not the
// extension functions (framebuffer objects, draw texture, buffer mapping); those come from
// eglGetProcAddress, which answers with dispatch stubs even before a context is current.

namespace gr
{

namespace
{

template <class F>
void lookUp(F& slot, const char* name)
{
	slot = reinterpret_cast<F>(eglGetProcAddress(name));
}

GLDispatch makePlatformGL()
{
	GLDispatch t = {};
#define MOPT_GL_CORE(ret, name, params, args) t.name = &::name;
#define MOPT_GL_EXT(ret, name, params, args) lookUp(t.name, #name);
#include <gr/ogles/GLFunctionList.h>
	return t;
}

} // namespace

const GLDispatch& platformGL()
{
	static const GLDispatch s_table = makePlatformGL();
	return s_table;
}

} // gr
