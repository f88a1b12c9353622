// Reading RIFF WAVE, raw PCM and MP3 input into PCM bytes.
#include "AudioFixtures.h"

#include <audio/AudioReader.h>
#include <io/ByteArrayInputStream.h>
#include <io/FileInputStream.h>
#include <io/IOException.h>
#include <lang/Exception.h>
#include <lang/Ptr.h>

#include <vector>

using namespace audio_test;

namespace
{

// Checks how AudioReader turns WAV, raw PCM and MP3 streams into PCM bytes. The WAV tests assemble
// small files from byte helpers, so fields, read lengths and messages can be worked out by hand;
// the MP3 tests decode generated tones and judge them by length, zero crossings and closeness.
// Headers are parsed in the constructor, so bad input is expected to throw there. After that,
// readData takes a byte position counted from the start of the sound data, not of the file. The
// MP3 tests also watch a class-wide count of live MP3 readers, which must return to 0 once none is
// left.
struct WavCase
{
	const char* name;
	std::string file;
	int channels, rate, bits, dataSize, dataOffset;
};

TEST(AudioReaderWav, HeaderFieldsAndDataPosition)
{
	const std::string pcm = rampBytes(40);
	// Chunk bodies are padded to an even length, and a wrong skip would take the next chunk header
	// from the middle of filler. The 25-byte LIST body fills 8 + 25 + 1 = 34 bytes, so "fmt "
	// starts at 12 + 34 = 46. The 141-byte body leaves 13 bytes and a pad byte after the 128 that
	// are read.
	const WavCase cases[] = {
		{"plain", wavFile(2, 22050, 16, pcm), 2, 22050, 16, 40, 44},
		// An odd chunk before "fmt " is skipped with its pad byte.
		{"list chunk",
			riff(chunk("LIST", std::string(25, 'x')) + chunk("fmt ", fmtBody(1, 1, 8000, 8)) + chunk("data", pcm)), 1,
			8000, 8, 40, 12 + 34 + 24 + 8},
		// An extended "fmt " body: its last two bytes are ignored.
		{"fmt of 18", riff(chunk("fmt ", fmtBody(1, 1, 44100, 16, le16(0))) + chunk("data", pcm)), 1, 44100, 16, 40,
			46},
		// A body longer than the 128 bytes read: the rest is skipped.
		{"fmt of 141", riff(chunk("fmt ", fmtBody(1, 2, 8000, 8, std::string(125, 'e'))) + chunk("data", pcm)), 2, 8000,
			8, 40, 12 + 8 + 142 + 8},
		{"no data chunk", riff(chunk("fmt ", fmtBody(1, 2, 11025, 16))), 2, 11025, 16, 0, 0},
	};
	for (const WavCase& c : cases)
	{
		SCOPED_TRACE(c.name);
		lang::Ptr<io::ByteArrayInputStream> stream = new io::ByteArrayInputStream(c.file.data(), int(c.file.size()));
		audio::AudioReader reader(stream, io::FILEFORMAT_WAV);
		EXPECT_EQ(reader.audioFormat(), 1);
		EXPECT_EQ(reader.channels(), c.channels);
		EXPECT_EQ(reader.sampleRate(), c.rate);
		EXPECT_EQ(reader.bitsPerSample(), c.bits);
		// For the plain case this is 2 * 16 / 8 = 4 bytes per frame, and the byte rate is 22050 *
		// 4 = 88200.
		EXPECT_EQ(reader.blockAlign(), c.channels * c.bits / 8);
		EXPECT_EQ(reader.byteRate(), c.rate * c.channels * c.bits / 8);
		EXPECT_EQ(reader.dataSize(), c.dataSize);

		char buf[64] = {};
		// Starting at byte 3 shows that positions are relative to the data chunk. Of 40 bytes 37
		// remain, so the request for 64 is cut to 37; without a data chunk the read gives 0
		// instead of failing.
		int n = reader.readData(buf, 3, 64);
		EXPECT_EQ(n, c.dataSize > 0 ? c.dataSize - 3 : 0);
		if (n > 0)
		{
			EXPECT_EQ(std::string(buf, size_t(n)), pcm.substr(3));
		}
	}
}

TEST(AudioReaderWav, ReadsNearTheEndAreCut)
{
	const std::string file = wavFile(1, 8000, 8, rampBytes(1024));
	lang::Ptr<io::ByteArrayInputStream> stream = new io::ByteArrayInputStream(file.data(), int(file.size()));
	audio::AudioReader reader(stream, io::FILEFORMAT_WAV);
	char buf[100];
	// Only 1024 - 1000 = 24 bytes are left. A position at the end or beyond it gives 0, which is
	// how callers recognise the end.
	EXPECT_EQ(reader.readData(buf, 1000, 100), 24);
	EXPECT_EQ((unsigned char)buf[0], 1000 & 0xff);
	EXPECT_EQ(reader.readData(buf, 1024, 100), 0);
	EXPECT_EQ(reader.readData(buf, 5000, 100), 0);
}

TEST(AudioReaderWav, DataChunkClaimingMoreThanTheFileIsReadUpToTheEnd)
{
	// The data header is written by hand so that its size can lie. As a signed 32-bit int
	// 0xfffffff0 is -16, so a size taken over unchanged would fail the check for a positive
	// dataSize; reads must still stop after the 10 bytes that exist.
	const std::string file = riff(chunk("fmt ", fmtBody(1, 1, 8000, 8))) + "data" + le32(0xfffffff0u) + rampBytes(10);
	lang::Ptr<io::ByteArrayInputStream> stream = new io::ByteArrayInputStream(file.data(), int(file.size()));
	audio::AudioReader reader(stream, io::FILEFORMAT_WAV);
	EXPECT_GT(reader.dataSize(), 0);
	char buf[64];
	EXPECT_EQ(reader.readData(buf, 0, 64), 10);
	EXPECT_EQ(reader.readData(buf, 10, 64), 0);
}

TEST(AudioReaderWav, BadHeadersFail)
{
	struct Case
	{
		const char* name;
		std::string file;
		std::string message;
	};
	// Each file breaks one rule. The encoding is reported in hex, and a data chunk ahead of "fmt "
	// fails even though a valid "fmt " follows, because chunks are taken in file order. The short
	// body has 8 of the 16 bytes that the basic fields need.
	const Case cases[] = {
		{"not riff", "RIFX" + le32(4) + "WAVE", "Only RIFF/WAVE sounds are currently supported"},
		{"not wave", "RIFF" + le32(4) + "AVI ", "Only RIFF/WAVE sounds are currently supported"},
		{"float samples", riff(chunk("fmt ", fmtBody(3, 1, 8000, 32)) + chunk("data", "")),
			"WAV was not PCM! RIFF AudioEncoding TwoCC value: 0x3"},
		{"data first", riff(chunk("data", "ab") + chunk("fmt ", fmtBody(1, 1, 8000, 8))),
			"Missing fmt chunk before data chunk in wav file"},
		{"short fmt", riff(chunk("fmt ", std::string(8, '\1'))), "Too short fmt chunk in wav file"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		lang::Ptr<io::ByteArrayInputStream> stream = new io::ByteArrayInputStream(c.file.data(), int(c.file.size()));
		EXPECT_THROW_MESSAGE(audio::AudioReader(stream, io::FILEFORMAT_WAV), lang::Exception, c.message);
	}
}

TEST(AudioReaderWav, LayoutsTheMixerCannotPlayAreRefusedNamingTheFile)
{
	// The mixer takes one or two channels of 8 or 16 bits; anything else would play as noise.
	ScratchFolder scratch;
	struct Case
	{
		int channels, bits;
		std::string refusal; // empty: accepted
	};
	const Case cases[] = {
		{1, 8, ""},
		{2, 16, ""},
		{5, 16, "Unsupported channel count 5"},
		{0, 16, "Unsupported channel count 0"},
		{3, 8, "Unsupported channel count 3"},
		{2, 24, "Unsupported bits per sample 24"},
		{1, 32, "Unsupported bits per sample 32"},
		{1, 4, "Unsupported bits per sample 4"},
		{1, 0, "Unsupported bits per sample 0"},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(testing::Message() << c.channels << " channels of " << c.bits << " bits");
		// Every case overwrites the same file, so the stream must be opened after the write.
		const std::string path = scratch.write("layout.wav", wavFile(c.channels, 8000, c.bits, rampBytes(120)));
		lang::Ptr<io::FileInputStream> stream = new io::FileInputStream(path.c_str());
		if (c.refusal.empty())
		{
			audio::AudioReader reader(stream, io::FILEFORMAT_WAV);
			EXPECT_EQ(reader.channels(), c.channels);
			EXPECT_EQ(reader.bitsPerSample(), c.bits);
		}
		else
		{
			EXPECT_THROW_MESSAGE(
				audio::AudioReader(stream, io::FILEFORMAT_WAV), lang::Exception, c.refusal + " while reading " + path);
		}
	}
}

TEST(AudioReaderWav, TruncatedHeaderFailsWithTheStreamName)
{
	ScratchFolder scratch;
	struct Case
	{
		const char* name;
		std::string file;
		int asked;
	};
	// The number in the message is the size of the read that failed, not the bytes missing: the
	// first file ends after 4 of the 8 header bytes, the second after 16 of the 18 body bytes.
	const Case cases[] = {
		{"inside a chunk header", "RIFF" + le32(100) + "WAVE" + "fmt ", 8},
		// The "fmt " body is read whole, so one cut after its first 16 bytes fails too.
		{"inside the fmt body", "RIFF" + le32(100) + "WAVE" + "fmt " + le32(18) + fmtBody(1, 1, 8000, 8), 18},
	};
	for (const Case& c : cases)
	{
		SCOPED_TRACE(c.name);
		const std::string path = scratch.write("cut.wav", c.file);
		lang::Ptr<io::FileInputStream> stream = new io::FileInputStream(path.c_str());
		EXPECT_THROW_MESSAGE(audio::AudioReader(stream, io::FILEFORMAT_WAV), io::IOException,
			"Failed to read " + std::to_string(c.asked) + " bytes from " + path);
	}
}

TEST(AudioReader, FormatsOtherThanSoundFail)
{
	lang::Ptr<io::ByteArrayInputStream> stream = new io::ByteArrayInputStream("BM", 2);
	// A stream in memory has no path, so the message carries its class name instead.
	EXPECT_THROW_MESSAGE(audio::AudioReader(stream, io::FILEFORMAT_BMP), io::IOException,
		"Unsupported audio file format while reading ByteArrayInputStream");
}

TEST(AudioReader, RawPcmTakesTheWholeStreamInTheGivenLayout)
{
	const std::string pcm = rampBytes(300);
	lang::Ptr<io::ByteArrayInputStream> stream = new io::ByteArrayInputStream(pcm.data(), int(pcm.size()));
	// With no header to parse, the layout comes from the caller and the derived fields follow from
	// it: 2 * 16 / 8 = 4 bytes per frame, 22050 * 4 = 88200 bytes per second.
	audio::AudioReader reader(stream, audio::AudioConfiguration(2, 16, 22050));
	EXPECT_EQ(reader.audioFormat(), 1);
	EXPECT_EQ(reader.channels(), 2);
	EXPECT_EQ(reader.sampleRate(), 22050);
	EXPECT_EQ(reader.bitsPerSample(), 16);
	EXPECT_EQ(reader.blockAlign(), 4);
	EXPECT_EQ(reader.byteRate(), 88200);
	EXPECT_EQ(reader.dataSize(), 300);
	char buf[10];
	// This read ends exactly at byte 300, so it must come back whole. The assertion stops the test
	// before buf, which is not initialised, could be compared.
	ASSERT_EQ(reader.readData(buf, 290, 10), 10);
	EXPECT_EQ(std::string(buf, 10), pcm.substr(290));

	// A kind the extension does not name is raw data of an all-zero layout.
	lang::Ptr<io::ByteArrayInputStream> unknown = new io::ByteArrayInputStream(pcm.data(), int(pcm.size()));
	audio::AudioReader raw(unknown, io::FILEFORMAT_UNKNOWN);
	EXPECT_EQ(raw.channels(), 0);
	EXPECT_EQ(raw.bitsPerSample(), 0);
	EXPECT_EQ(raw.sampleRate(), 0);
	EXPECT_EQ(raw.dataSize(), 300);
}

TEST(AudioReader, LittleEndianFields)
{
	// Most bytes have their top bit set, so sign extension while joining them would show: 0xff,
	// 0xfe must give 0xfeff, not a negative number.
	const unsigned char bytes[] = {0x34, 0x12, 0xff, 0xfe, 0xfd, 0x7c};
	EXPECT_EQ(audio::AudioReader::getUInt16LE(bytes, 0), 0x1234);
	EXPECT_EQ(audio::AudioReader::getUInt16LE(bytes, 2), 0xfeff);
	EXPECT_EQ(audio::AudioReader::getUInt32LE(bytes, 2), int(0x7cfdfeffu));
}

// Decodes the whole MP3 in reads of the given size.
std::vector<char> decodeAll(audio::AudioReader& reader, int piece)
{
	std::vector<char> pcm;
	std::vector<char> buf(static_cast<size_t>(piece), '\0');
	for (;;)
	{
		// The bytes gathered so far are the next position, so the reads follow each other without
		// gaps. Only a read of 0 bytes ends the loop.
		int n = reader.readData(buf.data(), int(pcm.size()), piece);
		if (n == 0)
			return pcm;
		pcm.insert(pcm.end(), buf.begin(), buf.begin() + n);
	}
}

TEST(AudioReaderMp3, DecodesAToneMadeByLame)
{
	ScratchFolder scratch;
	// A fatal failure inside a helper returns only from that helper; this wrapper ends the test as
	// well.
	ASSERT_NO_FATAL_FAILURE(makeToneMp3(scratch, "tone.mp3", 0.5));
	lang::Ptr<io::FileInputStream> stream = new io::FileInputStream(scratch.path("tone.mp3").c_str());
	audio::AudioReader reader(stream, io::FILEFORMAT_MP3);
	EXPECT_EQ(reader.audioFormat(), 0);
	EXPECT_EQ(reader.channels(), 1);
	EXPECT_EQ(reader.sampleRate(), 44100);
	EXPECT_EQ(reader.bitsPerSample(), 16);
	EXPECT_EQ(reader.byteRate(), 0);
	EXPECT_EQ(reader.blockAlign(), 0);
	// The decoded length is not known from the start, so it is reported as -1 and callers must
	// read until they get 0.
	EXPECT_EQ(reader.dataSize(), -1);

	std::vector<char> pcm = decodeAll(reader, 3000);
	std::vector<int16_t> s = samples16(pcm, int(pcm.size() / 2));
	// Half a second at 44100 Hz is 22050 samples. The tolerance is one MP3 frame of 1152 samples,
	// since encoding works in whole frames and adds padding.
	EXPECT_NEAR(double(s.size()), 22050, 1152);
	// A 440 Hz tone crosses zero twice per period: 440 * 2 * 0.5 = 440.
	EXPECT_NEAR(zeroCrossings(s), 440, 20);
}

TEST(AudioReaderMp3, ReadsFromAnyPositionAsASequentialDecodeDoes)
{
	ScratchFolder scratch;
	ASSERT_NO_FATAL_FAILURE(makeToneMp3(scratch, "tone.mp3", 0.5));
	lang::Ptr<io::FileInputStream> stream = new io::FileInputStream(scratch.path("tone.mp3").c_str());
	audio::AudioReader reader(stream, io::FILEFORMAT_MP3);
	const std::vector<char> whole = decodeAll(reader, 4096);
	// The farthest read below starts at byte 20000; the whole tone is about 22050 * 2 = 44100
	// bytes.
	ASSERT_GT(whole.size(), 20000u);

	// Back to the start (as a looping instance does), then to a later and an earlier position
	// (as two instances of one clip do).
	for (int position : {0, 20000, 2000, 0})
	{
		SCOPED_TRACE(position);
		std::vector<char> buf(1000);
		ASSERT_EQ(reader.readData(buf.data(), position, 1000), 1000);
		std::vector<int16_t> got = samples16(buf, 500);
		std::vector<char> expectedBytes(whole.begin() + position, whole.begin() + position + 1000);
		std::vector<int16_t> expected = samples16(expectedBytes, 500);
		int worst = 0;
		for (size_t i = 0; i < got.size(); ++i)
			worst = std::max(worst, std::abs(got[i] - expected[i]));
		// MP3 frames depend on the ones before them, so samples after a jump may differ slightly.
		// 64 is small against the 16-bit range of 32767, yet a read from the wrong position would
		// exceed it.
		EXPECT_LE(worst, 64);
	}
}

TEST(AudioReaderMp3, InputWithoutFramesFails)
{
	ScratchFolder scratch;
	// One input is empty, the other has bytes but no frame sync, which needs a 0xff byte.
	for (const std::string& bytes : {std::string(), std::string(5000, 'z')})
	{
		const std::string path = scratch.write("bad.mp3", bytes);
		lang::Ptr<io::FileInputStream> stream = new io::FileInputStream(path.c_str());
		EXPECT_THROW_MESSAGE(audio::AudioReader(stream, io::FILEFORMAT_MP3), io::IOException,
			"Failed to read MP3 header while reading " + path);
		// The failed reader gave back its share of the decoding library.
		EXPECT_EQ(audio::AudioReader::mp3ReaderCount(), 0);
	}
}

TEST(AudioReaderMp3, LibraryIsSetUpWhileReadersLive)
{
	ScratchFolder scratch;
	ASSERT_NO_FATAL_FAILURE(makeToneMp3(scratch, "tone.mp3", 0.1));
	lang::Ptr<io::FileInputStream> s1 = new io::FileInputStream(scratch.path("tone.mp3").c_str());
	lang::Ptr<io::FileInputStream> s2 = new io::FileInputStream(scratch.path("tone.mp3").c_str());
	{
		lang::Ptr<audio::AudioReader> r1 = new audio::AudioReader(s1, io::FILEFORMAT_MP3);
		EXPECT_EQ(audio::AudioReader::mp3ReaderCount(), 1);
		lang::Ptr<audio::AudioReader> r2 = new audio::AudioReader(s2, io::FILEFORMAT_MP3);
		EXPECT_EQ(audio::AudioReader::mp3ReaderCount(), 2);
		// Dropping the last reference destroys the first reader while the second lives on.
		r1 = nullptr;
		EXPECT_EQ(audio::AudioReader::mp3ReaderCount(), 1);
		char buf[256];
		// This is the second reader's first read, made after the first has gone; it would fail if
		// one reader's end shut the library down for all.
		EXPECT_EQ(r2->readData(buf, 0, 256), 256);
	}
	EXPECT_EQ(audio::AudioReader::mp3ReaderCount(), 0);
}

} // namespace
