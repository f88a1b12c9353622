// OpenAL opens its null backend on a machine without a sound card and takes a queued buffer.
#include <gtest/gtest.h>

#include <AL/al.h>
#include <AL/alc.h>

#include <cstdlib>
#include <vector>

TEST(OpenAl, NullBackendPlaysQueuedBuffer)
{
	// The library reads these variables from the environment, so they must be set before the
	// device is opened.
	setenv("ALSOFT_DRIVERS", "null", 1);
	setenv("ALSOFT_LOGLEVEL", "0", 1);
	ALCdevice* device = alcOpenDevice(nullptr);
	ASSERT_NE(device, nullptr);
	ALCcontext* context = alcCreateContext(device, nullptr);
	ASSERT_NE(context, nullptr);
	ASSERT_TRUE(alcMakeContextCurrent(context));

	ALuint source = 0, buffer = 0;
	alGenSources(1, &source);
	alGenBuffers(1, &buffer);
	// 8820 shorts are 4410 stereo frames, a tenth of a second at 44100 Hz. The source may thus
	// have stopped already when its state is read.
	std::vector<short> samples(4410 * 2, 1000);
	alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(), ALsizei(samples.size() * sizeof(short)), 44100);
	alSourceQueueBuffers(source, 1, &buffer);
	alSourcePlay(source);
	ALint state = 0, queued = 0;
	alGetSourcei(source, AL_SOURCE_STATE, &state);
	alGetSourcei(source, AL_BUFFERS_QUEUED, &queued);
	EXPECT_EQ(alGetError(), AL_NO_ERROR);
	EXPECT_TRUE(state == AL_PLAYING || state == AL_STOPPED);
	EXPECT_EQ(queued, 1);

	alSourceStop(source);
	// The source goes before the buffer, because a buffer still queued on a source cannot be
	// deleted.
	alDeleteSources(1, &source);
	alDeleteBuffers(1, &buffer);
	alcMakeContextCurrent(nullptr);
	alcDestroyContext(context);
	EXPECT_TRUE(alcCloseDevice(device));
}
