#include "GLTarget.h"
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <SDL.h>
#include <strings.h>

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

/**
 * The window holds two contexts that share textures: the game's, whose GL state the rendering
 * context shadows and which nothing else may touch, and one that only shows the finished
 * backbuffer texture in the window.
 */
class WindowTarget : public GLTarget
{
public:
	WindowTarget(const char* title, int width, int height) :
		m_window(nullptr), m_game(nullptr), m_show(nullptr), m_requestedWidth(width), m_requestedHeight(height)
	{
		SDL_SetHint("SDL_VIDEO_X11_FORCE_EGL", "1");
		// Touches arrive as touches; the mouse is handled on its own.
		SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
		SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
		// The display and the GL library stay open until the process ends: closing them unloads
		// the driver, and windows may come and go.
		if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
			fail("Opening the display", SDL_GetError());
		requireDisplay();
		static const bool s_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
		if (!s_glLoaded)
			fail("Loading OpenGL ES", SDL_GetError());
		SDL_GL_ResetAttributes();
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
		SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
		m_window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
			SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI);
		if (m_window == nullptr)
			fail("Creating the window", SDL_GetError());
		m_game = SDL_GL_CreateContext(m_window);
		if (m_game == nullptr)
			fail("Creating an OpenGL ES 1.1 context", SDL_GetError());
		SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
		m_show = SDL_GL_CreateContext(m_window);
		SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
		if (m_show == nullptr)
			fail("Creating the presenting OpenGL ES context", SDL_GetError());
		// Presentation waits for the display where it can; frames are not capped otherwise.
		SDL_GL_SetSwapInterval(1);
		setUpShowContext();
		makeCurrent();
	}

	~WindowTarget() override
	{
		SDL_GL_MakeCurrent(m_window, nullptr);
		SDL_GL_DeleteContext(m_show);
		SDL_GL_DeleteContext(m_game);
		SDL_DestroyWindow(m_window);
	}

	bool makeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_game) == 0; }

	void show(int width, int height) override
	{
		resize(width, height);
		SDL_SetWindowPosition(m_window, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
		SDL_ShowWindow(m_window);
	}

	void present(GLuint texture, int orientation, int width, int height) override
	{
		resize(width, height);
		SDL_GL_MakeCurrent(m_window, m_show);
		int w = 0;
		int h = 0;
		SDL_GL_GetDrawableSize(m_window, &w, &h);
		glViewport(0, 0, w, h);
		glClear(GL_COLOR_BUFFER_BIT);
		// Texture corners for the window's bottom left, bottom right, top left and top right: the
		// texture's t = 1 is the backbuffer's top row.
		static const GLfloat CORNERS[4][8] = {
			{0, 0, 1, 0, 0, 1, 1, 1},
			{0, 1, 0, 0, 1, 1, 1, 0},
			{1, 1, 0, 1, 1, 0, 0, 0},
			{1, 0, 1, 1, 0, 0, 0, 1},
		};
		glBindTexture(GL_TEXTURE_2D, texture);
		glTexCoordPointer(2, GL_FLOAT, 0, CORNERS[orientation >= 0 && orientation < 4 ? orientation : 0]);
		glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
		glBindTexture(GL_TEXTURE_2D, 0);
		SDL_GL_SwapWindow(m_window);
		makeCurrent();
	}

	void setScreenSaverDisabled(bool disabled) override
	{
		if (disabled)
			SDL_DisableScreenSaver();
		else
			SDL_EnableScreenSaver();
	}

	bool hasWindow() const override { return true; }

	void windowSize(int& width, int& height) const override { SDL_GetWindowSize(m_window, &width, &height); }

private:
	SDL_Window* m_window;
	SDL_GLContext m_game;
	SDL_GLContext m_show;
	int m_requestedWidth;
	int m_requestedHeight;

	// Without a display SDL falls back to a window nobody sees: only a driver asked for by name may do that.
	static void requireDisplay()
	{
		const char* driver = SDL_GetCurrentVideoDriver();
		const char* asked = SDL_getenv("SDL_VIDEODRIVER");
		const bool invisible =
			driver != nullptr && (::strcasecmp(driver, "offscreen") == 0 || ::strcasecmp(driver, "dummy") == 0);
		if (invisible && (asked == nullptr || ::strcasecmp(asked, driver) != 0))
		{
			SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
			lang::throwError(
				gr::GraphicsException(lang::Format("No display to open a window on (DISPLAY and WAYLAND_DISPLAY are "
												   "not set): use --headless to run without a window")));
		}
	}

	// Asks once per change (a turn of the orientation): the window manager may give another size.
	void resize(int width, int height)
	{
		if (width == m_requestedWidth && height == m_requestedHeight)
			return;
		m_requestedWidth = width;
		m_requestedHeight = height;
		SDL_SetWindowSize(m_window, width, height);
	}

	// The showing context's state never changes after this.
	void setUpShowContext()
	{
		static const GLfloat QUAD[8] = {-1, -1, 1, -1, -1, 1, 1, 1};
		glDisable(GL_DEPTH_TEST);
		glDisable(GL_BLEND);
		glEnable(GL_TEXTURE_2D);
		glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
		glClearColor(0, 0, 0, 1);
		glEnableClientState(GL_VERTEX_ARRAY);
		glEnableClientState(GL_TEXTURE_COORD_ARRAY);
		glVertexPointer(2, GL_FLOAT, 0, QUAD);
	}
};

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

/** No window: a surfaceless context; frames stay in the backbuffer, where screenshots read them. */
class SurfacelessTarget : public GLTarget
{
public:
	SurfacelessTarget() : m_display(surfacelessDisplay()), m_context(EGL_NO_CONTEXT)
	{
		if (m_display == EGL_NO_DISPLAY)
			fail("Opening a surfaceless EGL display", "not available");
		const EGLint configAttributes[] = {
			EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, EGL_OPENGL_ES_BIT, EGL_NONE};
		EGLConfig config;
		EGLint count = 0;
		if (!eglBindAPI(EGL_OPENGL_ES_API) || !eglChooseConfig(m_display, configAttributes, &config, 1, &count) ||
			count < 1)
			fail("Choosing an OpenGL ES 1 configuration", "none");
		const EGLint contextAttributes[] = {EGL_CONTEXT_CLIENT_VERSION, 1, EGL_NONE};
		m_context = eglCreateContext(m_display, config, EGL_NO_CONTEXT, contextAttributes);
		if (m_context == EGL_NO_CONTEXT)
			fail("Creating an OpenGL ES 1.1 context", "eglCreateContext");
		if (!makeCurrent())
		{
			eglDestroyContext(m_display, m_context);
			fail("Making the OpenGL ES context current", "eglMakeCurrent");
		}
	}

	~SurfacelessTarget() override
	{
		eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
		eglDestroyContext(m_display, m_context);
	}

	bool makeCurrent() override
	{
		return eglMakeCurrent(m_display, EGL_NO_SURFACE, EGL_NO_SURFACE, m_context) == EGL_TRUE;
	}

	void show(int, int) override {}
	void present(GLuint, int, int, int) override { glFlush(); }
	void setScreenSaverDisabled(bool) override {}
	bool hasWindow() const override { return false; }
	void windowSize(int&, int&) const override {}

private:
	EGLDisplay m_display;
	EGLContext m_context;
};

} // namespace

std::unique_ptr<GLTarget> createWindowTarget(const char* title, int width, int height)
{
	return std::unique_ptr<GLTarget>(new WindowTarget(title, width, height));
}

std::unique_ptr<GLTarget> createSurfacelessTarget() { return std::unique_ptr<GLTarget>(new SurfacelessTarget); }

} // desktop
} // framework
