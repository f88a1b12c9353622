// Clips and the reads of their playing copies.
#include "AudioFixtures.h"

#include <audio/AudioClip.h>
#include <audio/AudioClipInstance.h>
#include <io/IOException.h>
#include <lang/Ptr.h>
#include <support/ShownFileName.h>

#include <vector>

using namespace audio_test;

namespace
{

// The clip takes its own copy of the bytes, so pcm may go away after the call.
lang::Ptr<audio::AudioClip> memoryClip(const std::string& pcm, int channels = 1, int bits = 16)
{
	return new audio::AudioClip(nullptr, pcm.data(), int(pcm.size()), audio::AudioConfiguration(channels, bits, 22050));
}

// Builds by hand what the mixer would play. Each call makes a new cursor, so instances that share
// a clip still read independently.
audio::AudioClipInstance instanceOf(audio::AudioClip* clip, bool loop)
{
	audio::AudioClipInstance instance;
	instance.clip = clip;
	instance.cursor = new audio::AudioClipCursor();
	instance.loop = loop;
	return instance;
}

// 1000 bytes come as 512 and 488. The short block does not set ended; only the following fetch,
// which finds nothing, does. A caller therefore still has to play the data of a short block.
TEST(AudioClipInstance, NonLoopingReadEndsOneFetchAfterTheData)
{
	const std::string pcm = rampBytes(1000);
	lang::Ptr<audio::AudioClip> clip = memoryClip(pcm);
	audio::AudioClipInstance instance = instanceOf(clip, false);
	char buf[512];
	struct Step
	{
		int got;
		bool ended;
	};
	for (Step step : {Step{512, false}, Step{488, false}, Step{0, true}})
	{
		EXPECT_EQ(instance.fetchData(buf, 512), step.got);
		EXPECT_EQ(instance.ended, step.ended);
	}
	// The empty fetch leaves the cursor at the end of the data.
	EXPECT_EQ(instance.cursor->position, 1000);
}

TEST(AudioClipInstance, LoopingReadWrapsAndFillsEveryBlock)
{
	const std::string pcm = rampBytes(1000);
	lang::Ptr<audio::AudioClip> clip = memoryClip(pcm);
	audio::AudioClipInstance instance = instanceOf(clip, true);
	std::string played;
	char buf[512];
	for (int i = 0; i < 5; ++i)
	{
		// A block that reaches the end of the clip is filled up from its start, so no block is
		// short. ASSERT stops here because appending a partly filled buffer would only confuse the
		// comparison below.
		ASSERT_EQ(instance.fetchData(buf, 512), 512);
		played.append(buf, 512);
	}
	EXPECT_FALSE(instance.ended);
	// Five blocks are 2560 bytes: the clip twice and then its first 560 bytes.
	EXPECT_EQ(played, pcm + pcm + pcm.substr(0, 560));
}

// Going back to the start yields no data here, so a loop that kept trying to fill the block would
// never finish.
TEST(AudioClipInstance, LoopingClipWithoutDataEnds)
{
	lang::Ptr<audio::AudioClip> clip = memoryClip("");
	audio::AudioClipInstance instance = instanceOf(clip, true);
	char buf[64];
	EXPECT_EQ(instance.fetchData(buf, 64), 0);
	EXPECT_TRUE(instance.ended);
}

TEST(AudioClipInstance, CopiesOfOneClipReadTheirOwnPositions)
{
	const std::string pcm = rampBytes(600);
	lang::Ptr<audio::AudioClip> clip = memoryClip(pcm);
	audio::AudioClipInstance first = instanceOf(clip, false);
	audio::AudioClipInstance second = instanceOf(clip, false);
	char a[256], b[256];
	ASSERT_EQ(first.fetchData(a, 256), 256);
	ASSERT_EQ(first.fetchData(a, 256), 256);
	ASSERT_EQ(second.fetchData(b, 256), 256);
	// The second fetch reused the buffer, so a holds bytes 256 to 511, while the other instance
	// still starts at 0.
	EXPECT_EQ(std::string(a, 256), pcm.substr(256, 256));
	EXPECT_EQ(std::string(b, 256), pcm.substr(0, 256));
	// 600 - 2 * 256 leaves 88 bytes.
	EXPECT_EQ(first.fetchData(a, 256), 88);
	EXPECT_EQ(first.fetchData(a, 256), 0);
	EXPECT_TRUE(first.ended);
	EXPECT_FALSE(second.ended);
}

TEST(AudioClip, InMemoryClipKeepsItsOwnCopy)
{
	std::vector<char>* block = new std::vector<char>(100, 7);
	lang::Ptr<audio::AudioClip> clip =
		new audio::AudioClip(nullptr, block->data(), 100, audio::AudioConfiguration(2, 8, 8000));
	// The source is freed before anything is read, so the data checked below can only come from
	// the clip's own copy.
	delete block;
	EXPECT_EQ(clip->channels(), 2);
	EXPECT_EQ(clip->bitsPerSample(), 8);
	EXPECT_EQ(clip->sampleRate(), 8000);
	// A frame is 2 channels of 8 bits, so 2 bytes, and 8000 frames a second make 16000 bytes.
	EXPECT_EQ(clip->blockAlign(), 2);
	EXPECT_EQ(clip->byteRate(), 16000);
	// Format 1 is the WAV code for plain PCM.
	EXPECT_EQ(clip->audioFormat(), 1);
	EXPECT_EQ(clip->dataSize(), 100);
	lang::Ptr<audio::AudioClipCursor> cursor = new audio::AudioClipCursor();
	char buf[100];
	ASSERT_EQ(clip->getData(buf, 100, cursor), 100);
	EXPECT_EQ(std::string(buf, 100), std::string(100, 7));
	EXPECT_EQ(cursor->position, 100);
}

TEST(AudioClip, StreamedClipsReadTheirFileByItsKind)
{
	ScratchFolder scratch;
	const std::string pcm = rampBytes(64);
	const std::string wav = scratch.write("ramp.wav", wavFile(1, 22050, 16, pcm));
	lang::Ptr<audio::AudioClip> clip = new audio::AudioClip(nullptr, wav.c_str());
	// The file is 44 bytes longer than this, as its RIFF, format and data headers do not count as
	// samples.
	EXPECT_EQ(clip->dataSize(), 64);
	EXPECT_EQ(clip->sampleRate(), 22050);

	// An unknown extension is raw sample data; a missing file or an image kind fails.
	const std::string raw = scratch.write("ramp.pcm", pcm);
	// The temporary Ptr owns the clip and releases it at the end of the statement.
	EXPECT_EQ(lang::Ptr<audio::AudioClip>(new audio::AudioClip(nullptr, raw.c_str()))->dataSize(), 64);
	EXPECT_THROW_MESSAGE(audio::AudioClip(nullptr, scratch.path("none.wav").c_str()), io::IOException,
		"Failed to open " + shownFileName(scratch.path("none.wav")));
	// This file exists, so the failure comes from its kind and not from opening it.
	const std::string bmp = scratch.write("picture.bmp", "BM");
	EXPECT_THROW_MESSAGE(
		audio::AudioClip(nullptr, bmp.c_str()), io::IOException, "Unsupported audio file format while reading " + bmp);
}

} // namespace
