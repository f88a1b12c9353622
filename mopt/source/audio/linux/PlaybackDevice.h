#ifndef AUDIO_LINUX_PLAYBACKDEVICE_H
#define AUDIO_LINUX_PLAYBACKDEVICE_H

#include <AL/alc.h>

namespace audio
{

/**
 * Opens the system's default sound device. On a machine without one, the sound libraries below
 * OpenAL write screens of probing errors; those are kept off the console by the libraries' own
 * means (OpenAL Soft's log level, unless ALSOFT_LOGLEVEL is set; ALSA's errors on the opening
 * thread are kept) and ALSA's go to the debug log, and the process writes the one line "Sound is
 * off: no audio device could be opened." to standard error instead (once per process). When the
 * device opens, ALSA's lines kept meanwhile reach standard error unchanged. Standard error itself
 * is never taken from the process. Returns nullptr without a device. The first call takes the
 * device of the early probe (startPlaybackDeviceProbe) when one was started.
 */
ALCdevice* openPlaybackDevice();

} // audio

#endif
