#ifndef AUDIO_AUDIOOUTPUTIMPL_H
#define AUDIO_AUDIOOUTPUTIMPL_H

#include <audio/AudioConfiguration.h>
#include <audio/AudioMixer.h>
#include <lang/Object.h>

namespace audio
{

/**
 * The platform side of audio::AudioOutput: a streaming output that a mixing thread feeds from
 * the mixer. Each platform has one (OpenAL on Linux: audio/linux/OpenALOutput).
 */
class AudioOutputImpl : public lang::Object
{
public:
	/** The platform's output; throws lang::Exception for an unsupported configuration. */
	static AudioOutputImpl* create(const AudioConfiguration& config);

	/** Starts sound and the mixing thread; nothing happens when running. Always true. */
	virtual bool startOutput() = 0;

	/** Stops sound; playing instances continue after the next start. */
	virtual void stopOutput() = 0;

	/** Whether sound reaches a device; false when none could be opened (the output runs silent). */
	virtual bool hasDevice() const = 0;

	virtual void setMasterVolume(float volume) = 0;
	virtual float getMasterVolume() const = 0;

	virtual AudioMixer& mixer() = 0;
};

} // audio

#endif
