#ifndef FRAMEWORK_LINUX_GLTARGET_H
#define FRAMEWORK_LINUX_GLTARGET_H

#include <GLES/gl.h>
#include <memory>

struct SDL_Window;

namespace framework
{
namespace desktop
{

/** Where the game's GL context lives and where finished frames go: a window, or nowhere. */
class GLTarget
{
public:
	/** How finished frames reach the screen. */
	enum PresentPath
	{
		/** No window: frames stay in the backbuffer. */
		PRESENT_NONE,
		/** A GL context of the window draws the frame and swaps (a GPU driver). */
		PRESENT_GL_WINDOW,
		/**
		 * The game draws off screen as without a window; the frame is read back into the window's
		 * own pixels, which the display server takes through shared memory (software GL).
		 */
		PRESENT_WINDOW_PIXELS
	};

	virtual ~GLTarget() {}

	/** Makes the game's context current. */
	virtual bool makeCurrent() = 0;

	/**
	 * Shows the portrait backbuffer (its colour texture and the framebuffer that draws into it, of
	 * backingWidth by backingHeight pixels) upright for the orientation, fitted to the window with
	 * bars beside it; the game's context is current again afterwards.
	 */
	virtual void present(
		GLuint colorTexture, GLuint framebuffer, int backingWidth, int backingHeight, int orientation) = 0;

	/**
	 * Where the frame presented last can be read back: the view's framebuffer unless the target
	 * has given the backbuffer another colour buffer for the next frame.
	 */
	virtual GLuint frameFramebuffer(GLuint viewFramebuffer) const { return viewFramebuffer; }

	/** Shows the frames presented so far that the window does not show yet, waiting for them. */
	virtual void finishPresenting() {}

	/**
	 * Shows the frame presented last again, fitted to the window's size now: the display server
	 * has lost the window's contents (exposed, resized) and no new frame may come to fill them.
	 */
	virtual void repaint() {}

	/** Whether presenting waits for the display's refresh by itself (a swap interval of 1). */
	virtual bool waitsForDisplay() const { return false; }

	/** The window (hidden until shown), or null without one. */
	virtual SDL_Window* window() const = 0;

	virtual PresentPath presentPath() const = 0;
};

/**
 * A hidden SDL window of width by height pixels with the game's OpenGL ES 1.1 context. On software
 * GL the game draws off screen and frames reach the window as pixels; with a GPU driver the window
 * has GL contexts of its own (and on software GL too when the environment variable MOPT_WINDOW_GL
 * is 1, to compare the two). Throws when no display or GL is there.
 */
std::unique_ptr<GLTarget> createWindowTarget(const char* title, int width, int height);

/** A surfaceless EGL context (no display needed); throws when it cannot be made. */
std::unique_ptr<GLTarget> createSurfacelessTarget();

/** Whether a GL_RENDERER string names one of Mesa's software rasterisers. */
bool isSoftwareRenderer(const char* renderer);

} // desktop
} // framework

#endif
