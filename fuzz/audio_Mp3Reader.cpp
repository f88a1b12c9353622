// Fuzz target for the audio reader of a MP3 file (decoded by libmpg123 in feed mode): the input is the file. Its header is read as a
// clip reads it, then its PCM (see AudioFuzzing.h).
#include "AudioFuzzing.h"
#include <audio/AudioReader.h>
#include <io/ByteArrayInputStream.h>
#include <io/FileFormat.h>
#include <lang/Ptr.h>
#include <lang/Throwable.h>
#include <stddef.h>
#include <stdint.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
	if (size > (1u << 20))
		return 0;
	lang::Ptr<io::ByteArrayInputStream> in = new io::ByteArrayInputStream(data, static_cast<int>(size));
	try
	{
		lang::Ptr<audio::AudioReader> reader = new audio::AudioReader(in, io::FILEFORMAT_MP3);
		fuzzing::readAudio(*reader, data, size);
	}
	catch (const lang::Throwable&)
	{
	}
	return 0;
}
