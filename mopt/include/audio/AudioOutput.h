#ifndef AUDIO_AUDIOOUTPUT_H
#define AUDIO_AUDIOOUTPUT_H

#include <audio/AudioClip.h>
#include <audio/AudioConfiguration.h>
#include <lang/Object.h>
#include <lang/Ptr.h>

namespace audio
{

class AudioOutputImpl;

/**
 * The sound output: plays clips on eight mixer tracks through the platform's streaming output
 * (a queue of PCM buffers refilled by a mixing thread). All operations are for the main thread.
 */
class AudioOutput : public lang::Object
{
public:
	/** Opens the platform output; throws lang::Exception for an unsupported configuration. */
	explicit AudioOutput(const AudioConfiguration& config);
	~AudioOutput() override;

	/** Starts sound (and the mixing thread); nothing happens when running. Always true. */
	bool startOutput();

	/** Stops sound; playing instances continue after the next start. */
	void stopOutput();

	/** Whether sound reaches a device; false when none could be opened (the output runs silent). */
	bool hasDevice() const;

	int playClip(AudioClip* clip, float volume, bool loop, int track);
	void stopClip(AudioClip* clip);
	void stopClips();
	bool isClipPlaying(int id);
	bool isClipPlaying(AudioClip* clip);
	void setClipVolume(int id, float volume);
	void setClipCountLimit(int track, int limit);
	void setTrackVolume(float volume, int track);
	float getTrackVolume(int track) const;

	/** Gain of the output (not clamped); applied at once while running and at every start. */
	void setMasterVolume(float volume);

	/** The stored gain; -1 until it is set or the output first starts. */
	float getMasterVolume() const;

private:
	lang::Ptr<AudioOutputImpl> m_impl;

	AudioOutput(const AudioOutput&) = delete;
	AudioOutput& operator=(const AudioOutput&) = delete;
};

} // audio

#endif
