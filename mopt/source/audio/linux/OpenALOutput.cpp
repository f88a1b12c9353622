#include "OpenALOutput.h"
#include "PlaybackDevice.h"

#include <audio/AudioSession.h>
#include <audio/OutputBufferSize.h>
#include <lang/Func1.h>
#include <lang/Functor.h>

#include "../MutexLock.h"

#include <AL/alext.h>
#include <chrono>
#include <cstdint>

namespace audio
{

int OpenALOutput::s_outputStartedCount = 0;

namespace
{
// Each output has a context of its own: the mixing thread makes its context current for itself
// alone, so that several outputs (or the main thread) never pull the current context away from it.
void setThreadContext(ALCcontext* context)
{
	static const PFNALCSETTHREADCONTEXTPROC s_setThreadContext =
		alcIsExtensionPresent(nullptr, "ALC_EXT_thread_local_context") == ALC_TRUE
		? reinterpret_cast<PFNALCSETTHREADCONTEXTPROC>(alcGetProcAddress(nullptr, "alcSetThreadContext"))
		: nullptr;
	if (s_setThreadContext)
		s_setThreadContext(context);
	else
		alcMakeContextCurrent(context);
}
} // namespace

AudioOutputImpl* AudioOutputImpl::create(const AudioConfiguration& config) { return new OpenALOutput(config); }

OpenALOutput::OpenALOutput(const AudioConfiguration& config) :
	m_config(config),
	m_device(nullptr),
	m_context(nullptr),
	m_buffers(),
	m_source(0),
	m_format(0),
	m_masterVolume(-1.f),
	m_maxGain(1.f),
	m_bufferBytes(0),
	m_running(false)
{
	checkDeviceConfiguration(config, "AudioOutput");

	// Without a device (or a context on it) the output runs silent instead of failing the program.
	m_device = openPlaybackDevice();
	if (m_device)
		m_context = alcCreateContext(m_device, nullptr);

	if (config.channels == 1)
		m_format = config.bitsPerSample == 8 ? AL_FORMAT_MONO8 : AL_FORMAT_MONO16;
	else
		m_format = config.bitsPerSample == 8 ? AL_FORMAT_STEREO8 : AL_FORMAT_STEREO16;
	m_bufferBytes = outputBufferBytes(config);
	m_mixBuffer.resize(m_bufferBytes, 0);
}

OpenALOutput::~OpenALOutput()
{
	stopOutput();
	if (m_context)
	{
		if (alcGetCurrentContext() == m_context)
			alcMakeContextCurrent(nullptr);
		alcDestroyContext(m_context);
	}
	if (m_device)
		alcCloseDevice(m_device);
}

void OpenALOutput::mixBlock(ALuint buffer)
{
	if (m_config.bitsPerSample == 8)
		m_mixer.mixUnlimited8(m_config, m_mixBuffer.begin(), m_bufferBytes);
	else
		m_mixer.mixUnlimited16(m_config, m_mixBuffer.begin(), m_bufferBytes);
	if (m_context)
		alBufferData(buffer, m_format, m_mixBuffer.begin(), m_bufferBytes, m_config.samplesPerSecond);
}

bool OpenALOutput::startOutput()
{
	MutexLock lock(m_mutex);
	if (m_running)
		return true;

	m_running = true;
	++s_outputStartedCount;
	m_mixer.start();

	AudioSession::initialize();
	AudioSession::setCategory(AudioSession::CATEGORY_AMBIENT_SOUND);
	AudioSession::setActive(true);

	if (m_context)
	{
		alcMakeContextCurrent(m_context);
		alcProcessContext(m_context);
		alGenBuffers(BUFFER_COUNT, m_buffers);
		alGenSources(1, &m_source);
		alGetSourcef(m_source, AL_MAX_GAIN, &m_maxGain);
	}
	if (m_masterVolume == -1.f)
		m_masterVolume = m_maxGain;
	if (m_context)
	{
		alSource3f(m_source, AL_POSITION, 0.f, 0.f, 0.f);
		alSource3f(m_source, AL_VELOCITY, 0.f, 0.f, 0.f);
		alSource3f(m_source, AL_DIRECTION, 0.f, 0.f, 0.f);
		alSourcef(m_source, AL_ROLLOFF_FACTOR, 0.f);
		alSourcei(m_source, AL_SOURCE_RELATIVE, AL_TRUE);
		alSourcef(m_source, AL_GAIN, m_masterVolume);
	}

	// The first blocks are mixed here, before the thread exists.
	for (int i = 0; i < BUFFER_COUNT; ++i)
		mixBlock(m_buffers[i]);
	if (m_context)
	{
		alSourceQueueBuffers(m_source, BUFFER_COUNT, m_buffers);
		alSourcePlay(m_source);
	}

	typedef lang::Func1<void, void (OpenALOutput::*)(), OpenALOutput*> ThreadBody;
	m_thread = new lang::Thread(lang::Functor(new ThreadBody(&OpenALOutput::threadFunc, this)), true);
	m_thread->setPriority(m_thread->priority() + 5);
	return true;
}

void OpenALOutput::refillProcessedBuffers()
{
	ALint processed = 0;
	alGetSourcei(m_source, AL_BUFFERS_PROCESSED, &processed);
	if (processed < 2)
		return;
	if (processed > BUFFER_COUNT)
		processed = BUFFER_COUNT;

	ALuint buffers[BUFFER_COUNT];
	alSourceUnqueueBuffers(m_source, processed, buffers);
	for (int i = 0; i < processed; ++i)
		mixBlock(buffers[i]);
	alSourceQueueBuffers(m_source, processed, buffers);

	ALint state = 0;
	alGetSourcei(m_source, AL_SOURCE_STATE, &state);
	if (state == AL_STOPPED)
		alSourcePlay(m_source); // the source ran dry before the refill
}

void OpenALOutput::threadFunc()
{
	if (m_context)
		setThreadContext(m_context);

	// Without a device, blocks are due at the rate a device would play them; the six mixed at the
	// start are ahead of the clock, as a device's queue would be.
	typedef std::chrono::steady_clock Clock;
	const Clock::time_point begin = Clock::now();
	const int64_t bytesPerSecond =
		(int64_t)m_config.samplesPerSecond * m_config.channels * (m_config.bitsPerSample / 8);
	int64_t blocksTaken = 0;

	while (m_running.load(std::memory_order_acquire))
	{
		lang::Thread::sleep(10);
		if (m_context)
		{
			refillProcessedBuffers();
			continue;
		}
		const int64_t micros = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - begin).count();
		const int64_t blocksPlayed = micros * bytesPerSecond / 1000000 / m_bufferBytes;
		if (blocksPlayed - blocksTaken >= 2)
		{
			for (; blocksTaken < blocksPlayed && m_running.load(std::memory_order_acquire); ++blocksTaken)
				mixBlock(0);
		}
	}

	if (m_context)
		setThreadContext(nullptr);
}

void OpenALOutput::stopOutput()
{
	MutexLock lock(m_mutex);
	if (!m_running)
		return;

	m_running.store(false, std::memory_order_release);
	--s_outputStartedCount;
	m_thread = nullptr; // joins: the thread leaves its loop at its next test of running

	if (m_context)
	{
		alcMakeContextCurrent(m_context);
		alSourceStop(m_source);
		ALint state = AL_PLAYING;
		for (int tries = 0; tries < 1000; ++tries)
		{
			alGetSourcei(m_source, AL_SOURCE_STATE, &state);
			if (state != AL_PLAYING)
				break;
			lang::Thread::sleep(1);
		}
		alSourcei(m_source, AL_BUFFER, 0);
		alDeleteSources(1, &m_source);
		alDeleteBuffers(BUFFER_COUNT, m_buffers);
		m_source = 0;
	}

	m_mixer.stop();

	if (m_context)
	{
		alcMakeContextCurrent(nullptr);
		alcSuspendContext(m_context);
	}
	if (s_outputStartedCount == 0)
		AudioSession::setActive(false);
}

void OpenALOutput::setMasterVolume(float volume)
{
	m_masterVolume = volume;
	if (m_running && m_context)
	{
		alcMakeContextCurrent(m_context);
		alSourcef(m_source, AL_GAIN, volume);
	}
}

} // audio
