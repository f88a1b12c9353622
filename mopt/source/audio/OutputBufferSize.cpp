/*
 * Sizes a block as a fortieth of a second of sound, rounded up to a power of two.
 */
#include <audio/OutputBufferSize.h>

namespace audio
{

int outputBufferBytes(const AudioConfiguration& config)
{
	int frameBytes = config.channels * (config.bitsPerSample / 8);
	int size = config.samplesPerSecond * frameBytes / 40;
	if (frameBytes > 0 && size % frameBytes != 0)
		size += frameBytes - size % frameBytes;
	// 44100 Hz 16-bit stereo: 4410, then 4412 in whole frames, gives 8192.
	int power = 1;
	while (power < size)
		power <<= 1;
	return power;
}

} // audio
