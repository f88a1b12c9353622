/*
 * The game's entry to sound output, which passes each call on to the implementation chosen by
 * AudioOutputImpl::create. Starting, stopping, the device query and the master volume go to that
 * implementation itself, while clips, tracks and their limits go straight to its mixer.
 */
#include <audio/AudioOutput.h>

#include "AudioOutputImpl.h"

namespace audio
{

AudioOutput::AudioOutput(const AudioConfiguration& config) : m_impl(AudioOutputImpl::create(config)) {}

AudioOutput::~AudioOutput() {}

bool AudioOutput::startOutput() { return m_impl->startOutput(); }
void AudioOutput::stopOutput() { m_impl->stopOutput(); }

int AudioOutput::playClip(AudioClip* clip, float volume, bool loop, int track)
{
	// The result is the mixer's: an id for the calls that take one, or -1 when the mixer is not
	// running or the track's limit is reached.
	return m_impl->mixer().playClip(clip, volume, loop, track);
}

void AudioOutput::stopClip(AudioClip* clip) { m_impl->mixer().stopClip(clip); }
void AudioOutput::stopClips() { m_impl->mixer().stopClips(); }
bool AudioOutput::isClipPlaying(int id) { return m_impl->mixer().isClipPlaying(id); }
bool AudioOutput::isClipPlaying(AudioClip* clip) { return m_impl->mixer().isClipPlaying(clip); }
void AudioOutput::setClipVolume(int id, float volume) { m_impl->mixer().setClipVolume(id, volume); }
void AudioOutput::setClipCountLimit(int track, int limit) { m_impl->mixer().setClipCountLimit(track, limit); }
void AudioOutput::setTrackVolume(float volume, int track) { m_impl->mixer().setTrackVolume(volume, track); }
float AudioOutput::getTrackVolume(int track) const { return m_impl->mixer().getTrackVolume(track); }
bool AudioOutput::hasDevice() const { return m_impl->hasDevice(); }
void AudioOutput::setMasterVolume(float volume) { m_impl->setMasterVolume(volume); }
float AudioOutput::getMasterVolume() const { return m_impl->getMasterVolume(); }

} // audio
