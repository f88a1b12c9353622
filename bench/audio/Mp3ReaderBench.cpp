// The MP3 reader against libmpg123 driven directly in feed mode, the way the reader drives it:
// pieces of 2048 input bytes, output in blocks of 4096 bytes. Both decode the same ten-second
// file front to back; the rate counter is seconds of audio decoded per second.
#include "Mp3Fixture.h"
#include <audio/AudioReader.h>
#include <io/ByteArrayInputStream.h>
#include <lang/Ptr.h>
#include <benchmark/benchmark.h>
#include <mpg123.h>
#include <algorithm>

namespace
{

const int INPUT_PIECE = 2048;
const int OUTPUT_BLOCK = 4096;

void Mp3Reader_Decode(benchmark::State& state)
{
	const std::vector<unsigned char>& mp3 = bench::mp3Bytes();
	if (mp3.empty())
	{
		state.SkipWithError("sox and lame could not make the MP3");
		return;
	}
	lang::Ptr<io::ByteArrayInputStream> in = new io::ByteArrayInputStream(mp3.data(), int(mp3.size()));
	char block[OUTPUT_BLOCK];
	double decoded = 0;
	for (auto _ : state)
	{
		in->seek(0, io::InputStream::SEEKMODE_BEGIN);
		lang::Ptr<audio::AudioReader> reader = new audio::AudioReader(in, io::FILEFORMAT_MP3);
		int position = 0;
		int n;
		while ((n = reader->readData(block, position, OUTPUT_BLOCK)) > 0)
			position += n;
		decoded += position;
	}
	state.counters["audio_s_per_s"] = benchmark::Counter(bench::secondsOfPcm(decoded), benchmark::Counter::kIsRate);
}
BENCHMARK(Mp3Reader_Decode)->Unit(benchmark::kMillisecond);

void Mpg123Feed_Decode(benchmark::State& state)
{
	const std::vector<unsigned char>& mp3 = bench::mp3Bytes();
	if (mp3.empty())
	{
		state.SkipWithError("sox and lame could not make the MP3");
		return;
	}
	mpg123_init();
	unsigned char block[OUTPUT_BLOCK];
	double decoded = 0;
	for (auto _ : state)
	{
		mpg123_handle* h = mpg123_new(nullptr, nullptr);
		mpg123_param(h, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
		mpg123_open_feed(h);
		size_t offset = 0;
		size_t total = 0;
		int rc = MPG123_NEED_MORE;
		while (rc != MPG123_ERR)
		{
			size_t done = 0;
			if (rc == MPG123_NEED_MORE)
			{
				if (offset >= mp3.size())
					break;
				const size_t piece = std::min<size_t>(INPUT_PIECE, mp3.size() - offset);
				rc = mpg123_decode(h, mp3.data() + offset, piece, block, OUTPUT_BLOCK, &done);
				offset += piece;
			}
			else
			{
				rc = mpg123_decode(h, nullptr, 0, block, OUTPUT_BLOCK, &done);
			}
			total += done;
		}
		mpg123_delete(h);
		decoded += double(total);
	}
	state.counters["audio_s_per_s"] = benchmark::Counter(bench::secondsOfPcm(decoded), benchmark::Counter::kIsRate);
}
BENCHMARK(Mpg123Feed_Decode)->Unit(benchmark::kMillisecond);

} // namespace
