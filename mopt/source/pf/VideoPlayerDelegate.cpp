#include <pf/VideoPlayerDelegate.h>
#include <pf/VideoPlayerObserver.h>

namespace pf
{

namespace
{

int s_active = 0;

} // namespace

VideoPlayerDelegate::VideoPlayerDelegate() : m_observer(nullptr), m_registered(false) {}

VideoPlayerDelegate::~VideoPlayerDelegate()
{
	if (m_controller)
		m_controller->setListener(nullptr);
}

void VideoPlayerDelegate::playMovieAtURL(const lang::String& path, VideoPlayerObserver* observer)
{
	m_observer = observer;
	m_controller = MoviePlatform::current()->createPlayer(path);
	m_controller->setListener(this);
	m_registered = true;
	// Alive until the end of playback, whoever else lets go of it.
	m_self = this;
	++s_active;
	m_controller->present();
}

void VideoPlayerDelegate::playEnded()
{
	// Both notices lead here; the first one ends the playback and unregisters both.
	if (!m_registered)
		return;
	m_registered = false;
	m_controller->setListener(nullptr);
	m_controller->dismiss();
	MoviePlatform* platform = MoviePlatform::current();
	platform->setStatusBarOrientation(statusBarOrientation(platform->contextOrientation()));
	m_controller = nullptr;
	--s_active;
	// Released only after the observer has been told: this object may go with it.
	const lang::Ptr<VideoPlayerDelegate> keep = m_self;
	m_self = nullptr;
	if (m_observer != nullptr)
		m_observer->videoPlayEnded();
}

int VideoPlayerDelegate::statusBarOrientation(int contextOrientation)
{
	switch (contextOrientation)
	{
	case 2: return 2;
	case 3: return 4;
	case 1: return 3;
	default: return 1;
	}
}

int VideoPlayerDelegate::activeCount() { return s_active; }

} // pf
