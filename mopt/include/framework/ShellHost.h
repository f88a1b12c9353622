#ifndef FRAMEWORK_SHELLHOST_H
#define FRAMEWORK_SHELLHOST_H

#include <gr/Context.h>
#include <lang/String.h>
#include <cstdint>

namespace framework
{

class MyEAGLView;

/**
 * The platform beneath the application controller: the screen, the folders, the window with its
 * GL view, the rendering context, the clock and the end of the process. The desktop shell
 * implements it over a window or no display at all; tests record what is asked of it.
 */
class ShellHost
{
public:
	typedef void (*PresentCallback)();

	virtual ~ShellHost() {}

	/** The screen's size in points. */
	virtual void screenBounds(float& width, float& height) = 0;
	/** The screen's pixel size. */
	virtual void screenNativeSize(int& width, int& height) = 0;
	/** Where the application-data streams read and write. */
	virtual lang::String documentsFolder() = 0;
	/** The read-only data root (the folder that holds the data folder). */
	virtual lang::String bundlePath() = 0;
	/** Accelerometer samples should arrive at this interval. */
	virtual void setAccelerometerInterval(float seconds) = 0;
	/** The system's bars and decorations follow this orientation (1 portrait, 2, 3, 4). */
	virtual void setStatusBarOrientation(int orientation) = 0;
	virtual void setIdleTimerDisabled(bool disabled) = 0;
	/** Creates the window and the GL view in it; null when the view cannot be made. */
	virtual MyEAGLView* createView(float width, float height, int bits, bool depth) = 0;
	virtual gr::Context* createContext(
		int width, int height, gr::Context::OrientationType orientation, PresentCallback present) = 0;
	virtual void showWindow() = 0;
	/** Releases the window, after the view has been deleted. */
	virtual void releaseWindow() = 0;
	/** Wall-clock time in microseconds. */
	virtual int64_t currentTimeMicros() = 0;
	/** Ends the process at once with this status; in tests it may return. */
	virtual void endProcess(int status) = 0;
};

} // framework

#endif
