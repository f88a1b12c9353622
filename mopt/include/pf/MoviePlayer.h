#ifndef PF_MOVIEPLAYER_H
#define PF_MOVIEPLAYER_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace pf
{

/** The two ways a playback tells that it is over. */
class MoviePlayerListener
{
public:
	/** The movie ended, or could not be played. */
	virtual void playbackDidFinish() = 0;
	/** The user left full screen. */
	virtual void didExitFullscreen() = 0;

protected:
	~MoviePlayerListener() {}
};

/**
 * One full-screen playback of the platform's player: the whole picture visible (letterboxed),
 * no controls. Its notices arrive on the main thread, after the call that started it returned.
 */
class MoviePlayer : public lang::Object
{
public:
	/** The listener (not owned) or null; notices sent while none is set are lost. */
	virtual void setListener(MoviePlayerListener* listener) = 0;
	/** Shows the player over the game and starts playing. */
	virtual void present() = 0;
	/** Takes the player off the screen (stopping it if it still plays). */
	virtual void dismiss() = 0;
};

/** What full-screen video needs of the platform. */
class MoviePlatform
{
public:
	virtual ~MoviePlatform() {}

	virtual lang::Ptr<MoviePlayer> createPlayer(const lang::String& path) = 0;
	/** The rendering context's orientation (0 to 3), or -1 when there is none. */
	virtual int contextOrientation() = 0;
	virtual void setStatusBarOrientation(int orientation) = 0;

	/** The platform in use: the one set last, else the desktop's own (an external player). */
	static MoviePlatform* current();
	/** Replaces the platform (not owned); null restores the desktop's own. */
	static void setCurrent(MoviePlatform* platform);
};

} // pf

#endif
