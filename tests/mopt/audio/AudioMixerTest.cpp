// The software mixer: tracks, limits, ids, volumes and the summing of instances into blocks.
#include "AudioFixtures.h"

#include <audio/AudioMixer.h>
#include <lang/Exception.h>
#include <lang/Ptr.h>

#include <cmath>
#include <vector>

using namespace audio_test;

namespace
{

// Clips and outputs here all use 22050 Hz, so the expected numbers never involve a change of rate.
const audio::AudioConfiguration s_mono16(1, 16, 22050);
const audio::AudioConfiguration s_stereo16(2, 16, 22050);

// Takes interleaved samples: with 2 channels, each pair in the list is one frame.
lang::Ptr<audio::AudioClip> clip16(const std::vector<int>& samples, int channels = 1)
{
	const std::string pcm = pcm16(samples);
	return new audio::AudioClip(nullptr, pcm.data(), int(pcm.size()), audio::AudioConfiguration(channels, 16, 22050));
}

// Bytes are unsigned 8-bit samples, where 128 is silence.
lang::Ptr<audio::AudioClip> clip8(const std::string& bytes, int channels = 1)
{
	return new audio::AudioClip(
		nullptr, bytes.data(), int(bytes.size()), audio::AudioConfiguration(channels, 8, 22050));
}

// Mixes one block and returns it as numbers. samples counts single values, not frames, so 4 stereo
// frames need 8. The buffer starts out filled with 'x', so any part the mixer failed to write
// would show up as a wrong value instead of passing for silence.
std::vector<int16_t> mix16(audio::AudioMixer& mixer, const audio::AudioConfiguration& config, int samples)
{
	std::vector<char> out(size_t(samples) * 2, 'x');
	mixer.mixUnlimited16(config, out.data(), int(out.size()));
	return samples16(out, samples);
}

// Same for 8-bit output, where one byte is one sample. Returning int makes a failed comparison
// print numbers instead of characters.
std::vector<int> mix8(audio::AudioMixer& mixer, int bytes, int channels = 1)
{
	std::vector<unsigned char> out(size_t(bytes), 'x');
	mixer.mixUnlimited8(audio::AudioConfiguration(channels, 8, 22050), out.data(), bytes);
	return std::vector<int>(out.begin(), out.end());
}

TEST(AudioMixer, RefusesEveryClipWhileStopped)
{
	audio::AudioMixer mixer;
	lang::Ptr<audio::AudioClip> clip = clip16({1, 2});
	EXPECT_EQ(mixer.playClip(clip, 1.f, false, 0), -1);
	EXPECT_EQ(mixer.playClip(clip, 1.f, false, 12), -1); // the track is not even tested
	mixer.start();
	// The first accepted clip gets id 0, so a caller has to compare with -1 and must not treat 0
	// as failure. The two refusals before it used up no id.
	EXPECT_EQ(mixer.playClip(clip, 1.f, false, 0), 0);
	mixer.stop();
	EXPECT_EQ(mixer.playClip(clip, 1.f, false, 0), -1);
	EXPECT_TRUE(mixer.isClipPlaying(0)); // instances survive a stop
}

TEST(AudioMixer, TrackNumbersOutsideTheEightFail)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> clip = clip16({1});
	// -1 and 8 are the nearest values outside the range on either side.
	for (int track : {-1, 8, 12})
	{
		SCOPED_TRACE(track);
		const std::string message = "Track " + std::to_string(track) + " out of bounds! Range [0-7]";
		EXPECT_THROW_MESSAGE(mixer.playClip(clip, 1.f, false, track), lang::Exception, message);
		EXPECT_THROW_MESSAGE(mixer.getPlayingClipCount(track), lang::Exception, message);
		EXPECT_THROW_MESSAGE(mixer.getTrackVolume(track), lang::Exception, message);
		EXPECT_THROW_MESSAGE(mixer.setTrackVolume(0.5f, track), lang::Exception, message);
		EXPECT_THROW_MESSAGE(mixer.setClipCountLimit(track, 1), lang::Exception, message);
	}
	// Track 7 is the last valid one, and the id is still 0 because the calls that threw added no
	// instance.
	EXPECT_EQ(mixer.playClip(clip, 1.f, false, 7), 0);
}

TEST(AudioMixer, IdsCountAcceptedInstancesOnly)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> clip = clip16({1});
	// A limit of 0 closes the track to every clip, while track 0 stays open.
	mixer.setClipCountLimit(1, 0);
	EXPECT_EQ(mixer.playClip(clip, 1.f, false, 0), 0);
	EXPECT_EQ(mixer.playClip(clip, 1.f, false, 1), -1);
	// The refusal in between leaves no gap in the ids.
	EXPECT_EQ(mixer.playClip(clip, 1.f, false, 0), 1);
}

TEST(AudioMixer, ClipCountLimitsPerTrack)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> clip = clip16({1, 2, 3});
	lang::Ptr<audio::AudioClip> other = clip16({4});

	// The default limit never refuses.
	for (int i = 0; i < 20; ++i)
		ASSERT_GE(mixer.playClip(clip, 1.f, true, 0), 0);

	// The limit counts instances on the track, whichever clip they play: two of one clip and one
	// of another fill it, and the fourth is refused.
	mixer.setClipCountLimit(2, 3);
	int first = mixer.playClip(clip, 1.f, true, 2);
	EXPECT_GE(mixer.playClip(clip, 1.f, true, 2), 0);
	EXPECT_GE(mixer.playClip(other, 1.f, true, 2), 0);
	EXPECT_EQ(mixer.getPlayingClipCount(2), 3);
	EXPECT_EQ(mixer.playClip(clip, 1.f, true, 2), -1);

	// A stopped instance no longer counts, even before a mix removes it.
	mixer.stopClip(other);
	EXPECT_EQ(mixer.getPlayingClipCount(2), 2);
	EXPECT_GE(mixer.playClip(clip, 1.f, true, 2), 0);
	EXPECT_EQ(mixer.playClip(clip, 1.f, true, 2), -1);

	// Muting is not stopping, so this instance has to be ended by the call below like the others.
	mixer.setClipVolume(first, 0.f);
	// Ends the instances on all tracks, including the 20 looping ones on track 0.
	mixer.stopClips();
	EXPECT_EQ(mixer.getPlayingClipCount(0), 0);
	EXPECT_EQ(mixer.getPlayingClipCount(2), 0);
}

TEST(AudioMixer, StoppingEndsInstancesAtOnce)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> a = clip16({1000, 1000});
	lang::Ptr<audio::AudioClip> b = clip16({7, 7});
	// Both clips loop, so neither can end by itself and only the stop can explain the change.
	int queued = mixer.playClip(a, 1.f, true, 0);
	int other = mixer.playClip(b, 1.f, true, 0);
	EXPECT_TRUE(mixer.isClipPlaying(queued));
	EXPECT_TRUE(mixer.isClipPlaying(a));
	// Stopping by clip ends the instances of that clip and leaves other clips alone.
	mixer.stopClip(a);
	EXPECT_FALSE(mixer.isClipPlaying(queued));
	EXPECT_FALSE(mixer.isClipPlaying(a));
	EXPECT_TRUE(mixer.isClipPlaying(other));
	// An id that was never given out counts as not playing and raises no error.
	EXPECT_FALSE(mixer.isClipPlaying(99));

	// The instance stopped while queued is never mixed.
	EXPECT_EQ(mix16(mixer, s_mono16, 2), (std::vector<int16_t>{7, 7}));
}

TEST(AudioMixer, TrackVolumesAreClamped)
{
	audio::AudioMixer mixer;
	struct Case
	{
		float given, stored;
	};
	// Values are held between 0 and 1, and NaN is stored as full volume. The mixer was never
	// started, so track volumes can be set up beforehand.
	for (Case c : {Case{1.5f, 1.f}, Case{-0.25f, 0.f}, Case{0.25f, 0.25f}, Case{std::nanf(""), 1.f}})
	{
		mixer.setTrackVolume(c.given, 2);
		EXPECT_EQ(mixer.getTrackVolume(2), c.stored);
	}
	// Setting track 2 leaves the others at their initial volume of 1.
	EXPECT_EQ(mixer.getTrackVolume(0), 1.f);
}

TEST(AudioMixer, GainsAreFixedPointAndShiftTowardNegativeInfinity)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> clip = clip16({1000, -1, 3, 32767});
	mixer.playClip(clip, 0.5f, false, 0);
	// Volume 0.5 becomes the factor 128, followed by a shift right by 8: 1000 * 128 >> 8 is 500
	// and 3 * 128 >> 8 is 1. The sample -1 gives -128 >> 8 = -1, where a division would round it
	// to 0.
	EXPECT_EQ(mix16(mixer, s_mono16, 4), (std::vector<int16_t>{500, -1, 1, 16383}));

	// Instance volume times track volume: 2.0 × 0.25 is 0.5 again.
	mixer.setTrackVolume(0.25f, 3);
	// A clip volume above 1 is accepted and takes effect through the product, unlike a track
	// volume, which is clamped when set. The earlier instance has run out of data and adds nothing
	// to this block.
	mixer.playClip(clip, 2.f, false, 3);
	EXPECT_EQ(mix16(mixer, s_mono16, 4), (std::vector<int16_t>{500, -1, 1, 16383}));
}

TEST(AudioMixer, SumsSaturate)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> high = clip16({30000, -30000});
	mixer.playClip(high, 1.f, false, 0);
	mixer.playClip(high, 1.f, false, 1);
	mixer.playClip(high, 1e9f, false, 2); // a huge volume saturates instead of overflowing
	// 30000 + 30000 is already past the 16-bit range, so the sum is held at 32767, and the
	// negative one at -32768. The third sample lies past the end of the clips and is silence.
	EXPECT_EQ(mix16(mixer, s_mono16, 3), (std::vector<int16_t>{32767, -32768, 0}));

	// Clears the 16-bit instances first, so that only 8-bit clips go into the 8-bit mix.
	mixer.stopClips();
	lang::Ptr<audio::AudioClip> loud = clip8(std::string{char(250), char(5), char(128)});
	mixer.playClip(loud, 1.f, false, 0);
	mixer.playClip(loud, 1.f, false, 0);
	// Sums are formed around the midpoint 128: 250 is +122, twice that is 244, held at 127 and
	// written as 255. Likewise 5 is -123 and ends at 0. The fourth byte has no data and stays at
	// the midpoint.
	EXPECT_EQ(mix8(mixer, 4), (std::vector<int>{255, 0, 128, 128}));
}

TEST(AudioMixer, EightBitGain)
{
	audio::AudioMixer mixer;
	mixer.start();
	// Relative to the midpoint 128 these samples are +100, -101 and +1. The scaled results 50, -51
	// and 0 go back on top of 128, giving 178, 77 and 128.
	lang::Ptr<audio::AudioClip> clip = clip8(std::string{char(228), char(27), char(129)});
	mixer.playClip(clip, 0.5f, false, 0);
	// (100 × 128) >> 8 = 50; (−101 × 128) >> 8 = −51 (toward negative infinity); (1 × 128) >> 8 = 0.
	EXPECT_EQ(mix8(mixer, 3), (std::vector<int>{178, 77, 128}));
}

TEST(AudioMixer, MonoClipIsSpreadOverAStereoSixteenBitOutput)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> mono = clip16({100, 200, 300, 400, 500});
	mixer.playClip(mono, 1.f, false, 0);
	// A block of 4 stereo frames asks the mono clip for 4 samples.
	EXPECT_EQ(mix16(mixer, s_stereo16, 8), (std::vector<int16_t>{100, 100, 200, 200, 300, 300, 400, 400}));
	// Only the fifth sample is left. It still goes to both channels, and the rest of the block is
	// silence. Had the first block read 8 samples instead of 4, nothing would remain here.
	EXPECT_EQ(mix16(mixer, s_stereo16, 8), (std::vector<int16_t>{500, 500, 0, 0, 0, 0, 0, 0}));
}

TEST(AudioMixer, OtherChannelMismatchesAreMixedAsTheyCome)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> stereo = clip16({1, 2, 3, 4}, 2);
	mixer.playClip(stereo, 1.f, false, 0);
	// Stereo data is not folded down: left and right values simply follow each other as mono
	// samples, so 2 frames fill 4 output samples.
	EXPECT_EQ(mix16(mixer, s_mono16, 4), (std::vector<int16_t>{1, 2, 3, 4}));

	mixer.stopClips();
	lang::Ptr<audio::AudioClip> mono8 = clip8(std::string{char(130), char(140)});
	mixer.playClip(mono8, 1.f, false, 0);
	// Spreading mono over stereo applies to 16-bit output only. Here the two samples land in the
	// left and right of the first frame, and the second frame is silence.
	EXPECT_EQ(mix8(mixer, 4, 2), (std::vector<int>{130, 140, 128, 128}));
}

TEST(AudioMixer, SilentInstancesAdvanceAndEndWithTheOthers)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> clip = clip16(std::vector<int>(10, 1000));
	// One instance is silenced by its own volume and one by its track; both ways have to behave
	// alike.
	mixer.setTrackVolume(0.f, 1);
	int muted = mixer.playClip(clip, 0.f, false, 0);
	int mutedTrack = mixer.playClip(clip, 1.f, false, 1);
	int heard = mixer.playClip(clip, 1.f, false, 2);

	// Only the third instance is audible, so the sum is 1000 and not a multiple of it.
	EXPECT_EQ(mix16(mixer, s_mono16, 8), std::vector<int16_t>(8, 1000));
	// The remaining 2 of the 10 samples come out, and the short read does not yet end the
	// instances.
	EXPECT_EQ(mix16(mixer, s_mono16, 8), (std::vector<int16_t>{1000, 1000, 0, 0, 0, 0, 0, 0}));
	for (int id : {muted, mutedTrack, heard})
		EXPECT_TRUE(mixer.isClipPlaying(id));
	// The next mix reads nothing and ends all three together.
	EXPECT_EQ(mix16(mixer, s_mono16, 8), std::vector<int16_t>(8, 0));
	// If a silent instance skipped its reads, it would still be at the start of its clip and count
	// as playing.
	for (int id : {muted, mutedTrack, heard})
		EXPECT_FALSE(mixer.isClipPlaying(id));
	EXPECT_FALSE(mixer.isClipPlaying(clip));
}

TEST(AudioMixer, ClipVolumeChangesTheNextBlock)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> clip = clip16({1000, 1000}, 1);
	// The clip loops and is exactly one block long, so each mix yields the same samples and only
	// the volume can change them.
	int id = mixer.playClip(clip, 1.f, true, 0);
	EXPECT_EQ(mix16(mixer, s_mono16, 2), (std::vector<int16_t>{1000, 1000}));
	mixer.setClipVolume(id, 0.25f);
	// 0.25 becomes the factor 64, and 1000 * 64 >> 8 is 250.
	EXPECT_EQ(mix16(mixer, s_mono16, 2), (std::vector<int16_t>{250, 250}));
	mixer.setClipVolume(id + 1, 0.f); // no instance has this id
	EXPECT_EQ(mix16(mixer, s_mono16, 2), (std::vector<int16_t>{250, 250}));
}

TEST(AudioMixer, ClipsLiveWhileTheirInstancesDo)
{
	audio::AudioMixer mixer;
	mixer.start();
	lang::Ptr<audio::AudioClip> clip = clip16({5, 5});
	// A plain pointer does not keep the clip alive; it is usable below only as long as the playing
	// instance holds its reference.
	audio::AudioClip* raw = clip;
	int id = mixer.playClip(clip, 1.f, false, 0);
	clip = nullptr; // the registry lets go; the playing instance keeps the clip
	EXPECT_EQ(mix16(mixer, s_mono16, 2), (std::vector<int16_t>{5, 5}));
	EXPECT_TRUE(mixer.isClipPlaying(raw));
	// Stopping marks the instance as ended but does not remove it, so the clip still exists after
	// this call.
	mixer.stopClip(raw);
	EXPECT_FALSE(mixer.isClipPlaying(id));
	// From here on raw must not be used any more.
	mixer.flushQueueAndRemoveEndedClips(); // drops the last reference
	// The mixer still delivers a full block of silence when it has no instances left.
	EXPECT_EQ(mix16(mixer, s_mono16, 2), (std::vector<int16_t>{0, 0}));
}

} // namespace
