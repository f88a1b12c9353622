#ifndef PF_VIDEOPLAYER_H
#define PF_VIDEOPLAYER_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace pf
{

class VideoPlayerImpl;
class VideoPlayerObserver;

/** Plays movie files full screen over the game, without playback controls. */
class VideoPlayer : public lang::Object
{
public:
	VideoPlayer();
	~VideoPlayer() override;

	/**
	 * Starts full-screen playback of the file and answers true, even for a file that cannot be
	 * played. observer (which may be null) is told once when playback has ended, never before
	 * this call has returned. Frames are not stopped here: the caller does that.
	 */
	bool playFullscreen(const lang::String& path, VideoPlayerObserver* observer);

private:
	lang::Ptr<VideoPlayerImpl> m_impl;
};

} // pf

#endif
