#ifndef AUDIO_AUDIOINPUT_H
#define AUDIO_AUDIOINPUT_H

#include <audio/AudioConfiguration.h>
#include <lang/Object.h>
#include <lang/Ptr.h>

namespace audio
{

class AudioInputImpl;

/**
 * The sound input: validates its configuration and captures nothing; starting reports success
 * and stopping has no effect.
 */
class AudioInput : public lang::Object
{
public:
	/** Throws lang::Exception for an unsupported configuration. */
	explicit AudioInput(const AudioConfiguration& config);
	~AudioInput() override;

	/** Always true. */
	bool startInput();

	void stopInput();

private:
	lang::Ptr<AudioInputImpl> m_impl;

	AudioInput(const AudioInput&) = delete;
	AudioInput& operator=(const AudioInput&) = delete;
};

} // audio

#endif
