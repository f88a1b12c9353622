#ifndef ADSERVICE_H
#define ADSERVICE_H

#include <online/ads/BannerLayout.h>
#include <lang/String.h>
#include <functional>

/**
 * One banner on the screen: a container laid along an edge of the screen and, inside it, the
 * banner that slides in and out of view. Deleting it takes both off the screen; its events stop.
 */
class AdBannerView
{
public:
	virtual ~AdBannerView() {}

	/** Whether the banner holds an ad that it can show. */
	virtual bool isBannerLoaded() const = 0;
	/** The banner's height in points. */
	virtual float bannerHeight() const = 0;
	/** Turns and places the container. */
	virtual void placeContainer(const BannerLayout& layout) = 0;
	/** Moves the banner's top edge to y points below the container's (negative: above it, hidden). */
	virtual void moveBanner(float y, bool animated) = 0;
};

/**
 * The platform's advertising service: it gives banners and tells of their ads and of the actions
 * the user starts by touching one. Events come through the functions given with the banner,
 * from any thread; receivers hand them to the main thread themselves. The program uses the
 * platform's own service unless another is installed with setCurrent (tests install scripted
 * ones).
 */
class AdService
{
public:
	enum BannerSize
	{
		/** The banner of the older systems: 480 by 32 points. */
		BANNER_480X32,
		/** The landscape banner of the newer systems. */
		BANNER_LANDSCAPE,
	};

	/** What a banner tells. An action always goes ahead: the game never refuses one. */
	struct BannerEvents
	{
		std::function<void()> didLoadAd;
		/** The error's description for the user. */
		std::function<void(const lang::String& error)> didFailToReceiveAd;
		/** The user touched the banner: its action takes over the screen. */
		std::function<void()> actionBegins;
		/** The action is over and the game has the screen again. */
		std::function<void()> actionFinished;
	};

	virtual ~AdService() {}

	/** Whether the system offers the service at all. */
	virtual bool isSupported() = 0;

	/** The system's version as text ("4.3"), which decides the banner's size and placement. */
	virtual lang::String systemVersion() = 0;

	/** A new banner (owned by the caller), hidden; null when the service has none to give. */
	virtual AdBannerView* createBanner(BannerSize size, const BannerEvents& events) = 0;

	/** The service in use: the one installed with setCurrent, else the platform's own. */
	static AdService& current();
	/** Installs a service (not owned); null restores the platform's own. */
	static void setCurrent(AdService* service);
	/** The platform's own service (a shared instance). */
	static AdService& platformService();
};

#endif
