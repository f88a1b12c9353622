#ifndef AUDIO_LINUX_OPENALOUTPUT_H
#define AUDIO_LINUX_OPENALOUTPUT_H

#include "../AudioOutputImpl.h"
#include <audio/AudioConfiguration.h>
#include <audio/AudioMixer.h>
#include <lang/Array.h>
#include <lang/Mutex.h>
#include <lang/Ptr.h>
#include <lang/Thread.h>

#include <AL/al.h>
#include <AL/alc.h>
#include <atomic>

namespace audio
{

/**
 * Sound output over OpenAL: one streaming source fed by a ring of six buffers, which a mixing
 * thread refills with freshly mixed blocks. When the system has no sound device the output still
 * runs: its thread then takes blocks from the mixer at the pace a device would play them, so clips
 * advance and end as they would with sound.
 */
class OpenALOutput : public AudioOutputImpl
{
public:
	enum
	{
		BUFFER_COUNT = 6
	};

	/** Throws lang::Exception for an unsupported configuration. */
	explicit OpenALOutput(const AudioConfiguration& config);
	~OpenALOutput() override;

	bool startOutput() override;
	void stopOutput() override;

	/** Body of the mixing thread. */
	void threadFunc();

	bool hasDevice() const override { return m_context != nullptr; }
	void setMasterVolume(float volume) override;
	float getMasterVolume() const override { return m_masterVolume; }

	AudioMixer& mixer() override { return m_mixer; }

private:
	AudioConfiguration m_config;
	AudioMixer m_mixer;
	lang::Ptr<lang::Thread> m_thread;
	lang::Mutex m_mutex;
	ALCdevice* m_device;
	ALCcontext* m_context;
	ALuint m_buffers[BUFFER_COUNT];
	ALuint m_source;
	ALenum m_format;
	float m_masterVolume;
	float m_maxGain;
	int m_bufferBytes;
	lang::Array<char> m_mixBuffer;
	std::atomic<bool> m_running;

	// Running outputs in the process; the audio session goes inactive when the last one stops.
	static int s_outputStartedCount;

	void mixBlock(ALuint buffer);
	void refillProcessedBuffers();

	OpenALOutput(const OpenALOutput&) = delete;
	OpenALOutput& operator=(const OpenALOutput&) = delete;
};

} // audio

#endif
