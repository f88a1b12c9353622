/*
 * Takes one banner at a time through its cycle: showAds creates it hidden, a loaded ad slides it
 * in, a failure can slide it out, and the end of an action replaces it with a new one. The
 * service's events reach the handlers through m_events, which is renewed with each banner.
 * m_showingAd and m_bannerY track where the banner stands, and m_actionRunning remembers that the
 * frames were stopped for an action.
 */
#include <online/ads/iAdSessionDelegate.h>
#include <online/FramePause.h>
#include <online/SystemVersion.h>
#include <gr/Context.h>
#include <lang/Debug.h>
#include <cstdio>

namespace
{

/** A line for the system log, which on this platform is the standard error stream. */
void systemLog(const char* line)
{
	std::fprintf(stderr, "%s\n", line);
	std::fflush(stderr);
}

} // namespace

iAdSessionDelegate::iAdSessionDelegate(AdService* service, framework::App* app) :
	m_service(service), m_app(app), m_ad(nullptr), m_showingAd(false), m_actionRunning(false), m_bannerY(0)
{
}

iAdSessionDelegate::~iAdSessionDelegate()
{
	lang::Debug::printf("Destroying BannerView. \n");
	releaseBanner();
}

void iAdSessionDelegate::setiAd(iAdDelegate* ad)
{
	m_ad = ad;
	m_showingAd = false;
}

void iAdSessionDelegate::showAds()
{
	lang::Debug::printf("Creating BannerView and showing it.\n");
	releaseBanner();
	// A closed hand-off cannot be opened again, so each banner gets its own, made before the
	// events that are built on it. The functions below hold a bare this, which is why the
	// destructor must close the hand-off through releaseBanner.
	m_events.reset(new MainThreadHandOff);
	AdService::BannerEvents events;
	events.didLoadAd = m_events->deliver<>([this]() { bannerViewDidLoadAd(); });
	events.didFailToReceiveAd =
		m_events->deliver<const lang::String&>([this](const lang::String& error) { didFailToReceiveAd(error); });
	events.actionBegins = m_events->deliver<>([this]() { bannerViewActionShouldBegin(); });
	events.actionFinished = m_events->deliver<>([this]() { bannerViewActionDidFinish(); });
	const AdService::BannerSize size = SystemVersion::atLeast(m_service->systemVersion(), "4.2")
		? AdService::BANNER_LANDSCAPE
		: AdService::BANNER_480X32;
	m_banner.reset(m_service->createBanner(size, events));
	// The service may have no banner to give; changeOrientation and the load and failure handlers
	// then return early.
	if (m_banner)
	{
		changeOrientation();
		// Starts one banner height above the container's top: a height of 32 gives -32, a loaded
		// ad brings it to 0, and a failure takes it back to -32.
		m_bannerY = -m_banner->bannerHeight();
		m_banner->moveBanner(m_bannerY, false);
	}
	m_showingAd = false;
}

void iAdSessionDelegate::changeOrientation()
{
	if (!m_banner)
		return;
	float width = 0;
	float height = 0;
	FramePause::screenBounds(width, height);
	gr::Context* context = FramePause::shellContext();
	const int orientation = context != nullptr ? int(context->orientation()) : 0;
	m_banner->placeContainer(BannerLayout::forScreen(orientation, width, height, m_service->systemVersion()));
}

void iAdSessionDelegate::bannerViewDidLoadAd()
{
	systemLog("iAd: Did receive ad.");
	// Another ad for a banner already in view must not add the height again, which would move it
	// from 0 down to 32.
	if (m_showingAd || !m_banner)
		return;
	m_showingAd = true;
	changeOrientation();
	m_bannerY += m_banner->bannerHeight();
	m_banner->moveBanner(m_bannerY, true);
}

void iAdSessionDelegate::didFailToReceiveAd(const lang::String& error)
{
	systemLog("iAd: Did fail to receive ad");
	lang::Debug::printf("Error: %s \n", error.c_str());
	// A failure leaves the banner in view while it still holds an ad that it can show.
	if (!m_showingAd || !m_banner || m_banner->isBannerLoaded())
		return;
	lang::Debug::printf("Hiding bannerview \n");
	m_bannerY -= m_banner->bannerHeight();
	m_banner->moveBanner(m_bannerY, true);
	m_showingAd = false;
}

void iAdSessionDelegate::bannerViewActionShouldBegin()
{
	lang::Debug::printf("Banner view is beginning an ad action.\n");
	m_actionRunning = true;
	FramePause::stop(m_app);
}

void iAdSessionDelegate::bannerViewActionDidFinish()
{
	lang::Debug::printf("Banner view action did finish.\n");
	// showAds leaves m_actionRunning alone, so the test below still sees whether an action had
	// paused the frames.
	showAds();
	// Only an action that paused the frames resumes them: a second end notice changes nothing.
	if (!m_actionRunning)
		return;
	m_actionRunning = false;
	FramePause::resume(m_app, nullptr);
}

void iAdSessionDelegate::endUnfinishedAction()
{
	if (m_actionRunning)
		bannerViewActionDidFinish();
}

void iAdSessionDelegate::releaseBanner()
{
	// Events still queued for the old banner must not reach the new one.
	if (m_events)
		m_events->close();
	m_events.reset();
	// The banner goes after its hand-off is closed, so an event it sends while being deleted is
	// dropped.
	m_banner.reset();
}
