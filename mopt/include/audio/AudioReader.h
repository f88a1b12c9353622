#ifndef AUDIO_AUDIOREADER_H
#define AUDIO_AUDIOREADER_H

#include <audio/AudioConfiguration.h>
#include <io/FileFormat.h>
#include <io/InputStream.h>
#include <lang/Object.h>

struct mpg123_handle_struct;

namespace audio
{

/**
 * Turns a stream into PCM bytes with a known layout: RIFF WAVE with PCM data, MP3 (decoded by
 * libmpg123 in feed mode) or raw PCM of a given configuration. The header is read by the
 * constructor; afterwards PCM bytes can be read from any byte position. The stream is not owned.
 * A reader is used by one thread at a time.
 */
class AudioReader : public lang::Object
{
public:
	/** Reads a WAV (13) or MP3 (14) header; format 0 reads raw PCM with an all-zero configuration. */
	AudioReader(io::InputStream* stream, io::FileFormat format);

	/** Raw PCM with the given layout: the whole stream is sample data. */
	AudioReader(io::InputStream* stream, const AudioConfiguration& config);

	~AudioReader() override;

	/**
	 * Points the reader at stream and reads its header by format (13 WAV, 14 MP3, 0 raw with config);
	 * any other format throws io::IOException "Unsupported audio file format while reading {0}".
	 */
	void reset(io::InputStream* stream, io::FileFormat format, const AudioConfiguration& config);

	/** Copies up to bytes PCM bytes from byte position of the data; returns the count, 0 at the end. */
	int readData(void* buf, int position, int bytes);

	int audioFormat() const { return m_audioFormat; }
	int channels() const { return m_channels; }
	int sampleRate() const { return m_sampleRate; }
	int byteRate() const { return m_byteRate; }
	int blockAlign() const { return m_blockAlign; }
	int bitsPerSample() const { return m_bitsPerSample; }

	/** PCM bytes available; -1 for MP3, whose decoded length is not known in advance. */
	int dataSize() const { return m_dataSize; }

	static int getUInt16LE(const void* data, int offset);
	static int getUInt32LE(const void* data, int offset);

	/** Reads exactly bytes bytes, else io::IOException "Failed to read {0} bytes from {1}". */
	static void readFully(io::InputStream* stream, void* buf, int bytes);

	/** MP3 readers alive in the process (the decoding library is set up while there are any). */
	static int mp3ReaderCount() { return sm_refCount; }

private:
	io::InputStream* m_stream;
	io::FileFormat m_fileFormat;
	int m_audioFormat;
	int m_channels;
	int m_sampleRate;
	int m_byteRate;
	int m_blockAlign;
	int m_bitsPerSample;
	int m_dataSize;
	int m_dataOffset;
	mpg123_handle_struct* m_decoder;
	bool m_mp3Initialized;

	static int sm_refCount;

	void construct(io::InputStream* stream, io::FileFormat format, const AudioConfiguration& config);
	void clearFormat();
	void readHeader_wav();
	void readHeader_raw(const AudioConfiguration& config);
	int readData_wav(void* buf, int position, int bytes);
	void init_mp3();
	void readHeader_mp3();
	int readData_mp3(void* buf, int position, int bytes);
	void deinit_mp3();

	AudioReader(const AudioReader&) = delete;
	AudioReader& operator=(const AudioReader&) = delete;
};

} // audio

#endif
