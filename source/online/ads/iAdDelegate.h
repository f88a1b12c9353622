#ifndef IADDELEGATE_H
#define IADDELEGATE_H

#include <framework/AppActivationListener.h>

namespace framework
{
class App;
}

class AdService;
class GameLua;
class iAdSessionDelegate;

/**
 * The advertising banner's switch: the scripts turn ads on and off through the game object, and
 * while they are on a session delegate keeps a banner along the top of the landscape screen.
 * Owned by the application object, which hands it to the game object and takes it back before
 * it goes; uses the advertising service installed when it is made (AdService::current).
 */
class iAdDelegate : private framework::AppActivationListener
{
public:
	/** The game object is kept only as the owner's pairing: the switch never calls it. */
	iAdDelegate(framework::App* app, GameLua* game);
	/** Takes the banner away; the game object must have been told first (GameLua::prepareiAd). */
	virtual ~iAdDelegate();

	/** Whether the system offers the advertising service. */
	bool iAdsSupported();

	/** Turns ads on: a banner waits, hidden, for its first ad. Nothing when they are on. */
	void enableAds();

	/** Turns ads off and takes the banner away. */
	void disableAds();

	/** The screen turned: the banner's container follows, while ads are on. */
	void setOrientation();

	/** Resumes the frame loop after an ad's action and turns the status bar back to the game's. */
	void resumeUpdate();

	bool enabled() const { return m_enabled; }
	/** The banner's session while ads are on, else null. */
	iAdSessionDelegate* sessionDelegate() const { return m_sessionDelegate; }

private:
	GameLua* m_lua;
	framework::App* m_app;
	bool m_enabled;
	AdService* m_service;
	iAdSessionDelegate* m_sessionDelegate;

	/** An ad's action that never told its end must not keep the frames stopped after a return. */
	void onBecomeActive() override;
	void onResignActive() override {}

	iAdDelegate(const iAdDelegate&) = delete;
	iAdDelegate& operator=(const iAdDelegate&) = delete;
};

#endif
