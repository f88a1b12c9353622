#ifndef AUDIO_AUDIOINPUTIMPL_H
#define AUDIO_AUDIOINPUTIMPL_H

#include <audio/AudioConfiguration.h>
#include <lang/Object.h>

namespace audio
{

/** Platform part of the sound input: keeps the checked configuration; captures nothing. */
class AudioInputImpl : public lang::Object
{
public:
	/** Throws lang::Exception for an unsupported configuration. */
	explicit AudioInputImpl(const AudioConfiguration& config);

	const AudioConfiguration& configuration() const { return m_config; }

private:
	AudioConfiguration m_config;
};

} // audio

#endif
