/*
 * Makes OpenGL ES contexts that need no window or surface, on one EGL display shared by the whole
 * process. The first call to surfacelessDisplay opens that display, and later calls get the same
 * result, a failure included. A newly constructed context is left current on the thread that made
 * it.
 */
#include "SurfacelessGL.h"
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <EGL/eglext.h>

namespace framework
{
namespace desktop
{

namespace
{

[[noreturn]] void fail(const char* what, const char* why)
{
	lang::throwError(gr::GraphicsException(lang::Format("{0} failed: {1}", what, why)));
}

EGLDisplay surfacelessDisplay()
{
	// Initialised once and kept: terminating the display unloads the driver, and contexts come
	// and go on it.
	static EGLDisplay s_display = [] {
		auto getPlatformDisplay =
			reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
		if (getPlatformDisplay == nullptr)
			return EGL_NO_DISPLAY;
		EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
		if (d != EGL_NO_DISPLAY && !eglInitialize(d, nullptr, nullptr))
			d = EGL_NO_DISPLAY;
		return d;
	}();
	return s_display;
}

} // namespace

bool openSurfacelessDisplay() { return surfacelessDisplay() != EGL_NO_DISPLAY; }

SurfacelessContext::SurfacelessContext(const SurfacelessContext* share) :
	m_display(surfacelessDisplay()), m_context(EGL_NO_CONTEXT)
{
	if (m_display == EGL_NO_DISPLAY)
		fail("Opening a surfaceless EGL display", "not available");
	// EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT, which would ask for window support, so pbuffer
	// support is named instead; no pbuffer is created here.
	const EGLint configAttributes[] = {
		EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
	EGLConfig config;
	EGLint count = 0;
	// eglChooseConfig also succeeds when nothing matches, so count has to be tested as well.
	if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(m_display, configAttributes, &config, 1, &count) ||
		count < 1)
		fail("Choosing an OpenGL ES 1 configuration", "none");
	const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
	m_context =
		eglCreateContext(m_display, config, share != nullptr ? share->m_context : EGL_NO_CONTEXT, contextAttributes);
	if (m_context == EGL_NO_CONTEXT)
		fail("Creating an OpenGL ES 1.1 context", "eglCreateContext");
	if (!makeCurrent())
	{
		// The destructor does not run for an object whose constructor throws, so the context is
		// destroyed here.
		eglDestroyContext(m_display, m_context);
		fail("Making the OpenGL ES context current", "eglMakeCurrent");
	}
}

SurfacelessContext::~SurfacelessContext()
{
	// EGL puts off destroying a context while it is current, so it is released first. The test
	// sees only the calling thread's current context.
	if (eglGetCurrentContext() == m_context)
		eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	eglDestroyContext(m_display, m_context);
}

bool SurfacelessContext::makeCurrent() const
{
	return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
}

} // desktop
} // framework
