// The software mixer with eight tracks busy: each plays a looping one-second clip (four stereo,
// four mono spread over the stereo output) at its own volume. One iteration mixes about 100 ms of
// 44.1 kHz stereo 16-bit output in five blocks of 1024 frames, as the output's thread mixes them;
// the rate counter is seconds of 8-track audio mixed per second.
#include <audio/AudioClip.h>
#include <audio/AudioConfiguration.h>
#include <audio/AudioMixer.h>
#include <lang/Math.h>
#include <lang/Ptr.h>
#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{

const int RATE = 44100;
const int BLOCK_FRAMES = 1024;

lang::Ptr<audio::AudioClip> toneClip(int channels, float frequency)
{
	std::vector<int16_t> pcm(size_t(RATE) * channels);
	for (int i = 0; i < RATE; ++i)
		for (int c = 0; c < channels; ++c)
			pcm[size_t(i) * channels + c] =
				int16_t(8000 * std::sin(2 * lang::Math::PI * frequency * float(i) / RATE + float(c)));
	return new audio::AudioClip(
		nullptr, pcm.data(), int(pcm.size() * 2), audio::AudioConfiguration(channels, 16, RATE));
}

void Mixer_EightTracks(benchmark::State& state)
{
	const audio::AudioConfiguration output(2, 16, RATE);
	audio::AudioMixer mixer;
	mixer.start();
	std::vector<lang::Ptr<audio::AudioClip>> clips;
	for (int track = 0; track < audio::AudioMixer::TRACK_COUNT; ++track)
	{
		clips.push_back(toneClip(track < 4 ? 2 : 1, 220.0f + 55.0f * float(track)));
		mixer.setTrackVolume(0.5f + 0.05f * float(track), track);
		mixer.playClip(clips.back(), 0.8f, true, track);
	}
	mixer.flushQueueAndRemoveEndedClips();
	std::vector<int16_t> block(BLOCK_FRAMES * 2);
	const int blocksPerIteration = RATE / 10 / BLOCK_FRAMES + 1;
	for (auto _ : state)
	{
		for (int i = 0; i < blocksPerIteration; ++i)
			mixer.mixUnlimited16(output, block.data(), int(block.size() * 2));
		benchmark::DoNotOptimize(block.data());
	}
	const double seconds = double(state.iterations()) * blocksPerIteration * BLOCK_FRAMES / RATE;
	state.counters["audio_s_per_s"] = benchmark::Counter(seconds, benchmark::Counter::kIsRate);
	mixer.stopClips();
	mixer.flushQueueAndRemoveEndedClips();
}
BENCHMARK(Mixer_EightTracks);

} // namespace
