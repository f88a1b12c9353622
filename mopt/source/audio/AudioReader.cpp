#include <audio/AudioReader.h>
#include <io/IOException.h>
#include <lang/Exception.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mpg123.h>

namespace audio
{

int AudioReader::sm_refCount = 0;

namespace
{
// Piece of compressed input handed to the decoder at a time.
const int s_mp3InputPiece = 2048;

// Bytes of a "fmt " body that are read; the rest of a longer body is skipped.
const int s_fmtBufferBytes = 128;

// Skips size bytes of a chunk body, which may claim more than an int can count.
void skipBody(io::InputStream* stream, uint32_t size)
{
	while (size > 0)
	{
		int piece = size > (uint32_t)INT_MAX ? INT_MAX : (int)size;
		int skipped = stream->skip(piece);
		if (skipped <= 0)
			return;
		size -= (uint32_t)skipped;
	}
}

lang::Format streamMessage(const char* pattern, io::InputStream* stream)
{
	return lang::Format(pattern, stream->toString());
}

/**
 * Refuses a layout the mixer cannot play: it mixes one or two channels of 8-bit or 16-bit
 * samples and would read anything else as noise.
 */
template <class E>
void checkMixable(int channels, int bitsPerSample, io::InputStream* stream)
{
	if (channels != 1 && channels != 2)
		lang::throwError(
			E(lang::Format("Unsupported channel count {1} while reading {0}", stream->toString(), channels)));
	if (bitsPerSample != 8 && bitsPerSample != 16)
		lang::throwError(
			E(lang::Format("Unsupported bits per sample {1} while reading {0}", stream->toString(), bitsPerSample)));
}
} // namespace

AudioReader::AudioReader(io::InputStream* stream, io::FileFormat format) :
	m_stream(nullptr), m_fileFormat(io::FILEFORMAT_UNKNOWN), m_decoder(nullptr), m_mp3Initialized(false)
{
	clearFormat();
	construct(stream, format, AudioConfiguration());
}

AudioReader::AudioReader(io::InputStream* stream, const AudioConfiguration& config) :
	m_stream(nullptr), m_fileFormat(io::FILEFORMAT_UNKNOWN), m_decoder(nullptr), m_mp3Initialized(false)
{
	clearFormat();
	construct(stream, io::FILEFORMAT_UNKNOWN, config);
}

AudioReader::~AudioReader() { deinit_mp3(); }

// A constructor that throws runs no destructor: give back the decoder and the library share here.
void AudioReader::construct(io::InputStream* stream, io::FileFormat format, const AudioConfiguration& config)
{
	try
	{
		reset(stream, format, config);
	}
	catch (...)
	{
		deinit_mp3();
		throw;
	}
}

void AudioReader::clearFormat()
{
	m_audioFormat = 0;
	m_channels = 0;
	m_sampleRate = 0;
	m_byteRate = 0;
	m_blockAlign = 0;
	m_bitsPerSample = 0;
	m_dataSize = 0;
	m_dataOffset = 0;
}

void AudioReader::reset(io::InputStream* stream, io::FileFormat format, const AudioConfiguration& config)
{
	// A reader pointed at new input lets go of the decoder of its previous MP3.
	deinit_mp3();
	m_stream = stream;
	m_fileFormat = format;
	clearFormat();

	switch (format)
	{
	case io::FILEFORMAT_WAV: readHeader_wav(); break;
	case io::FILEFORMAT_MP3:
		init_mp3();
		readHeader_mp3();
		break;
	case io::FILEFORMAT_UNKNOWN: readHeader_raw(config); break;
	default:
		lang::throwError(io::IOException(streamMessage("Unsupported audio file format while reading {0}", stream)));
	}
}

int AudioReader::readData(void* buf, int position, int bytes)
{
	if (m_fileFormat == io::FILEFORMAT_MP3)
		return readData_mp3(buf, position, bytes);
	return readData_wav(buf, position, bytes);
}

int AudioReader::getUInt16LE(const void* data, int offset)
{
	const unsigned char* p = static_cast<const unsigned char*>(data) + offset;
	return p[0] | (p[1] << 8);
}

int AudioReader::getUInt32LE(const void* data, int offset)
{
	const unsigned char* p = static_cast<const unsigned char*>(data) + offset;
	return (int)((uint32_t)p[0] | ((uint32_t)p[1] << 8) | ((uint32_t)p[2] << 16) | ((uint32_t)p[3] << 24));
}

void AudioReader::readFully(io::InputStream* stream, void* buf, int bytes)
{
	char* p = static_cast<char*>(buf);
	int got = 0;
	while (got < bytes)
	{
		int n = stream->read(p + got, bytes - got);
		if (n <= 0)
			lang::throwError(
				io::IOException(lang::Format("Failed to read {0} bytes from {1}", bytes, stream->toString())));
		got += n;
	}
}

void AudioReader::readHeader_wav()
{
	const int startCount = m_stream->available();

	unsigned char riff[12];
	readFully(m_stream, riff, 12);
	if (memcmp(riff, "RIFF", 4) != 0 || memcmp(riff + 8, "WAVE", 4) != 0)
		lang::throwError(lang::Exception(lang::Format("Only RIFF/WAVE sounds are currently supported")));

	bool formatKnown = false;
	for (;;)
	{
		if (m_stream->available() <= 0)
			return; // a file without a data chunk holds no samples

		unsigned char chunk[8];
		readFully(m_stream, chunk, 8);
		const uint32_t size = (uint32_t)getUInt32LE(chunk, 4);

		if (memcmp(chunk, "fmt ", 4) == 0)
		{
			// The body is read whole into a buffer of 128 bytes (a body cut short by the end of the
			// file fails like any header field); only its first 16 bytes are used, and whatever lies
			// beyond 128 bytes is skipped.
			if (size < 16)
				lang::throwError(lang::Exception(lang::Format("Too short fmt chunk in wav file")));
			unsigned char fmt[s_fmtBufferBytes];
			const int bodyBytes = size > (uint32_t)s_fmtBufferBytes ? s_fmtBufferBytes : (int)size;
			readFully(m_stream, fmt, bodyBytes);
			skipBody(m_stream, size - (uint32_t)bodyBytes);
			const int audioFormat = getUInt16LE(fmt, 0);
			if (audioFormat != 1)
				lang::throwError(lang::Exception(
					lang::Format("WAV was not PCM! RIFF AudioEncoding TwoCC value: 0x{0,x}", audioFormat)));
			checkMixable<lang::Exception>(getUInt16LE(fmt, 2), getUInt16LE(fmt, 14), m_stream);
			m_audioFormat = audioFormat;
			m_channels = getUInt16LE(fmt, 2);
			m_sampleRate = getUInt32LE(fmt, 4);
			m_byteRate = getUInt32LE(fmt, 8);
			m_blockAlign = getUInt16LE(fmt, 12);
			m_bitsPerSample = getUInt16LE(fmt, 14);
			formatKnown = true;
		}
		else if (memcmp(chunk, "data", 4) == 0)
		{
			if (!formatKnown)
				lang::throwError(lang::Exception(lang::Format("Missing fmt chunk before data chunk in wav file")));
			// A size beyond what an int counts is cut: reads end at the real end of the file anyway.
			m_dataSize = size > (uint32_t)INT_MAX ? INT_MAX : (int)size;
			m_dataOffset = startCount - m_stream->available();
			return;
		}
		else
		{
			skipBody(m_stream, size);
		}

		if (size & 1)
			skipBody(m_stream, 1);
	}
}

void AudioReader::readHeader_raw(const AudioConfiguration& config)
{
	m_audioFormat = 1;
	m_channels = config.channels;
	m_sampleRate = config.samplesPerSecond;
	m_blockAlign = config.channels * config.bitsPerSample / 8;
	m_byteRate = m_sampleRate * m_blockAlign;
	m_bitsPerSample = config.bitsPerSample;
	m_dataSize = m_stream->available();
	m_dataOffset = 0;
	m_fileFormat = io::FILEFORMAT_WAV;
}

int AudioReader::readData_wav(void* buf, int position, int bytes)
{
	if (position < 0 || bytes <= 0 || position >= m_dataSize)
		return 0;
	if ((int64_t)position + bytes > m_dataSize)
		bytes = m_dataSize - position;
	const int64_t offset = (int64_t)m_dataOffset + position;
	if (offset > INT_MAX || !m_stream->seek((int)offset, io::InputStream::SEEKMODE_BEGIN))
		return 0;
	int n = m_stream->read(buf, bytes);
	return n > 0 ? n : 0;
}

void AudioReader::init_mp3()
{
	++sm_refCount;
	m_mp3Initialized = true;
	if (sm_refCount == 1 && mpg123_init() != MPG123_OK)
		lang::throwError(io::IOException(streamMessage("Failed to initialize MPG123 while reading {0}", m_stream)));
}

void AudioReader::readHeader_mp3()
{
	int error = MPG123_OK;
	m_decoder = mpg123_new(nullptr, &error);
	if (!m_decoder || error != MPG123_OK)
		lang::throwError(io::IOException(streamMessage("Failed to allocate MPG123 while reading {0}", m_stream)));
	// ADD_FLAGS keeps the default flags (gapless decoding among them); QUIET keeps stderr clean.
	mpg123_param(m_decoder, MPG123_ADD_FLAGS, MPG123_QUIET, 0);
	if (mpg123_open_feed(m_decoder) != MPG123_OK)
		lang::throwError(io::IOException(streamMessage("Failed to open MPG123 feed while reading {0}", m_stream)));

	unsigned char input[s_mp3InputPiece];
	for (;;)
	{
		int n = m_stream->read(input, s_mp3InputPiece);
		if (n <= 0)
			lang::throwError(io::IOException(streamMessage("Failed to read MP3 header while reading {0}", m_stream)));
		size_t done = 0;
		int rc = mpg123_decode(m_decoder, input, (size_t)n, nullptr, 0, &done);
		if (rc == MPG123_NEW_FORMAT)
			break;
		if (rc != MPG123_NEED_MORE)
			lang::throwError(io::IOException(streamMessage("Failed to read MP3 header while reading {0}", m_stream)));
	}

	long rate = 0;
	int channels = 0, encoding = 0;
	mpg123_getformat(m_decoder, &rate, &channels, &encoding);
	m_sampleRate = (int)rate;
	m_channels = channels;
	if (encoding & MPG123_ENC_8)
		m_bitsPerSample = 8;
	else if (encoding & MPG123_ENC_16)
		m_bitsPerSample = 16;
	else if (encoding & MPG123_ENC_32)
		m_bitsPerSample = 32;
	else
		lang::throwError(io::IOException(streamMessage("Invalid bits per sample while reading {0}", m_stream)));
	checkMixable<io::IOException>(m_channels, m_bitsPerSample, m_stream);
	m_dataSize = -1;
}

int AudioReader::readData_mp3(void* buf, int position, int bytes)
{
	const int frameBytes = m_channels * (m_bitsPerSample / 8);
	if (!m_decoder || frameBytes <= 0 || position < 0 || bytes <= 0)
		return 0;
	unsigned char input[s_mp3InputPiece];

	const off_t target = position / frameBytes;
	if (target != mpg123_tell(m_decoder))
	{
		// The decoder asks for input until it knows where the target lies, then names the input
		// offset from which feeding must go on.
		off_t inputOffset = 0;
		off_t rc = mpg123_feedseek(m_decoder, target, SEEK_SET, &inputOffset);
		while (rc == MPG123_NEED_MORE)
		{
			int n = m_stream->read(input, s_mp3InputPiece);
			if (n <= 0)
				return 0;
			mpg123_feed(m_decoder, input, (size_t)n);
			rc = mpg123_feedseek(m_decoder, target, SEEK_SET, &inputOffset);
		}
		if (rc < 0 || inputOffset > INT_MAX || !m_stream->seek((int)inputOffset, io::InputStream::SEEKMODE_BEGIN))
			return 0;
	}

	unsigned char* out = static_cast<unsigned char*>(buf);
	size_t done = 0;
	int rc = mpg123_decode(m_decoder, nullptr, 0, out, (size_t)bytes, &done);
	int count = (int)done;
	while (rc == MPG123_NEED_MORE && count < bytes)
	{
		int n = m_stream->read(input, s_mp3InputPiece);
		if (n <= 0)
			break;
		done = 0;
		rc = mpg123_decode(m_decoder, input, (size_t)n, out + count, (size_t)(bytes - count), &done);
		count += (int)done;
	}
	return count;
}

void AudioReader::deinit_mp3()
{
	if (m_decoder)
	{
		mpg123_delete(m_decoder);
		m_decoder = nullptr;
	}
	if (m_mp3Initialized)
	{
		m_mp3Initialized = false;
		if (--sm_refCount == 0)
			mpg123_exit();
	}
}

} // audio
