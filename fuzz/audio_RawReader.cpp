// Fuzz target for the audio reader of raw PCM. The first byte picks the layout: bit 0 one or two
// channels, bit 1 8 or 16 bits, bits 2-3 the rate (8000, 22050, 44100, 0); bit 7 set reads with
// the all-zero layout that an unknown file kind gets. The rest is the sample data.
#include "AudioFuzzing.h"
#include <audio/AudioConfiguration.h>
#include <audio/AudioReader.h>
#include <io/ByteArrayInputStream.h>
#include <io/FileFormat.h>
#include <lang/Ptr.h>
#include <lang/Throwable.h>
#include <stddef.h>
#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size < 1 || size > (1u << 20))
		return 0;
	static const int rates[4] = {8000, 22050, 44100, 0};
	const uint8_t layout = data[0];
	lang::Ptr<io::ByteArrayInputStream> in = new io::ByteArrayInputStream(data + 1, static_cast<int>(size - 1));
	try
	{
		lang::Ptr<audio::AudioReader> reader;
		if (layout & 0x80)
		{
			reader = new audio::AudioReader(in, io::FILEFORMAT_UNKNOWN);
		}
		else
		{
			audio::AudioConfiguration config;
			config.channels = 1 + (layout & 1);
			config.bitsPerSample = layout & 2 ? 16 : 8;
			config.samplesPerSecond = rates[(layout >> 2) & 3];
			reader = new audio::AudioReader(in, config);
		}
		fuzzing::readAudio(*reader, data, size);
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
