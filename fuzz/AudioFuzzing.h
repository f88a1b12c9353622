#ifndef FUZZ_AUDIOFUZZING_H
#define FUZZ_AUDIOFUZZING_H

// Shared by the audio reader fuzz targets: reads a reader's PCM the way clips do, front to back
// in blocks, then once more from a position of the input's choosing (a seek back or ahead).
#include <audio/AudioReader.h>
#include <stddef.h>
#include <stdint.h>

namespace fuzzing
{

inline void readAudio(audio::AudioReader& reader, const uint8_t* data, size_t size)
{
	// Enough PCM to pass many MP3 frames; more only slows the search down.
	const int limit = 1 << 20;
	static char block[4096];
	int position = 0;
	while (position < limit)
	{
		const int n = reader.readData(block, position, sizeof block);
		if (n <= 0)
			break;
		position += n;
	}
	const int again = size >= 2 ? (data[size - 1] << 8 | data[size - 2]) * 4 : 0;
	reader.readData(block, again, sizeof block);
	reader.readData(block, 0, 1);
}

} // fuzzing

#endif
