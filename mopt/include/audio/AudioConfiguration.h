#ifndef AUDIO_AUDIOCONFIGURATION_H
#define AUDIO_AUDIOCONFIGURATION_H

namespace audio
{

/** Layout of PCM sound: channel count, bits per sample and samples per second (per channel). */
class AudioConfiguration
{
public:
	int channels;
	int bitsPerSample;
	int samplesPerSecond;

	AudioConfiguration() : channels(0), bitsPerSample(0), samplesPerSecond(0) {}
	AudioConfiguration(int channels, int bitsPerSample, int samplesPerSecond) :
		channels(channels), bitsPerSample(bitsPerSample), samplesPerSecond(samplesPerSecond)
	{
	}
};

/**
 * Checks a configuration for a sound device: 1 or 2 channels, 8 or 16 bits, and one of the
 * supported rates. Throws lang::Exception "Unsupported count of channels while creating <device>"
 * (then "bits per sample", then "samples per second"), the first failing test only.
 */
void checkDeviceConfiguration(const AudioConfiguration& config, const char* device);

} // audio

#endif
