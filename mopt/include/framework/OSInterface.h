#ifndef FRAMEWORK_OSINTERFACE_H
#define FRAMEWORK_OSINTERFACE_H

#include <gr/Context.h>
#include <lang/String.h>

namespace framework
{

/**
 * What the engine and the game ask of the application shell: the data path, resolution and
 * orientation, the idle timer, pausing and resuming frames, and the desktop-style services
 * (full screen, mouse capture, cursor) that this platform answers with fixed values.
 */
class OSInterface
{
public:
	virtual ~OSInterface() {}

	virtual void loadShaders(const lang::String& path, bool reload) = 0;
	/** The read-only data root that application data paths start from. */
	virtual lang::String getDefaultDataPath() = 0;
	virtual void setResolution(int width, int height) = 0;
	virtual void setOrientation(gr::Context::OrientationType orientation) = 0;
	virtual void allowSleep(bool allow) = 0;
	virtual bool isSilentProfile() = 0;
	/** Ends a pause that stopUpdate asked for; frames run again once the application is active. */
	virtual void startUpdate() = 0;
	/** Stops frames until startUpdate, even across the application going inactive and back. */
	virtual void stopUpdate() = 0;
	virtual void setFullscreen(bool fullscreen) = 0;
	virtual bool isFullscreen() const = 0;
	virtual bool captureMouse(bool capture) = 0;
	virtual bool isMouseCaptured() const = 0;
	virtual void setCursor(const lang::String& name) = 0;
};

} // framework

#endif
