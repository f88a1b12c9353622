#ifndef AUDIO_OUTPUTBUFFERSIZE_H
#define AUDIO_OUTPUTBUFFERSIZE_H

#include <audio/AudioConfiguration.h>

namespace audio
{

/**
 * Bytes of one output buffer (and of one mixed block) for a configuration: a 25 ms share of a
 * second, raised to whole sample frames and then to a power of two.
 */
int outputBufferBytes(const AudioConfiguration& config);

} // audio

#endif
