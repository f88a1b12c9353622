/*
 * Gives out a clip's samples through an AudioReader that works on a stream the clip owns, either a
 * file or a block of memory. The read position lives in the caller's cursor and not here, so
 * several playing instances can share one clip.
 */
#include <audio/AudioClip.h>
#include <io/ByteArrayInputStream.h>
#include <io/FileInputStream.h>

namespace audio
{

AudioClip::AudioClip(AudioOutput*, const lang::String& fileName)
{
	m_stream = new io::FileInputStream(fileName);
	m_reader = new AudioReader(m_stream, io::guessFileFormat(fileName));
}

AudioClip::AudioClip(AudioOutput*, const void* data, int bytes, const AudioConfiguration& config)
{
	m_stream = new io::ByteArrayInputStream(data, bytes);
	m_reader = new AudioReader(m_stream, config);
}

AudioClip::~AudioClip()
{
	// The reader keeps a plain pointer to the stream: it goes first.
	m_reader = nullptr;
	m_stream = nullptr;
}

int AudioClip::getData(void* buf, int bytes, AudioClipCursor* cursor)
{
	int n = m_reader->readData(buf, cursor->position, bytes);
	// Advances by the count really read, so after a short read the next call resumes at the right
	// byte.
	cursor->position += n;
	return n;
}

int AudioClip::audioFormat() const { return m_reader->audioFormat(); }
int AudioClip::channels() const { return m_reader->channels(); }
int AudioClip::sampleRate() const { return m_reader->sampleRate(); }
int AudioClip::byteRate() const { return m_reader->byteRate(); }
int AudioClip::blockAlign() const { return m_reader->blockAlign(); }
int AudioClip::bitsPerSample() const { return m_reader->bitsPerSample(); }
int AudioClip::dataSize() const { return m_reader->dataSize(); }

} // audio
