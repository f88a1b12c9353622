#ifndef PF_VIDEOPLAYERIMPL_H
#define PF_VIDEOPLAYERIMPL_H

#include <lang/Object.h>

namespace pf
{

/** The platform side of pf::VideoPlayer (each playback has its own pf::VideoPlayerDelegate). */
class VideoPlayerImpl : public lang::Object
{
};

} // pf

#endif
