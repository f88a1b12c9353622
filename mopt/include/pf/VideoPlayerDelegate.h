#ifndef PF_VIDEOPLAYERDELEGATE_H
#define PF_VIDEOPLAYERDELEGATE_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <pf/MoviePlayer.h>

namespace pf
{

class VideoPlayerObserver;

/**
 * One full-screen playback: presents the player, and at its end (the movie finished or the user
 * left full screen, whichever comes first) dismisses it, turns the status bar back to the
 * rendering context's orientation and tells the observer once. It keeps itself alive until then.
 */
class VideoPlayerDelegate : public lang::Object, private MoviePlayerListener
{
public:
	VideoPlayerDelegate();
	~VideoPlayerDelegate() override;

	void playMovieAtURL(const lang::String& path, VideoPlayerObserver* observer);
	void playEnded();

	/** The status-bar orientation for a context orientation: 2 to 2, 3 to 4, 1 to 3, else 1. */
	static int statusBarOrientation(int contextOrientation);

	/** Playbacks that have started and not yet ended. */
	static int activeCount();

private:
	VideoPlayerObserver* m_observer;
	lang::Ptr<MoviePlayer> m_controller;
	lang::Ptr<VideoPlayerDelegate> m_self;
	bool m_registered;

	void playbackDidFinish() override { playEnded(); }
	void didExitFullscreen() override { playEnded(); }
};

} // pf

#endif
