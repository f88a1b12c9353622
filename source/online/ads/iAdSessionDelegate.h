#ifndef IADSESSIONDELEGATE_H
#define IADSESSIONDELEGATE_H

#include <online/ads/AdService.h>
#include <online/MainThreadHandOff.h>
#include <lang/String.h>
#include <memory>

namespace framework
{
class App;
}

class iAdDelegate;

/**
 * The banner while ads are on: holds the banner and its container, lays them along the top of
 * the landscape screen, slides the banner in when an ad arrives and out when ads fail, and
 * pauses the frame loop while the user follows an ad. The banner's events arrive on the main
 * thread between frames; those of a banner already released are dropped.
 */
class iAdSessionDelegate
{
public:
	iAdSessionDelegate(AdService* service, framework::App* app);
	/** Takes the banner off the screen. */
	~iAdSessionDelegate();

	/** The owner. The session resumes the frames itself when an action is over. */
	void setiAd(iAdDelegate* ad);

	/** Puts up a new container with a new banner, hidden until an ad arrives. */
	void showAds();

	/** Lays the container for the screen's current orientation. */
	void changeOrientation();

	// The banner's events.
	void bannerViewDidLoadAd();
	void didFailToReceiveAd(const lang::String& error);
	void bannerViewActionShouldBegin();
	void bannerViewActionDidFinish();

	/** Ends an action that has not told its end, as if it had (the frame loop resumes). */
	void endUnfinishedAction();

	bool showingAd() const { return m_showingAd; }
	/** True from an action's start to its end. */
	bool actionRunning() const { return m_actionRunning; }
	/** The banner on the screen, or null. */
	AdBannerView* banner() const { return m_banner.get(); }

private:
	AdService* m_service;
	framework::App* m_app;
	iAdDelegate* m_ad;
	bool m_showingAd;
	bool m_actionRunning;
	std::unique_ptr<AdBannerView> m_banner;
	/** The banner's top edge below the container's. */
	float m_bannerY;
	/** Brings the current banner's events; replaced with each banner. */
	std::unique_ptr<MainThreadHandOff> m_events;

	void releaseBanner();

	iAdSessionDelegate(const iAdSessionDelegate&) = delete;
	iAdSessionDelegate& operator=(const iAdSessionDelegate&) = delete;
};

#endif
