#ifndef AUDIO_AUDIOMIXER_H
#define AUDIO_AUDIOMIXER_H

#include <audio/AudioClip.h>
#include <audio/AudioClipInstance.h>
#include <audio/AudioConfiguration.h>
#include <lang/Array.h>
#include <lang/Mutex.h>
#include <lang/Object.h>

#include <atomic>

namespace audio
{

/**
 * Software mixer of an audio output: clip instances on eight tracks, each track with a volume and
 * a limit on how many instances may play on it at once. The main thread starts, stops and queries
 * instances; the output's mixing thread sums every playing instance into blocks of PCM in the
 * output's format (no rate or width conversion; a mono clip is spread over a stereo 16-bit output).
 *
 * Locking: the mutex guards both instance lists and every instance field. A mix holds it for the
 * whole block, so the mixing thread never reads a flag or volume that the main thread is writing.
 * Clip references (whose count is a plain int) are copied and dropped only by the main thread:
 * ended instances are removed, and queued ones moved to the active list, by the main thread's
 * operations; a mix plays the active instances and then the queued ones, in start order.
 */
class AudioMixer : public lang::Object
{
public:
	enum
	{
		TRACK_COUNT = 8
	};

	AudioMixer();
	~AudioMixer() override;

	void start();
	void stop();

	/** Starts an instance of clip on track; its id, or -1 when stopped or the track is at its limit. */
	int playClip(AudioClip* clip, float volume, bool loop, int track);

	/** Ends every instance of clip. */
	void stopClip(AudioClip* clip);

	/** Ends every instance. */
	void stopClips();

	bool isClipPlaying(int id);
	bool isClipPlaying(AudioClip* clip);

	/** Sets the volume of the instance with this id (not clamped). */
	void setClipVolume(int id, float volume);

	/** Instances on track that have not ended. */
	int getPlayingClipCount(int track);

	float getTrackVolume(int track) const;

	/** Stores volume clamped to 0..1 (not a number gives 1). */
	void setTrackVolume(float volume, int track);

	/** Most instances that may play at once on track; negative means no limit. */
	void setClipCountLimit(int track, int limit);

	/** Fills out with bytes bytes of signed 16-bit PCM. */
	void mixUnlimited16(const AudioConfiguration& config, void* out, int bytes);

	/** Fills out with bytes bytes of unsigned 8-bit PCM. */
	void mixUnlimited8(const AudioConfiguration& config, void* out, int bytes);

	/** Moves the queue into the active list and drops ended instances (main thread, takes the mutex). */
	void flushQueueAndRemoveEndedClips();

private:
	lang::Mutex m_mutex;
	std::atomic<float> m_trackVolumes[TRACK_COUNT];
	int m_clipCountLimits[TRACK_COUNT];
	lang::Array<char> m_fetchBuffer;
	lang::Array<int> m_accumulator;
	lang::Array<AudioClipInstance> m_active;
	lang::Array<AudioClipInstance> m_queued;
	int m_nextId;
	bool m_running;

	static void checkTrack(int track);
	void mixInstance16(const AudioConfiguration& config, AudioClipInstance& instance, int bytes);
	void mixInstance8(AudioClipInstance& instance, int bytes);

	AudioMixer(const AudioMixer&) = delete;
	AudioMixer& operator=(const AudioMixer&) = delete;
};

} // audio

#endif
