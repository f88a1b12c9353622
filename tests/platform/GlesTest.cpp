// A headless OpenGL ES 1.1 context (EGL, surfaceless) with framebuffer objects.
#include <gtest/gtest.h>

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES/gl.h>
#include <GLES/glext.h>

#include <cstring>

namespace
{

// The display stays initialised until the process ends: terminating it unloads Mesa's driver,
// whose one-time allocations the leak checker then reports from an unknown module.
struct HeadlessContext
{
	// Both handles start at EGL's "none" values, which lets the destructor see how far the setup
	// got when an assertion leaves the test early.
	EGLDisplay display = EGL_NO_DISPLAY;
	EGLContext context = EGL_NO_CONTEXT;

	~HeadlessContext()
	{
		if (display == EGL_NO_DISPLAY)
			return;
		// A context that is still current would only be marked for deletion by eglDestroyContext,
		// so it is released first. eglReleaseThread then drops EGL's per-thread state.
		eglMakeCurrent(display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
		if (context != EGL_NO_CONTEXT)
			eglDestroyContext(display, context);
		eglReleaseThread();
	}
};

// The cast is unchecked, so F must match the function's real signature. eglGetProcAddress may
// return a non-null pointer for a function the driver does not support, so the extension strings
// need their own check.
template <class F>
F entryPoint(const char* name)
{
	return reinterpret_cast<F>(eglGetProcAddress(name));
}

} // namespace

TEST(Gles, SurfacelessContextRendersIntoFramebufferObject)
{
	HeadlessContext c;
	auto getPlatformDisplay = entryPoint<PFNEGLGETPLATFORMDISPLAYEXTPROC>("eglGetPlatformDisplayEXT");
	ASSERT_NE(getPlatformDisplay, nullptr);
	c.display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
	ASSERT_NE(c.display, EGL_NO_DISPLAY);
	ASSERT_TRUE(eglInitialize(c.display, nullptr, nullptr));
	// Without this extension eglMakeCurrent would refuse a context that comes with no draw and
	// read surface.
	ASSERT_NE(std::strstr(eglQueryString(c.display, EGL_EXTENSIONS), "EGL_KHR_surfaceless_context"), nullptr);

	// A surfaceless display offers no window configurations: ask for a pbuffer-capable one.
	const EGLint configAttributes[] = {
		EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
	EGLConfig config;
	EGLint count = 0;
	// eglChooseConfig also succeeds when nothing matches; the count tells whether config was
	// filled in.
	ASSERT_TRUE(eglChooseConfig(c.display, configAttributes, &config, 1, &count));
	ASSERT_EQ(count, 1);
	// The API bound to the thread decides which kind of context eglCreateContext makes.
	ASSERT_TRUE(eglBindAPI(EGL_OPENGL_ES_API));
	const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
	c.context = eglCreateContext(c.display, config, EGL_NO_CONTEXT, contextAttributes);
	ASSERT_NE(c.context, EGL_NO_CONTEXT);
	ASSERT_TRUE(eglMakeCurrent(c.display, EGL_NO_SURFACE, EGL_NO_SURFACE, c.context));

	EXPECT_NE(std::strstr(reinterpret_cast<const char*>(glGetString(GL_VERSION)), "OpenGL ES-CM 1.1"), nullptr);
	ASSERT_NE(
		std::strstr(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), "GL_OES_framebuffer_object"), nullptr);

	// The framebuffer-object calls are extension entry points: the ES 1.1 library does not export them.
	auto genFramebuffers = entryPoint<PFNGLGENFRAMEBUFFERSOESPROC>("glGenFramebuffersOES");
	auto bindFramebuffer = entryPoint<PFNGLBINDFRAMEBUFFEROESPROC>("glBindFramebufferOES");
	auto genRenderbuffers = entryPoint<PFNGLGENRENDERBUFFERSOESPROC>("glGenRenderbuffersOES");
	auto bindRenderbuffer = entryPoint<PFNGLBINDRENDERBUFFEROESPROC>("glBindRenderbufferOES");
	auto renderbufferStorage = entryPoint<PFNGLRENDERBUFFERSTORAGEOESPROC>("glRenderbufferStorageOES");
	auto framebufferRenderbuffer = entryPoint<PFNGLFRAMEBUFFERRENDERBUFFEROESPROC>("glFramebufferRenderbufferOES");
	auto checkStatus = entryPoint<PFNGLCHECKFRAMEBUFFERSTATUSOESPROC>("glCheckFramebufferStatusOES");
	auto deleteRenderbuffers = entryPoint<PFNGLDELETERENDERBUFFERSOESPROC>("glDeleteRenderbuffersOES");
	auto deleteFramebuffers = entryPoint<PFNGLDELETEFRAMEBUFFERSOESPROC>("glDeleteFramebuffersOES");
	ASSERT_TRUE(genFramebuffers && bindFramebuffer && genRenderbuffers && bindRenderbuffer && renderbufferStorage &&
		framebufferRenderbuffer && checkStatus && deleteRenderbuffers && deleteFramebuffers);

	GLuint framebuffer = 0, renderbuffers[2] = {0, 0};
	genFramebuffers(1, &framebuffer);
	bindFramebuffer(GL_FRAMEBUFFER_OES, framebuffer);
	genRenderbuffers(2, renderbuffers);
	bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers[0]);
	renderbufferStorage(GL_RENDERBUFFER_OES, GL_RGBA8_OES, 16, 8);
	framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_RENDERBUFFER_OES, renderbuffers[0]);
	bindRenderbuffer(GL_RENDERBUFFER_OES, renderbuffers[1]);
	// The depth storage repeats the 16 by 8 size of the colour storage, because this extension
	// treats attachments of different sizes as an incomplete framebuffer.
	renderbufferStorage(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, 16, 8);
	framebufferRenderbuffer(GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, renderbuffers[1]);
	EXPECT_EQ(checkStatus(GL_FRAMEBUFFER_OES), GLenum(GL_FRAMEBUFFER_COMPLETE_OES));

	glViewport(0, 0, 16, 8);
	glClearColor(1, 0, 0, 1);
	glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
	unsigned char pixel[4] = {0, 0, 0, 0};
	// Pixel (15, 7) is the last column and row of the 16 by 8 buffer, so the clear is checked at
	// its far corner. A red of 1.0 reads back as 255 in eight bits.
	glReadPixels(15, 7, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
	EXPECT_EQ(pixel[0], 255);
	EXPECT_EQ(pixel[1], 0);
	EXPECT_EQ(pixel[3], 255);
	// An error flag stays set until it is read, so this one check covers the GL calls made since
	// the context became current.
	EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));

	// Unbinding first means that the deletions below do not act on the framebuffer in use.
	bindFramebuffer(GL_FRAMEBUFFER_OES, 0);
	deleteRenderbuffers(2, renderbuffers);
	deleteFramebuffers(1, &framebuffer);
}
