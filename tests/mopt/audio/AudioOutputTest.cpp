// The sound output over OpenAL (null backend under ctest), its audio session and the sound input.
#include "AudioFixtures.h"

#include <audio/AudioInput.h>
#include <audio/AudioOutput.h>
#include <audio/DeviceProbe.h>
#include <audio/AudioSession.h>
#include <audio/OutputBufferSize.h>
#include <io/IOException.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Ptr.h>
#include <lang/Thread.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <regex>

using namespace audio_test;

namespace
{

const audio::AudioConfiguration s_cd(2, 16, 44100);

int threadCount()
{
	int n = 0;
	for (const auto& entry : std::filesystem::directory_iterator("/proc/self/task"))
	{
		(void)entry;
		++n;
	}
	return n;
}

// Waits (up to a generous limit) until the clip instance has played out.
bool playsOut(audio::AudioOutput& output, int id)
{
	const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (output.isClipPlaying(id))
	{
		if (std::chrono::steady_clock::now() > giveUp)
			return false;
		lang::Thread::sleep(10);
	}
	return true;
}

lang::Ptr<audio::AudioClip> toneClip(int channels, double seconds, int amplitude)
{
	std::vector<int> samples;
	const int frames = int(44100 * seconds);
	for (int i = 0; i < frames; ++i)
	{
		int v = int(std::lround(amplitude * std::sin(2 * M_PI * 440.0 * i / 44100)));
		for (int c = 0; c < channels; ++c)
			samples.push_back(v);
	}
	const std::string pcm = pcm16(samples);
	return new audio::AudioClip(nullptr, pcm.data(), int(pcm.size()), audio::AudioConfiguration(channels, 16, 44100));
}

TEST(AudioDevices, UnsupportedConfigurationsFailInTestOrder)
{
	struct Case
	{
		audio::AudioConfiguration config;
		const char* what;
	};
	const Case cases[] = {
		{{3, 16, 44100}, "count of channels"},
		{{0, 16, 44100}, "count of channels"},
		{{2, 24, 44100}, "bits per sample"},
		{{2, 16, 44000}, "samples per second"},
		{{3, 24, 44000}, "count of channels"}, // the first failing test is reported
		{{1, 8, 0}, "samples per second"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.what);
		EXPECT_THROW_MESSAGE(audio::AudioOutput(c.config), lang::Exception,
			std::string("Unsupported ") + c.what + " while creating AudioOutput");
		EXPECT_THROW_MESSAGE(audio::AudioInput(c.config), lang::Exception,
			std::string("Unsupported ") + c.what + " while creating AudioInput");
	}
	for (int rate : {8000, 11025, 16000, 22050, 32000, 44100, 48000, 88200, 96000, 12000, 24000, 64000})
		EXPECT_NO_THROW(audio::AudioInput(audio::AudioConfiguration(1, 8, rate))) << rate;
}

TEST(AudioDevices, BufferSizeIsAPowerOfTwoOfWholeFrames)
{
	struct Case
	{
		audio::AudioConfiguration config;
		int bytes;
	};
	for (Case c : {Case{{2, 16, 44100}, 8192}, Case{{1, 16, 22050}, 2048}, Case{{1, 8, 8000}, 256},
			 Case{{1, 8, 11025}, 512}, Case{{2, 16, 8000}, 1024}})
		EXPECT_EQ(audio::outputBufferBytes(c.config), c.bytes) << c.config.samplesPerSecond;
}

TEST(AudioInput, StartsAndStopsWithoutTouchingTheOutput)
{
	audio::AudioOutput output(s_cd);
	output.startOutput();
	lang::Ptr<audio::AudioClip> clip = toneClip(2, 0.05, 1000);
	int id = output.playClip(clip, 1.f, true, 0);
	{
		audio::AudioInput input(s_cd);
		EXPECT_TRUE(input.startInput());
		input.stopInput();
	}
	EXPECT_TRUE(output.isClipPlaying(id));
}

TEST(AudioOutput, MasterVolumeDefaultsToTheSourceMaximum)
{
	audio::AudioOutput fresh(s_cd);
	EXPECT_EQ(fresh.getMasterVolume(), -1.f);
	fresh.startOutput();
	EXPECT_EQ(fresh.getMasterVolume(), 1.f);
	fresh.setMasterVolume(2.5f); // not clamped
	EXPECT_EQ(fresh.getMasterVolume(), 2.5f);

	audio::AudioOutput preset(audio::AudioConfiguration(1, 8, 11025));
	preset.setMasterVolume(0.3f);
	preset.startOutput();
	EXPECT_EQ(preset.getMasterVolume(), 0.3f);
	preset.stopOutput();
	preset.startOutput();
	EXPECT_EQ(preset.getMasterVolume(), 0.3f);
}

TEST(AudioOutput, SessionIsActiveWhileAnyOutputRuns)
{
	audio::AudioOutput a(s_cd), b(audio::AudioConfiguration(1, 16, 22050));
	a.startOutput();
	EXPECT_TRUE(audio::AudioSession::isInitialized());
	EXPECT_EQ(audio::AudioSession::category(), audio::AudioSession::CATEGORY_AMBIENT_SOUND);
	EXPECT_TRUE(audio::AudioSession::isActive());
	b.startOutput();
	a.stopOutput();
	EXPECT_TRUE(audio::AudioSession::isActive());
	a.stopOutput(); // a stopped output does not count twice
	EXPECT_TRUE(audio::AudioSession::isActive());
	b.stopOutput();
	EXPECT_FALSE(audio::AudioSession::isActive());
}

TEST(AudioOutput, StartingTwiceMakesOneMixingThread)
{
	audio::AudioOutput output(s_cd);
	const int before = threadCount();
	EXPECT_TRUE(output.startOutput());
	const int running = threadCount();
	EXPECT_GT(running, before);
	EXPECT_TRUE(output.startOutput());
	EXPECT_EQ(threadCount(), running);
	output.stopOutput();
	EXPECT_LT(threadCount(), running);
}

TEST(AudioOutput, ClipsWaitForTheNextStart)
{
	audio::AudioOutput output(s_cd);
	lang::Ptr<audio::AudioClip> clip = toneClip(2, 0.05, 1000);
	EXPECT_EQ(output.playClip(clip, 1.f, false, 0), -1);
	output.startOutput();
	int id = output.playClip(clip, 1.f, true, 1);
	EXPECT_EQ(id, 0);
	output.stopOutput();
	EXPECT_EQ(output.playClip(clip, 1.f, false, 0), -1);
	EXPECT_TRUE(output.isClipPlaying(id));
	output.startOutput();
	EXPECT_TRUE(output.isClipPlaying(clip));
	output.stopClip(clip);
	EXPECT_FALSE(output.isClipPlaying(id));
}

TEST(AudioOutput, ForwardsTrackOperationsToItsMixer)
{
	audio::AudioOutput output(s_cd);
	output.startOutput();
	lang::Ptr<audio::AudioClip> clip = toneClip(1, 0.05, 1000);
	output.setClipCountLimit(3, 1);
	output.setTrackVolume(0.5f, 3);
	EXPECT_EQ(output.getTrackVolume(3), 0.5f);
	int id = output.playClip(clip, 1.f, true, 3);
	EXPECT_EQ(output.playClip(clip, 1.f, true, 3), -1);
	output.setClipVolume(id, 0.f);
	output.stopClips();
	EXPECT_FALSE(output.isClipPlaying(id));
	EXPECT_THROW(output.getTrackVolume(8), lang::Exception);
}

TEST(AudioOutput, ClipsPlayOutThroughTheDevice)
{
	// Two outputs at once, each with its own device context and mixing thread.
	audio::AudioOutput output(s_cd), other(audio::AudioConfiguration(1, 16, 22050));
	output.startOutput();
	other.startOutput();
	lang::Ptr<audio::AudioClip> mono = toneClip(1, 0.1, 1000);
	lang::Ptr<audio::AudioClip> stereo = toneClip(2, 0.2, 1000);
	int first = output.playClip(mono, 1.f, false, 0);
	int second = output.playClip(stereo, 1.f, false, 1);
	// A clip's reader serves one mixing thread: each output plays clips of its own.
	lang::Ptr<audio::AudioClip> own = toneClip(1, 0.1, 1000);
	int third = other.playClip(own, 1.f, false, 0);
	mono = nullptr; // the outputs keep what they play
	EXPECT_TRUE(playsOut(output, first));
	EXPECT_TRUE(playsOut(output, second));
	EXPECT_TRUE(playsOut(other, third));
}

// A clip whose reading fails on the mixing thread.
class FailingClip : public audio::AudioClip
{
public:
	std::atomic<bool> read{false};

	FailingClip() : audio::AudioClip(nullptr, "", 0, audio::AudioConfiguration(1, 16, 44100)) {}

	int getData(void*, int, audio::AudioClipCursor*) override
	{
		read = true;
		lang::throwError(io::IOException(lang::Format("Failed to read {1} bytes from {0}", "broken", 8)));
	}
};

TEST(AudioOutput, ReadErrorSilencesTheOutputUntilItRestarts)
{
	audio::AudioOutput output(s_cd);
	lang::Ptr<FailingClip> failing = new FailingClip();
	output.startOutput(); // the first blocks are mixed here, before the clip plays
	output.playClip(failing, 1.f, false, 0);
	const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (!failing->read && std::chrono::steady_clock::now() < giveUp)
		lang::Thread::sleep(10);
	ASSERT_TRUE(failing->read);

	// The mixing thread has ended; the mixer is not left locked and the output stops normally.
	EXPECT_TRUE(output.isClipPlaying(failing.ptr()));
	output.stopClips();
	output.stopOutput();
	output.startOutput();
	lang::Ptr<audio::AudioClip> clip = toneClip(2, 0.1, 1000);
	EXPECT_TRUE(playsOut(output, output.playClip(clip, 1.f, false, 0)));
}

// Runs one of the child tests below in a process of its own with the given environment
// settings (OpenAL reads its configuration once per process; paths in them go through
// shellQuoted). The child's standard error goes to the file errors when one is named.
void runChild(const std::string& test, const std::string& environment, const ScratchFolder& scratch,
	const std::string& errors = "")
{
	const std::string marker = scratch.path("child-done");
	const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
	const std::string redirect = errors.empty() ? "" : " 2>" + shellQuoted(errors);
	ASSERT_NO_FATAL_FAILURE(
		runTool("env -u ALSOFT_DRIVERS " + environment + " AUDIO_TEST_MARKER=" + shellQuoted(marker) + " " +
			shellQuoted(self) + " --gtest_also_run_disabled_tests --gtest_filter=AudioOutputChild.DISABLED_" + test +
			" >/dev/null" + redirect));
	EXPECT_TRUE(std::filesystem::exists(marker)) << "child test did not run";
}

void markChildDone()
{
	const char* marker = std::getenv("AUDIO_TEST_MARKER");
	if (marker && !::testing::Test::HasFailure())
		std::ofstream(marker) << "done";
}

TEST(AudioOutputChild, DISABLED_WithoutDevice)
{
	if (std::getenv("AUDIO_TEST_DEBUG_LOG") != nullptr)
		lang::Debug::setEnabled(true);
	// The search may start early, on its own thread: the output takes what it found.
	if (std::getenv("AUDIO_TEST_EARLY_PROBE") != nullptr)
	{
		audio::startPlaybackDeviceProbe();
		audio::startPlaybackDeviceProbe();
	}
	audio::AudioOutput output(s_cd);
	// Only OpenAL's null driver opens a device in these runs; the others leave the output silent.
	const char* drivers = std::getenv("ALSOFT_DRIVERS");
	EXPECT_EQ(drivers != nullptr && std::string(drivers) == "null", output.hasDevice());
	EXPECT_TRUE(output.startOutput());
	lang::Ptr<audio::AudioClip> clip = toneClip(2, 0.2, 1000);
	int id = output.playClip(clip, 1.f, false, 0);
	EXPECT_TRUE(output.isClipPlaying(id));
	EXPECT_TRUE(playsOut(output, id));
	output.stopOutput();
	markChildDone();
}

TEST(AudioOutput, RunsSilentWithoutADevice)
{
	ScratchFolder scratch;
	runChild("WithoutDevice", "ALSOFT_DRIVERS=no-such-driver ALSOFT_LOGLEVEL=0", scratch);
}

// What the sound libraries write while they look for a device that is not there stays off the
// console, in OpenAL's own log level too: one line tells that sound is off. A device that opens
// is not told at all.
TEST(AudioOutput, WithoutADeviceStandardErrorTellsItInOneLine)
{
	ScratchFolder scratch;
	const std::string conf = scratch.write("alsoft.conf", "[alsa]\ndevice=mopt-no-such-device\n");
	const struct
	{
		std::string environment;
		std::string told;
	} cases[] = {
		{"-u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=alsa ALSOFT_CONF=" + shellQuoted(conf),
			"Sound is off: no audio device could be opened.\n"},
		{"-u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=no-such-driver", "Sound is off: no audio device could be opened.\n"},
		{"-u ALSOFT_LOGLEVEL ALSOFT_DRIVERS=null", ""},
		{"-u ALSOFT_LOGLEVEL AUDIO_TEST_EARLY_PROBE=1 ALSOFT_DRIVERS=alsa ALSOFT_CONF=" + shellQuoted(conf),
			"Sound is off: no audio device could be opened.\n"},
		{"-u ALSOFT_LOGLEVEL AUDIO_TEST_EARLY_PROBE=1 ALSOFT_DRIVERS=null", ""},
	};
	for (const auto& c : cases)
	{
		const std::string errors = scratch.path("stderr.txt");
		runChild("WithoutDevice", c.environment, scratch, errors);
		const std::vector<unsigned char> text = readFile(errors);
		EXPECT_EQ(c.told, std::string(text.begin(), text.end())) << c.environment;
		std::filesystem::remove(scratch.path("child-done"));
	}
}

// The debug log says why no device opened, on the line that tells it: OpenAL's error, the device
// it tried and the backends asked for.
TEST(AudioOutput, TheDebugLogSaysWhyNoDeviceOpened)
{
	ScratchFolder scratch;
	const std::string conf = scratch.write("alsoft.conf", "[alsa]\ndevice=mopt-no-such-device\n");
	const std::string environments[] = {
		"ALSOFT_DRIVERS=alsa ALSOFT_CONF=" + shellQuoted(conf),
		"ALSOFT_DRIVERS=no-such-driver",
		"AUDIO_TEST_EARLY_PROBE=1 ALSOFT_DRIVERS=alsa ALSOFT_CONF=" + shellQuoted(conf),
	};
	for (const std::string& environment : environments)
	{
		const std::string errors = scratch.path("stderr.txt");
		runChild("WithoutDevice", "ALSOFT_LOGLEVEL=0 AUDIO_TEST_DEBUG_LOG=1 " + environment, scratch, errors);
		const std::vector<unsigned char> bytes = readFile(errors);
		const std::string text(bytes.begin(), bytes.end());
		const std::string drivers = environment.substr(environment.find("ALSOFT_DRIVERS="));
		const std::regex told("Opening the sound device failed: [A-Z][a-z A-Z]+ \\(ALC error 0xA00[1-5]\\) opening the "
							  "default device \"[^\"\n]+\" \\(" +
			drivers.substr(0, drivers.find(' ')) + "\\)\n");
		EXPECT_TRUE(std::regex_search(text, told)) << environment << "\n" << text;
		std::filesystem::remove(scratch.path("child-done"));
	}
}

TEST(AudioOutputChild, DISABLED_WritesTone)
{
	{
		audio::AudioOutput output(s_cd);
		const char* master = std::getenv("AUDIO_TEST_MASTER");
		if (master)
			output.setMasterVolume(std::stof(master)); // before the first start
		output.startOutput();
		lang::Ptr<audio::AudioClip> clip = toneClip(2, 0.25, 16000);
		int id = output.playClip(clip, 1.f, false, 0);
		EXPECT_TRUE(playsOut(output, id));
		// The clip ends when its last bytes are mixed; the device still has six buffers to play.
		lang::Thread::sleep(600);
		output.stopOutput();
	}
	markChildDone();
}

// The left channel of what OpenAL's wave-file backend wrote while the child played the tone.
std::vector<int16_t> playedTone(const std::string& masterVolume)
{
	ScratchFolder scratch;
	const std::string wave = scratch.path("out.wav");
	const std::string conf = scratch.write("alsoft.conf",
		"[general]\ndrivers=wave\nfrequency=44100\nchannels=stereo\nsample-type=int16\ndither=false\n[wave]\nfile=" +
			wave + "\n");
	const std::string master = masterVolume.empty() ? "" : " AUDIO_TEST_MASTER=" + masterVolume;
	runChild("WritesTone", "ALSOFT_CONF=" + shellQuoted(conf) + " ALSOFT_LOGLEVEL=0" + master, scratch);

	const std::vector<unsigned char> file = readFile(wave);
	std::vector<int16_t> left;
	size_t pos = 12;
	while (pos + 8 <= file.size() && std::string(file.begin() + long(pos), file.begin() + long(pos) + 4) != "data")
		pos += 8 + (file[pos + 4] | (file[pos + 5] << 8) | (file[pos + 6] << 16) | (size_t(file[pos + 7]) << 24));
	for (size_t i = pos + 8; i + 4 <= file.size(); i += 4)
		left.push_back(int16_t(uint16_t(file[i] | (file[i + 1] << 8))));
	return left;
}

int peakOf(const std::vector<int16_t>& s)
{
	int peak = 0;
	for (int16_t v : s)
		peak = std::max(peak, std::abs(int(v)));
	return peak;
}

// The output through OpenAL's wave-file backend: the file holds the tone that was played, at the
// master volume set before the first start.
TEST(AudioOutput, PlaysThroughToTheDevice)
{
	const std::vector<int16_t> left = playedTone("");
	const int peak = peakOf(left);
	EXPECT_GT(peak, 4000);

	// The loud part: the tone (0.25 s of 440 Hz) between leading and trailing silence.
	size_t first = left.size(), last = 0;
	for (size_t i = 0; i < left.size(); ++i)
	{
		if (std::abs(int(left[i])) > peak / 4)
		{
			first = std::min(first, i);
			last = i;
		}
	}
	ASSERT_LT(first, last);
	EXPECT_NEAR(
		zeroCrossings(std::vector<int16_t>(left.begin() + long(first), left.begin() + long(last) + 1)), 220, 15);

	const int quieter = peakOf(playedTone("0.3"));
	EXPECT_NEAR(double(quieter) / peak, 0.3, 0.02);
}

} // namespace
