#ifndef AUDIO_AUDIOCLIPCURSOR_H
#define AUDIO_AUDIOCLIPCURSOR_H

#include <lang/Object.h>

namespace audio
{

/** Read position of one playing copy of a clip: the byte offset of its next PCM bytes. */
class AudioClipCursor : public lang::Object
{
public:
	int position;

	AudioClipCursor() : position(0) {}
};

} // audio

#endif
