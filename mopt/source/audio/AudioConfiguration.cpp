/*
 * Rejects an unsupported device configuration with an exception that names the device, testing
 * channels first, then sample size, then rate, so only the first bad value is reported.
 */
#include <audio/AudioConfiguration.h>
#include <lang/Exception.h>
#include <lang/String.h>

namespace audio
{

void checkDeviceConfiguration(const AudioConfiguration& config, const char* device)
{
	static const int s_rates[] = {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 12000, 24000, 64000};

	if (config.channels != 1 && config.channels != 2)
		lang::throwError(
			lang::Exception(lang::Format(lang::String("Unsupported count of channels while creating ") + device)));
	if (config.bitsPerSample != 8 && config.bitsPerSample != 16)
		lang::throwError(
			lang::Exception(lang::Format(lang::String("Unsupported bits per sample while creating ") + device)));
	for (int rate : s_rates)
	{
		// A match is the normal way out: 44100 returns here, while 44000 runs through the table to
		// the throw below.
		if (config.samplesPerSecond == rate)
			return;
	}
	lang::throwError(
		lang::Exception(lang::Format(lang::String("Unsupported samples per second while creating ") + device)));
}

} // audio
