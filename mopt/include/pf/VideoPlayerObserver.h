#ifndef PF_VIDEOPLAYEROBSERVER_H
#define PF_VIDEOPLAYEROBSERVER_H

namespace pf
{

/** Told once when a full-screen playback has ended, whatever way it ended. */
class VideoPlayerObserver
{
public:
	virtual void videoPlayEnded() = 0;
};

} // pf

#endif
