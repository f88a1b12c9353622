#ifndef AUDIO_AUDIOCLIP_H
#define AUDIO_AUDIOCLIP_H

#include <audio/AudioClipCursor.h>
#include <audio/AudioConfiguration.h>
#include <audio/AudioReader.h>
#include <io/InputStream.h>
#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace audio
{

class AudioOutput;

/**
 * A sound that can be played: PCM behind a reader, streamed from its file or held in memory.
 * Shared by the resource registry and every playing copy; each copy reads through a cursor of
 * its own. Created on the main thread; read on the output's mixing thread.
 */
class AudioClip : public lang::Object
{
public:
	/** Streamed clip: opens fileName and reads its header (kind by the name's extension). */
	AudioClip(AudioOutput* output, const lang::String& fileName);

	/** In-memory clip: keeps its own copy of bytes of raw PCM in the given layout. */
	AudioClip(AudioOutput* output, const void* data, int bytes, const AudioConfiguration& config);

	/** Releases the reader, then the stream. */
	~AudioClip() override;

	/** Reads up to bytes PCM bytes from the cursor's position and moves the cursor past them. */
	virtual int getData(void* buf, int bytes, AudioClipCursor* cursor);

	virtual int audioFormat() const;
	virtual int channels() const;
	virtual int sampleRate() const;
	virtual int byteRate() const;
	virtual int blockAlign() const;
	virtual int bitsPerSample() const;
	virtual int dataSize() const;

private:
	lang::Ptr<io::InputStream> m_stream;
	lang::Ptr<AudioReader> m_reader;

	AudioClip(const AudioClip&) = delete;
	AudioClip& operator=(const AudioClip&) = delete;
};

} // audio

#endif
