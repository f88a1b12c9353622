#ifndef TESTS_SOURCE_SCRIPTEDADSERVICE_H
#define TESTS_SOURCE_SCRIPTEDADSERVICE_H

#include <online/ads/AdService.h>
#include <string>
#include <vector>

/**
 * An advertising service whose banners the test drives: it raises their events and decides
 * whether an ad is loaded. Banners log what is done to them; events of a deleted banner can
 * still be raised, as a late platform would.
 */
class ScriptedAdService : public AdService
{
public:
	struct Banner : public AdBannerView
	{
		ScriptedAdService* service;
		BannerEvents events;
		bool loaded = false;
		float y = 0;
		BannerLayout layout;

		Banner(ScriptedAdService* s, const BannerEvents& e) : service(s), events(e) {}
		~Banner() override
		{
			service->log.push_back("banner removed");
			if (service->current == this)
				service->current = nullptr;
		}
		bool isBannerLoaded() const override { return loaded; }
		float bannerHeight() const override { return 32.f; }
		void placeContainer(const BannerLayout& l) override { layout = l; }
		void moveBanner(float newY, bool animated) override
		{
			y = newY;
			service->log.push_back("banner at " + std::to_string(int(newY)) + (animated ? " animated" : ""));
		}
	};

	bool supported = true;
	lang::String version = "4.3";
	std::vector<std::string> log;
	/** The banner on the screen, or null. */
	Banner* current = nullptr;
	/** The events of every banner made so far, in order. */
	std::vector<BannerEvents> madeEvents;

	bool isSupported() override { return supported; }
	lang::String systemVersion() override { return version; }
	AdBannerView* createBanner(BannerSize size, const BannerEvents& events) override
	{
		log.push_back(size == BANNER_LANDSCAPE ? "banner landscape" : "banner 480x32");
		current = new Banner(this, events);
		madeEvents.push_back(events);
		return current;
	}
};

#endif
