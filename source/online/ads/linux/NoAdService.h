#ifndef LINUX_NOADSERVICE_H
#define LINUX_NOADSERVICE_H

#include <online/ads/AdService.h>

/** The advertising service of this platform: there is none, so no banner ever appears. */
class NoAdService : public AdService
{
public:
	bool isSupported() override { return false; }
	lang::String systemVersion() override { return lang::String(); }
	AdBannerView* createBanner(BannerSize, const BannerEvents&) override { return nullptr; }
};

#endif
