#ifndef FRAMEWORK_LINUX_GLTARGET_H
#define FRAMEWORK_LINUX_GLTARGET_H

#include <GLES/gl.h>
#include <memory>

union SDL_Event;

namespace framework
{
namespace desktop
{

/** Where the game's GL context lives and where finished frames go: a window, or nowhere. */
class GLTarget
{
public:
	virtual ~GLTarget() {}

	/** Makes the game's context current. */
	virtual bool makeCurrent() = 0;

	/** Gives the window this size (in window pixels) and shows it. */
	virtual void show(int width, int height) = 0;

	/**
	 * Draws the portrait colour texture upright for the orientation over the whole window and
	 * swaps; the game's context is current again afterwards.
	 */
	virtual void present(GLuint colorTexture, int orientation, int width, int height) = 0;

	/** Keeps the screen awake (true) or lets it sleep. */
	virtual void setScreenSaverDisabled(bool disabled) = 0;

	/** Whether there is a window (and with it input events). */
	virtual bool hasWindow() const = 0;

	/** The window's present size in window pixels; left unchanged when there is no window. */
	virtual void windowSize(int& width, int& height) const = 0;
};

/** A hidden SDL window with the game's OpenGL ES 1.1 context; throws when it cannot be made. */
std::unique_ptr<GLTarget> createWindowTarget(const char* title, int width, int height);

/** A surfaceless EGL context (no display needed); throws when it cannot be made. */
std::unique_ptr<GLTarget> createSurfacelessTarget();

} // desktop
} // framework

#endif
