#ifndef AUDIO_DEVICEPROBE_H
#define AUDIO_DEVICEPROBE_H

namespace audio
{

/**
 * Starts looking for the system's sound device on a thread of its own, so that the search (slow
 * on a machine without sound, where every sound library is asked in turn) runs beside the
 * launch; the first audio output made takes what it found, waiting for it if need be. Call it
 * once, early, before threads that read the environment start (it sets OpenAL Soft's log level
 * there, see the audio output). Later calls do nothing.
 */
void startPlaybackDeviceProbe();

} // audio

#endif
