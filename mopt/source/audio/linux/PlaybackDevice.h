#ifndef AUDIO_LINUX_PLAYBACKDEVICE_H
#define AUDIO_LINUX_PLAYBACKDEVICE_H

#include <AL/alc.h>

namespace audio
{

/**
 * Opens the system's default sound device. On a machine without one, the sound libraries below
 * OpenAL write screens of probing errors; those are kept off the console and go to the debug log,
 * and the process writes the one line "Sound is off: no audio device could be opened." to
 * standard error instead (once per process). When the device opens, whatever the libraries wrote
 * meanwhile reaches standard error unchanged. Returns nullptr without a device. The first call
 * takes the device of the early probe (startPlaybackDeviceProbe) when one was started.
 */
ALCdevice* openPlaybackDevice();

} // audio

#endif
