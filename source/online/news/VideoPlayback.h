#ifndef VIDEOPLAYBACK_H
#define VIDEOPLAYBACK_H

#include <lang/Ptr.h>
#include <lang/String.h>
#include <pf/VideoPlayer.h>
#include <pf/VideoPlayerObserver.h>

namespace framework
{
class App;
}

/** Full-screen videos over the game: no frame runs from a video's start to its end. */
class VideoPlayback : public pf::VideoPlayerObserver
{
public:
	/** The frames are those of app's operating-system interface. */
	explicit VideoPlayback(framework::App* app);
	~VideoPlayback();

	/** Plays the file at path full screen and stops the frames; its end resumes them. */
	void play(const lang::String& path);

	/** Playback has ended: frames resume. */
	void videoPlayEnded() override;

private:
	framework::App* m_app;
	lang::Ptr<pf::VideoPlayer> m_videoPlayer;

	VideoPlayback(const VideoPlayback&) = delete;
	VideoPlayback& operator=(const VideoPlayback&) = delete;
};

#endif
