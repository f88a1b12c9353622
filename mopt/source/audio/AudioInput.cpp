/*
 * Sound input that is constructed only if checkDeviceConfiguration accepts its configuration;
 * starting it then reports success and stopping has no effect.
 */
#include <audio/AudioInput.h>

#include "AudioInputImpl.h"

namespace audio
{

AudioInputImpl::AudioInputImpl(const AudioConfiguration& config) : m_config(config)
{
	checkDeviceConfiguration(config, "AudioInput");
}

AudioInput::AudioInput(const AudioConfiguration& config) : m_impl(new AudioInputImpl(config)) {}

AudioInput::~AudioInput() {}

bool AudioInput::startInput() { return true; }

void AudioInput::stopInput() {}

} // audio
