/*
 * Switches ads on by creating a session and off by deleting it, so the session exists only while
 * ads are on. Screen turns and the application's return to activity are passed on to that session
 * while there is one.
 */
#include <online/ads/iAdDelegate.h>
#include <online/ads/AdService.h>
#include <online/FramePause.h>
#include <online/ads/iAdSessionDelegate.h>

// The service is fetched once, here: a later AdService::setCurrent does not change it, and it must
// outlive this object.
iAdDelegate::iAdDelegate(framework::App* app, GameLua* game) :
	m_lua(game), m_app(app), m_enabled(false), m_service(&AdService::current()), m_sessionDelegate(nullptr)
{
	framework::AppActivationListeners::add(this);
}

iAdDelegate::~iAdDelegate()
{
	framework::AppActivationListeners::remove(this);
	delete m_sessionDelegate;
	m_sessionDelegate = nullptr;
}

bool iAdDelegate::iAdsSupported() { return m_service->isSupported(); }

void iAdDelegate::enableAds()
{
	if (m_enabled)
		return;
	m_sessionDelegate = new iAdSessionDelegate(m_service, m_app);
	m_sessionDelegate->setiAd(this);
	m_sessionDelegate->showAds();
	m_enabled = true;
}

void iAdDelegate::disableAds()
{
	if (m_enabled && m_sessionDelegate != nullptr)
	{
		// Taking the banner away during its action also ends the action's pause.
		const bool actionRunning = m_sessionDelegate->actionRunning();
		// The flag is read before this because it goes with the session, whose destructor does not
		// resume the frames.
		delete m_sessionDelegate;
		m_sessionDelegate = nullptr;
		if (actionRunning)
			resumeUpdate();
	}
	m_enabled = false;
}

void iAdDelegate::setOrientation()
{
	if (m_sessionDelegate != nullptr && m_enabled)
		m_sessionDelegate->changeOrientation();
}

void iAdDelegate::resumeUpdate() { FramePause::resume(m_app, nullptr); }

void iAdDelegate::onBecomeActive()
{
	if (m_sessionDelegate != nullptr)
		m_sessionDelegate->endUnfinishedAction();
}
