#include "FramePainter.h"
#include "GLTarget.h"
#include "SdlVideo.h"
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace framework
{
namespace desktop
{

namespace
{

[[noreturn]] void fail(const char* what)
{
	lang::throwError(gr::GraphicsException(lang::Format("{0} failed: {1}", what, SDL_GetError())));
}

/**
 * The window holds two contexts that share textures: the game's, whose GL state the rendering
 * context shadows and which nothing else may touch, and one that only paints the finished
 * backbuffer texture into the window.
 */
class GLWindowTarget : public GLTarget
{
public:
	GLWindowTarget(const char* title, int width, int height) :
		m_window(nullptr),
		m_game(nullptr),
		m_show(nullptr),
		m_vsync(false),
		m_texture(0),
		m_backingWidth(0),
		m_backingHeight(0),
		m_orientation(0)
	{
		openVideo();
		static const bool s_glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
		if (!s_glLoaded)
			fail("Loading OpenGL ES");
		SDL_GL_ResetAttributes();
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 1);
		SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 1);
		SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
		m_window = createHiddenWindow(title, width, height, SDL_WINDOW_OPENGL);
		m_game = SDL_GL_CreateContext(m_window);
		if (m_game == nullptr)
		{
			SDL_DestroyWindow(m_window);
			fail("Creating an OpenGL ES 1.1 context");
		}
		SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 1);
		m_show = SDL_GL_CreateContext(m_window);
		SDL_GL_SetAttribute(SDL_GL_SHARE_WITH_CURRENT_CONTEXT, 0);
		if (m_show == nullptr)
		{
			SDL_GL_DeleteContext(m_game);
			SDL_DestroyWindow(m_window);
			fail("Creating the presenting OpenGL ES context");
		}
		// Presentation waits for the display where it can; the desktop paces frames otherwise.
		m_vsync = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
		m_painter.setUp();
		makeCurrent();
	}

	~GLWindowTarget() override
	{
		SDL_GL_MakeCurrent(m_window, nullptr);
		SDL_GL_DeleteContext(m_show);
		SDL_GL_DeleteContext(m_game);
		SDL_DestroyWindow(m_window);
	}

	bool makeCurrent() override { return SDL_GL_MakeCurrent(m_window, m_game) == 0; }

	void present(GLuint texture, GLuint, int backingWidth, int backingHeight, int orientation) override
	{
		m_texture = texture;
		m_backingWidth = backingWidth;
		m_backingHeight = backingHeight;
		m_orientation = orientation;
		paint();
	}

	void repaint() override
	{
		// Between frames the backbuffer's texture still holds the frame presented last.
		if (m_texture != 0)
			paint();
	}

	bool waitsForDisplay() const override { return m_vsync; }
	SDL_Window* window() const override { return m_window; }
	PresentPath presentPath() const override { return PRESENT_GL_WINDOW; }

private:
	SDL_Window* m_window;
	SDL_GLContext m_game;
	SDL_GLContext m_show;
	FramePainter m_painter;
	bool m_vsync;
	/** The frame presented last. */
	GLuint m_texture;
	int m_backingWidth;
	int m_backingHeight;
	int m_orientation;

	void paint()
	{
		SDL_GL_MakeCurrent(m_window, m_show);
		int w = 0;
		int h = 0;
		SDL_GL_GetDrawableSize(m_window, &w, &h);
		m_painter.paint(m_texture, m_backingWidth, m_backingHeight, m_orientation, w, h, false);
		SDL_GL_SwapWindow(m_window);
		makeCurrent();
	}
};

} // namespace

std::unique_ptr<GLTarget> createGLWindowTarget(const char* title, int width, int height)
{
	return std::unique_ptr<GLTarget>(new GLWindowTarget(title, width, height));
}

} // desktop
} // framework
