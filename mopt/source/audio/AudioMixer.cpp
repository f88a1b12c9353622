/*
 * Mixes playing clips into one block of 8-bit or 16-bit samples. playClip puts an instance in a
 * queue; the calls that stop, query or adjust clips first move the queue into the active list and
 * drop ended instances, while the mix functions walk both lists as they stand. Samples are scaled
 * in fixed point by clip and track volume, summed in an int accumulator and clamped to the sample
 * range only at the end. m_mutex guards both lists and is locked again by nested calls, so it has
 * to be recursive.
 */
#include <audio/AudioMixer.h>
#include <lang/Exception.h>

#include "MutexLock.h"

#include <climits>
#include <cstdint>
#include <cstring>

namespace audio
{

namespace
{
// Fixed-point gain from a float product: nothing for zero, negative or not-a-number values,
// and no overflow for huge ones.
int toGain(float g)
{
	// Negated on purpose: a NaN fails the comparison and so gives 0 as well.
	if (!(g > 0.f))
		return 0;
	// This is the largest float below 2 to the power 31; converting anything above it to int would
	// be undefined.
	if (g >= 2147483520.f)
		return INT_MAX;
	return (int)g;
}

// Adds v to an accumulator entry without leaving the int range.
inline void accumulate(int& entry, int64_t v)
{
	int64_t sum = (int64_t)entry + v;
	entry = sum > INT_MAX ? INT_MAX : (sum < INT_MIN ? INT_MIN : (int)sum);
}

template <class F>
void forEachInstance(lang::Array<AudioClipInstance>& active, lang::Array<AudioClipInstance>& queued, F f)
{
	for (AudioClipInstance& instance : active)
		f(instance);
	for (AudioClipInstance& instance : queued)
		f(instance);
}
} // namespace

AudioMixer::AudioMixer() : m_nextId(0), m_running(false)
{
	for (int i = 0; i < TRACK_COUNT; ++i)
	{
		m_trackVolumes[i].store(1.f, std::memory_order_relaxed);
		// -1 stands for no limit, through the unsigned comparison in playClip.
		m_clipCountLimits[i] = -1;
	}
}

AudioMixer::~AudioMixer()
{
	m_mutex.lock();
	m_running = false;
	m_mutex.unlock();
	m_queued.resize(0);
	m_active.resize(0);
}

void AudioMixer::start() { m_running = true; }

void AudioMixer::stop() { m_running = false; }

void AudioMixer::checkTrack(int track)
{
	if (track < 0 || track >= TRACK_COUNT)
		lang::throwError(
			lang::Exception(lang::Format("Track {0} out of bounds! Range [0-{1}]", track, TRACK_COUNT - 1)));
}

int AudioMixer::playClip(AudioClip* clip, float volume, bool loop, int track)
{
	if (!m_running)
		return -1;
	// This call also checks the track, which must happen before track is used as an index on the
	// next line.
	const int count = getPlayingClipCount(track);
	// As unsigned, a limit of -1 becomes the largest value, which no real count reaches. With a
	// limit of 2, counts 0 and 1 pass and a third clip is refused; a limit of 0 refuses every
	// clip.
	if ((unsigned)count >= (unsigned)m_clipCountLimits[track])
		return -1;

	// The lock is declared first so that the instance (and its clip reference) goes before it.
	MutexLock lock(m_mutex);
	AudioClipInstance instance;
	instance.clip = clip;
	instance.cursor = new AudioClipCursor();
	instance.volume = volume;
	instance.id = m_nextId++;
	instance.track = track;
	instance.loop = loop;
	instance.ended = false;
	m_queued.add(instance);
	return instance.id;
}

void AudioMixer::stopClip(AudioClip* clip)
{
	MutexLock lock(m_mutex);
	flushQueueAndRemoveEndedClips();
	forEachInstance(m_active, m_queued, [clip](AudioClipInstance& instance) {
		if (instance.clip.ptr() == clip)
			instance.ended = true;
	});
}

void AudioMixer::stopClips()
{
	MutexLock lock(m_mutex);
	flushQueueAndRemoveEndedClips();
	// Only marks the instances: the mix functions skip them from now on, and the next flush
	// removes them.
	forEachInstance(m_active, m_queued, [](AudioClipInstance& instance) { instance.ended = true; });
}

bool AudioMixer::isClipPlaying(int id)
{
	MutexLock lock(m_mutex);
	flushQueueAndRemoveEndedClips();
	bool playing = false;
	forEachInstance(m_active, m_queued, [id, &playing](AudioClipInstance& instance) {
		if (instance.id == id && !instance.ended)
			playing = true;
	});
	return playing;
}

bool AudioMixer::isClipPlaying(AudioClip* clip)
{
	MutexLock lock(m_mutex);
	flushQueueAndRemoveEndedClips();
	bool playing = false;
	forEachInstance(m_active, m_queued, [clip, &playing](AudioClipInstance& instance) {
		if (instance.clip.ptr() == clip && !instance.ended)
			playing = true;
	});
	return playing;
}

void AudioMixer::setClipVolume(int id, float volume)
{
	MutexLock lock(m_mutex);
	flushQueueAndRemoveEndedClips();
	forEachInstance(m_active, m_queued, [id, volume](AudioClipInstance& instance) {
		if (instance.id == id)
			instance.volume = volume;
	});
}

int AudioMixer::getPlayingClipCount(int track)
{
	checkTrack(track);
	MutexLock lock(m_mutex);
	flushQueueAndRemoveEndedClips();
	int count = 0;
	forEachInstance(m_active, m_queued, [track, &count](AudioClipInstance& instance) {
		if (instance.track == track && !instance.ended)
			++count;
	});
	return count;
}

float AudioMixer::getTrackVolume(int track) const
{
	checkTrack(track);
	return m_trackVolumes[track].load(std::memory_order_relaxed);
}

void AudioMixer::setTrackVolume(float volume, int track)
{
	checkTrack(track);
	// A NaN fails both range tests and reaches the last branch, which turns it into full volume.
	if (volume > 1.f)
		volume = 1.f;
	else if (volume < 0.f)
		volume = 0.f;
	else if (volume != volume)
		volume = 1.f;
	m_trackVolumes[track].store(volume, std::memory_order_relaxed);
}

void AudioMixer::setClipCountLimit(int track, int limit)
{
	checkTrack(track);
	m_clipCountLimits[track] = limit;
}

void AudioMixer::flushQueueAndRemoveEndedClips()
{
	MutexLock lock(m_mutex);
	for (const AudioClipInstance& instance : m_queued)
		m_active.add(instance);
	// Runs from the end so that a removal does not disturb the indexes still to be visited.
	for (int i = m_active.size() - 1; i >= 0; --i)
	{
		if (m_active[i].ended)
			m_active.remove(i);
	}
	m_queued.resize(0);
}

void AudioMixer::mixInstance16(const AudioConfiguration& config, AudioClipInstance& instance, int bytes)
{
	// Gain with 12 fractional bits, 4096 being full volume. Clip volume 0.5 on a track at 0.5
	// gives 1024, and a sample of 8000 becomes 8000 * 1024 >> 12 = 2000.
	const int gain =
		toGain((instance.volume * 4096.0f) * m_trackVolumes[instance.track].load(std::memory_order_relaxed));
	const bool spread = config.channels == 2 && instance.clip->channels() == 1;
	// Fetched before the gain is tested, so a muted clip still moves on and can end. A mono clip
	// in a stereo mix needs half the bytes: for 4096 output bytes it reads 2048, whose 1024
	// samples fill 2048 accumulator entries.
	const int got = instance.fetchData(m_fetchBuffer.begin(), spread ? bytes / 2 : bytes);
	if (gain <= 0)
		return;

	const unsigned char* in = reinterpret_cast<const unsigned char*>(m_fetchBuffer.begin());
	int* acc = m_accumulator.begin();
	const int samples = got / 2;
	for (int k = 0; k < samples; ++k)
	{
		// Joins the bytes low first, whatever the machine's byte order; the cast through int16_t
		// restores the sign.
		const int s = (int16_t)(uint16_t)(in[2 * k] | (in[2 * k + 1] << 8));
		const int64_t v = ((int64_t)s * gain) >> 12;
		if (spread)
		{
			accumulate(acc[2 * k], v);
			accumulate(acc[2 * k + 1], v);
		}
		else
		{
			accumulate(acc[k], v);
		}
	}
}

void AudioMixer::mixInstance8(AudioClipInstance& instance, int bytes)
{
	const int gain =
		toGain((instance.volume * 256.0f) * m_trackVolumes[instance.track].load(std::memory_order_relaxed));
	const int got = instance.fetchData(m_fetchBuffer.begin(), bytes);
	if (gain <= 0)
		return;

	const unsigned char* in = reinterpret_cast<const unsigned char*>(m_fetchBuffer.begin());
	int* acc = m_accumulator.begin();
	// Unsigned 8-bit samples rest at 128, which is taken off before scaling. At half volume the
	// gain is 128, so a sample of 192 adds 64 * 128 >> 8 = 32.
	for (int k = 0; k < got; ++k)
		accumulate(acc[k], ((int64_t)(in[k] - 128) * gain) >> 8);
}

void AudioMixer::mixUnlimited16(const AudioConfiguration& config, void* out, int bytes)
{
	if (bytes <= 0)
		return;
	MutexLock lock(m_mutex);
	const int samples = bytes / 2;
	if (m_fetchBuffer.size() < bytes)
		m_fetchBuffer.resize(bytes);
	if (m_accumulator.size() < samples)
		m_accumulator.resize(samples);
	// The buffers only grow and keep old sums, so the part used by this block is cleared each
	// time.
	memset(m_accumulator.begin(), 0, sizeof(int) * (size_t)samples);

	forEachInstance(m_active, m_queued, [this, &config, bytes](AudioClipInstance& instance) {
		if (!instance.ended)
			mixInstance16(config, instance, bytes);
	});

	unsigned char* dst = static_cast<unsigned char*>(out);
	const int* acc = m_accumulator.begin();
	for (int i = 0; i < samples; ++i)
	{
		// Clamping after all clips are summed lets loud clips of opposite sign cancel: 30000 +
		// 10000 - 15000 comes out as 25000.
		const int v = acc[i] > 32767 ? 32767 : (acc[i] < -32768 ? -32768 : acc[i]);
		dst[2 * i] = (unsigned char)(v & 0xff);
		dst[2 * i + 1] = (unsigned char)((v >> 8) & 0xff);
	}
	// An odd last byte holds no whole sample and would otherwise stay unwritten.
	if (bytes & 1)
		dst[bytes - 1] = 0;
}

void AudioMixer::mixUnlimited8(const AudioConfiguration& config, void* out, int bytes)
{
	if (bytes <= 0)
		return;
	MutexLock lock(m_mutex);
	if (m_fetchBuffer.size() < bytes)
		m_fetchBuffer.resize(bytes);
	if (m_accumulator.size() < bytes)
		m_accumulator.resize(bytes);
	memset(m_accumulator.begin(), 0, sizeof(int) * (size_t)bytes);

	forEachInstance(m_active, m_queued, [this, bytes](AudioClipInstance& instance) {
		if (!instance.ended)
			mixInstance8(instance, bytes);
	});

	unsigned char* dst = static_cast<unsigned char*>(out);
	const int* acc = m_accumulator.begin();
	for (int i = 0; i < bytes; ++i)
	{
		// Puts the resting level back before clamping to 0..255; the sum is 64-bit because an
		// accumulator entry may already be at INT_MAX.
		const int64_t v = (int64_t)acc[i] + 128;
		dst[i] = (unsigned char)(v > 255 ? 255 : (v < 0 ? 0 : v));
	}
}

} // audio
