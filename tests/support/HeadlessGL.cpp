/*
 * Sets up an off-screen OpenGL ES context through EGL, gives it a framebuffer object to draw into
 * and turns the result into 0xAARRGGBB values. The constructor makes the context current before it
 * loads gGL and creates GL objects; the destructor deletes those objects before it lets the
 * context go. Both readers bind the framebuffer again first, so they work after a test has bound
 * another one, but they need the context still current.
 */
#include "HeadlessGL.h"
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <gr/ogles/EAGLBackbuffer.h>
#include <gr/ogles/GLDispatch.h>
#include <stdexcept>
#include <string>

using gr::gGL;

namespace
{

// The display is initialised once per process and kept: contexts come and go on it.
EGLDisplay display()
{
	// A throw inside the initialiser leaves the static unset, so the next call tries again.
	static EGLDisplay s_display = [] {
		auto getPlatformDisplay =
			reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
		if (getPlatformDisplay == nullptr)
			throw std::runtime_error("EGL has no eglGetPlatformDisplayEXT");
		EGLDisplay d = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
		if (d == EGL_NO_DISPLAY || !eglInitialize(d, nullptr, nullptr))
			throw std::runtime_error("surfaceless EGL display not available");
		return d;
	}();
	return s_display;
}

void fail(const char* what)
{
	throw std::runtime_error(
		std::string("HeadlessGL: ") + what + " failed, EGL error " + std::to_string(eglGetError()));
}

} // namespace

HeadlessGL::HeadlessGL(int width, int height, ColorFormat format) :
	m_width(width), m_height(height), m_context(nullptr), m_framebuffer(0), m_colorBuffer(0), m_depthBuffer(0)
{
	EGLDisplay d = display();
	if (!eglBindAPI(EGL_OPENGL_ES_API))
		fail("eglBindAPI");
	// EGL_SURFACE_TYPE defaults to EGL_WINDOW_BIT, so pbuffer support is asked for by name to
	// match configs of a display without windows.
	const EGLint configAttributes[] = {
		EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
	EGLConfig config;
	EGLint count = 0;
	// eglChooseConfig also succeeds when nothing matches, hence the test of count.
	if (!eglChooseConfig(d, configAttributes, &config, 1, &count) || count < 1)
		fail("eglChooseConfig");
	const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
	EGLContext c = eglCreateContext(d, config, EGL_NO_CONTEXT, contextAttributes);
	if (c == EGL_NO_CONTEXT)
		fail("eglCreateContext");
	m_context = c;
	if (!eglMakeCurrent(d, EGL_NO_SURFACE, EGL_NO_SURFACE, c))
	{
		eglDestroyContext(d, c);
		fail("eglMakeCurrent");
	}

	gr::loadPlatformGL();
	gGL.glGenFramebuffersOES(1, &m_framebuffer);
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
	gGL.glGenRenderbuffersOES(1, &m_colorBuffer);
	gGL.glBindRenderbufferOES(GL_RENDERBUFFER_OES, m_colorBuffer);
	gGL.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, format == RGBA8 ? GL_RGBA8_OES : GL_RGB565_OES, width, height);
	gGL.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, m_colorBuffer);
	gGL.glGenRenderbuffersOES(1, &m_depthBuffer);
	gGL.glBindRenderbufferOES(GL_RENDERBUFFER_OES, m_depthBuffer);
	gGL.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, width, height);
	gGL.glFramebufferRenderbufferOES(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, m_depthBuffer);
	gGL.glBindRenderbufferOES(GL_RENDERBUFFER_OES, 0);
	if (gGL.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
	{
		// A constructor that throws does not run its own destructor, so the GL names and the
		// context are released here.
		this->~HeadlessGL();
		throw std::runtime_error("HeadlessGL: framebuffer incomplete");
	}
	EAGLBackbufferFrameBuffer = m_framebuffer;
}

HeadlessGL::~HeadlessGL()
{
	if (m_context == nullptr)
		return;
	// The GL names go while their context is still current; after the eglMakeCurrent below, these
	// calls would have no context to act on.
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0);
	gGL.glDeleteFramebuffersOES(1, &m_framebuffer);
	gGL.glDeleteRenderbuffersOES(1, &m_colorBuffer);
	gGL.glDeleteRenderbuffersOES(1, &m_depthBuffer);
	EAGLBackbufferFrameBuffer = 0;
	eglMakeCurrent(display(), EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
	eglDestroyContext(display(), static_cast<EGLContext>(m_context));
	m_context = nullptr;
}

std::vector<uint32_t> HeadlessGL::readPixels() const
{
	std::vector<uint8_t> rgba(size_t(m_width) * m_height * 4);
	// Rows must be packed tightly to fit rgba: at width 3 a row takes 12 bytes, and an alignment
	// of 8 would pad it to 16.
	gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
	gGL.glReadPixels(0, 0, m_width, m_height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
	std::vector<uint32_t> out(size_t(m_width) * m_height);
	for (int y = 0; y < m_height; ++y)
	{
		// GL rows run bottom-up.
		const uint8_t* row = &rgba[size_t(m_height - 1 - y) * m_width * 4];
		for (int x = 0; x < m_width; ++x)
		{
			const uint8_t* p = row + x * 4;
			// Bytes 11 22 33 44 (hex, in the order R G B A) become 0x44112233. An RGB565 buffer
			// stores no alpha, which then reads as FF.
			out[size_t(y) * m_width + x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
		}
	}
	return out;
}

uint32_t HeadlessGL::pixel(int x, int y) const
{
	uint8_t p[4] = {};
	gGL.glPixelStorei(GL_PACK_ALIGNMENT, 1);
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_framebuffer);
	// Flips y as readPixels does: at height 480, y = 0 reads GL row 479. GL leaves values outside
	// the frame undefined, so x and y must lie inside it.
	gGL.glReadPixels(x, m_height - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
	return uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
}
