#include <online/news/VideoPlayback.h>
#include <framework/App.h>
#include <framework/OSInterface.h>

VideoPlayback::VideoPlayback(framework::App* app) : m_app(app), m_videoPlayer(new pf::VideoPlayer) {}

VideoPlayback::~VideoPlayback() {}

void VideoPlayback::play(const lang::String& path)
{
	// No frame may run while the video plays; the player's end notice resumes them.
	if (m_videoPlayer->playFullscreen(path, this) && m_app->osInterface() != nullptr)
		m_app->osInterface()->stopUpdate();
}

void VideoPlayback::videoPlayEnded()
{
	if (m_app != nullptr && m_app->osInterface() != nullptr)
		m_app->osInterface()->startUpdate();
}
