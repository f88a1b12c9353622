/*
 * Answers the engine's requests to the shell: window, cursor and shader calls get fixed replies or
 * do nothing, while resolution, orientation, sleep and pausing are handled out of line.
 */
#ifndef FRAMEWORK_IPHONEOSINTERFACE_H
#define FRAMEWORK_IPHONEOSINTERFACE_H

#include <framework/OSInterface.h>

namespace framework
{

// The declaration is enough here because only a pointer is held; code that calls the controller
// needs its full definition.
class AppController;

/** The operating-system interface of the shell: answers through the application controller. */
class IphoneOSInterface : public OSInterface
{
public:
	explicit IphoneOSInterface(AppController* controller);

	void loadShaders(const lang::String&, bool) override {}
	lang::String getDefaultDataPath() override { return m_defaultDataPath; }
	void setResolution(int width, int height) override;
	void setOrientation(gr::Context::OrientationType orientation) override;
	void allowSleep(bool allow) override;
	bool isSilentProfile() override { return false; }
	void startUpdate() override;
	void stopUpdate() override;
	void setFullscreen(bool) override {}
	bool isFullscreen() const override { return true; }
	bool captureMouse(bool) override { return true; }
	bool isMouseCaptured() const override { return false; }
	void setCursor(const lang::String&) override {}

	// Replaces the string that getDefaultDataPath returns, so set it before data is looked up.
	void setDefaultDataPath(const lang::String& path) { m_defaultDataPath = path; }
	/** True between a stopUpdate of this interface and its next startUpdate. */
	bool updateStopped() const { return m_updateStopped; }

private:
	// Not owned: the class declares no destructor, so destroying this object leaves the controller
	// alone.
	AppController* m_controller;
	lang::String m_defaultDataPath;
	bool m_updateStopped;
};

} // framework

#endif
