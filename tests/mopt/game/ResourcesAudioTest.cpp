/*
 * Drives the audio side of Resources against real clips and a real mixer: making and replacing the
 * output and input, loading WAV and MP3 files, and playing and stopping clips. Files are generated
 * into the test's scratch folder, which SetUp makes the registry's path, so clips are created by
 * bare file name. The order matters: an output must be created before clips can be, and started
 * before playAudio gives an instance id. That id, or the clip's name, is then used to ask whether
 * it plays.
 */
#include "RegistryTestFiles.h"
#include <audio/AudioClipCursor.h>
#include <game/Resources.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <support/ShellQuoted.h>
#include <support/ThrownMessage.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <functional>
#include <string>
#include <vector>

namespace
{

using game::Resources;

/** A registry with its path at the test's scratch folder; the output is made by each test. */
class ResourcesAudioTest : public ::testing::Test
{
protected:
	// Declared before res, which is given its address, so the context is built first and destroyed
	// last.
	fixture::RegistryTestContext context;
	Resources res{&context};

	void SetUp() override { res.setPath(fixture::resourceTestFolder().c_str()); }

	// A failed ASSERT only returns from this helper, so tests call it inside
	// ASSERT_NO_FATAL_FAILURE to stop as well.
	void makeOutput() { ASSERT_NE(nullptr, res.createAudioOutput(audio::AudioConfiguration(2, 16, 44100))); }

	/** The first samples of a clip, read from its start through a cursor of our own. */
	static std::vector<unsigned char> firstBytes(audio::AudioClip* clip, int n)
	{
		std::vector<unsigned char> bytes(static_cast<size_t>(n));
		lang::Ptr<audio::AudioClipCursor> cursor = new audio::AudioClipCursor;
		// Shrunk to the count getData answers, so a clip shorter than n gives a shorter vector
		// instead of trailing zeros.
		bytes.resize(static_cast<size_t>(clip->getData(bytes.data(), n, cursor)));
		return bytes;
	}
};

TEST_F(ResourcesAudioTest, WithoutAnOutputOnlyTheOperationsThatNeedItThrow)
{
	typedef std::function<void()> Op;
	struct Case
	{
		Op op;
		const char* message;
	};
	const Case cases[] = {
		{[&] { res.startAudioOutput(); }, "Trying to start audio output but no audio output has been created"},
		{[&] { res.startAudioInput(); }, "Trying to start audio input but no audio input has been created"},
		{[&] { res.createAudio("a.wav", "a", false); }, "Trying to create audio but no audio output has been created"},
		{[&] { res.playAudio("unknown", 1, false, 0); },
			"Trying to play audio clip but no audio output has been created"},
		{[&] { res.stopAudio("unknown"); }, "Trying to stop audio clip but no audio output has been created"},
		{[&] { res.stopAllAudio(); }, "Trying to stop all audio clips but no audio output has been created"},
	};
	for (const Case& c : cases)
		EXPECT_EQ(c.message, messageOf<lang::Exception>(c.op));

	// Stopping and asking are harmless without a device. The volume set here is not kept either:
	// it reads back as 0, not 0.5.
	res.stopAudioOutput();
	res.stopAudioInput();
	res.setMasterVolume(0.5f);
	EXPECT_EQ(0.f, res.getMasterVolume());
	EXPECT_FALSE(res.isAudioPlaying("unknown"));
	EXPECT_FALSE(res.isAudioPlaying(0));
	EXPECT_EQ(nullptr, res.getAudioOutput());
	EXPECT_EQ(nullptr, res.getAudioInput());
}

TEST_F(ResourcesAudioTest, OutputAndInputAreReplacedAndAFailedCreateLeavesNone)
{
	ASSERT_NO_FATAL_FAILURE(makeOutput());
	res.setMasterVolume(0.5f);
	EXPECT_EQ(0.5f, res.getMasterVolume());
	EXPECT_TRUE(res.startAudioOutput());
	res.stopAudioOutput();

	// Only the channel count differs from the accepted configuration. The earlier output is gone
	// after the throw, so a failed create does not fall back to it.
	EXPECT_THROW(res.createAudioOutput(audio::AudioConfiguration(3, 16, 44100)), lang::Exception);
	EXPECT_EQ(nullptr, res.getAudioOutput());

	ASSERT_NE(nullptr, res.createAudioInput(audio::AudioConfiguration(1, 16, 22050)));
	EXPECT_TRUE(res.startAudioInput());
	res.stopAudioInput();
	// 12 bits per sample is refused, and the input made above is dropped in the same way.
	EXPECT_THROW(res.createAudioInput(audio::AudioConfiguration(1, 12, 22050)), lang::Exception);
	EXPECT_EQ(nullptr, res.getAudioInput());
}

TEST_F(ResourcesAudioTest, WaveFilesAreDecodedNowUnlessStreamed)
{
	ASSERT_NO_FATAL_FAILURE(makeOutput());
	const std::string path = fixture::writeResourceFile("tone.wav", fixture::wavFile({1, 2, 3, 4}));
	audio::AudioClip* memory = res.createAudio("tone.wav", "memory", false);
	audio::AudioClip* streamed = res.createAudio("tone.wav", "streamed", true);
	EXPECT_EQ(memory, res.getAudio("memory"));
	// Four samples of 2 bytes each.
	EXPECT_EQ(8, memory->dataSize());
	EXPECT_EQ(1, memory->channels());
	EXPECT_EQ(16, memory->bitsPerSample());
	EXPECT_EQ(22050, memory->sampleRate());

	// A streamed clip keeps its file open to read while it plays; a decoded one has let go of it.
	EXPECT_EQ(1, fixture::openCount(path));
	// The samples 1 and 2 as little-endian 16-bit values.
	EXPECT_EQ((std::vector<unsigned char>{1, 0, 2, 0}), firstBytes(memory, 4));
	EXPECT_EQ((std::vector<unsigned char>{1, 0, 2, 0}), firstBytes(streamed, 4));
	// Taking over the name releases the streamed clip, and with it the last open descriptor on the
	// file.
	res.createAudio("tone.wav", "streamed", false);
	EXPECT_EQ(0, fixture::openCount(path));

	// A file without data gives an empty clip.
	fixture::writeResourceFile("empty.wav", fixture::wavFile({}));
	EXPECT_EQ(0, res.createAudio("empty.wav", "empty", false)->dataSize());
}

TEST_F(ResourcesAudioTest, AHeaderClaimingMoreDataThanTheFileHoldsReadsWhatIsThere)
{
	ASSERT_NO_FATAL_FAILURE(makeOutput());
	// The size field starts at byte 40: 12 bytes of RIFF header, 8 + 16 of the fmt chunk and 4 of
	// the data tag come before it.
	std::vector<unsigned char> wav = fixture::wavFile({5, 6});
	// The data chunk's size field says 0x7fffff00 bytes.
	wav[40] = 0x00;
	wav[41] = 0xff;
	wav[42] = 0xff;
	wav[43] = 0x7f;
	fixture::writeResourceFile("long.wav", wav);
	audio::AudioClip* clip = res.createAudio("long.wav", "long", false);
	EXPECT_EQ(4, clip->dataSize());
	// Eight bytes are asked for, but the two samples give only four.
	EXPECT_EQ((std::vector<unsigned char>{5, 0, 6, 0}), firstBytes(clip, 8));
}

TEST_F(ResourcesAudioTest, Mp3FilesAreAlwaysStreamed)
{
	const std::string folder = fixture::resourceTestFolder();
	// Quoted because the folder may come from the environment and ends up in a shell command.
	const std::string wav = fixture::shellQuoted(folder + "/t.wav"), mp3 = fixture::shellQuoted(folder + "/t.mp3");
	const std::string command =
		"sox -q -n -r 44100 -c 1 -b 16 " + wav + " synth 0.2 sine 440 && lame --quiet -b 64 " + wav + " " + mp3;
	// Needs sox and lame on the path. The && makes the status nonzero if either of them fails.
	ASSERT_EQ(0, system(command.c_str())) << command;
	ASSERT_NO_FATAL_FAILURE(makeOutput());
	// The decoded length of MP3 is not known ahead: a streamed clip says -1.
	EXPECT_EQ(-1, res.createAudio("t.mp3", "music", false)->dataSize());
}

TEST_F(ResourcesAudioTest, PlaysStopsAndAsksByClipNameOrInstanceId)
{
	ASSERT_NO_FATAL_FAILURE(makeOutput());
	fixture::writeResourceFile("tone.wav", fixture::wavFile(std::vector<int>(2000, 1000)));
	res.createAudio("tone.wav", "tone", false);

	// A stopped output answers -1, whereas a missing one throws.
	EXPECT_EQ(-1, res.playAudio("tone", 1, true, 0)) << "the output is not running";
	res.startAudioOutput();
	// An unknown name is an ordinary -1 too, but a track out of range is an exception.
	EXPECT_EQ(-1, res.playAudio("unknown", 1, true, 0));
	EXPECT_THROW(res.playAudio("tone", 1, true, 8), lang::Exception) << "the mixer has tracks 0 to 7";

	const int id = res.playAudio("tone", 1, true, 3);
	ASSERT_GE(id, 0);
	EXPECT_TRUE(res.isAudioPlaying(id));
	EXPECT_TRUE(res.isAudioPlaying("tone"));
	EXPECT_FALSE(res.isAudioPlaying(id + 1));
	EXPECT_FALSE(res.isAudioPlaying("unknown"));

	// Once an output exists, stopping an unknown name does nothing.
	res.stopAudio("unknown");
	res.stopAudio("tone");
	EXPECT_FALSE(res.isAudioPlaying(id));
	EXPECT_FALSE(res.isAudioPlaying("tone"));

	const int again = res.playAudio("tone", 0.5f, true, 0);
	ASSERT_GE(again, 0);
	res.stopAllAudio();
	EXPECT_FALSE(res.isAudioPlaying(again));
	res.stopAudioOutput();
}

TEST_F(ResourcesAudioTest, ANewClipUnderANameStopsTheOldOneAndAFailedOneKeepsIt)
{
	ASSERT_NO_FATAL_FAILURE(makeOutput());
	fixture::writeResourceFile("tone.wav", fixture::wavFile(std::vector<int>(2000, 1000)));
	audio::AudioClip* first = res.createAudio("tone.wav", "tone", false);
	res.startAudioOutput();
	const int id = res.playAudio("tone", 1, true, 0);
	ASSERT_GE(id, 0);

	// The load fails before the table is touched, so the old clip stays registered and its
	// instance plays on.
	EXPECT_THROW(res.createAudio("missing.wav", "tone", false), io::IOException);
	EXPECT_EQ(first, res.getAudio("tone"));
	EXPECT_TRUE(res.isAudioPlaying(id));

	audio::AudioClip* second = res.createAudio("tone.wav", "tone", false);
	EXPECT_NE(first, second);
	// The name is in use again, but the instance belonged to the replaced clip and was stopped
	// with it.
	EXPECT_FALSE(res.isAudioPlaying(id));
	res.stopAudioOutput();
}

} // namespace
