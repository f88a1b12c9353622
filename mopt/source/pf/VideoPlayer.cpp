/*
 * Starts fullscreen playback through a new delegate, which holds a reference to itself until
 * playback ends and so outlives the local pointer here.
 */
#include <pf/VideoPlayer.h>
#include <pf/VideoPlayerDelegate.h>
#include <pf/VideoPlayerImpl.h>

namespace pf
{

VideoPlayer::VideoPlayer() : m_impl(new VideoPlayerImpl) {}

VideoPlayer::~VideoPlayer() {}

bool VideoPlayer::playFullscreen(const lang::String& path, VideoPlayerObserver* observer)
{
	lang::Ptr<VideoPlayerDelegate> delegate(new VideoPlayerDelegate);
	delegate->playMovieAtURL(path, observer);
	return true;
}

} // pf
