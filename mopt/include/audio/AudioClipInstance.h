#ifndef AUDIO_AUDIOCLIPINSTANCE_H
#define AUDIO_AUDIOCLIPINSTANCE_H

#include <audio/AudioClip.h>
#include <audio/AudioClipCursor.h>
#include <lang/Ptr.h>

namespace audio
{

/**
 * One playing copy of a clip, held by value in the mixer's lists; a copy shares the clip and
 * the cursor. The default instance has neither.
 */
class AudioClipInstance
{
public:
	lang::Ptr<AudioClip> clip;
	lang::Ptr<AudioClipCursor> cursor;
	float volume;
	int id;
	int track;
	bool loop;
	bool ended;

	AudioClipInstance() : volume(1.f), id(-1), track(0), loop(false), ended(false) {}

	/**
	 * Fills buf with up to bytes bytes of the clip from the instance's position. A non-looping
	 * instance reads once and is ended by the read that finds no data; a looping one wraps to the
	 * start until the block is full (and ends if the clip gives nothing even from its start).
	 */
	int fetchData(void* buf, int bytes);
};

} // audio

#endif
