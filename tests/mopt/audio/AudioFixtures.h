#ifndef TESTS_AUDIO_AUDIOFIXTURES_H
#define TESTS_AUDIO_AUDIOFIXTURES_H

// Sound fixtures for the audio tests: WAV files assembled byte by byte, PCM blocks, MP3 files made
// by sox and lame at test time, scratch folders, and expectations on exception messages.
#include <gtest/gtest.h>
#include <lang/Throwable.h>
#include <support/ScratchFolder.h>
#include <support/ShellQuoted.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace audio_test
{

inline std::string le16(int v) { return std::string{char(v & 0xff), char((v >> 8) & 0xff)}; }

inline std::string le32(uint32_t v)
{
	return std::string{char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff), char((v >> 24) & 0xff)};
}

/** One RIFF chunk: identifier, size, body and a pad byte after an odd body. */
inline std::string chunk(const std::string& id, const std::string& body)
{
	std::string c = id + le32(uint32_t(body.size())) + body;
	if (body.size() & 1)
		c += '\0';
	return c;
}

/** The 16 bytes of a "fmt " body (plus any extension bytes). */
inline std::string fmtBody(int format, int channels, int rate, int bits, const std::string& extension = "")
{
	int align = channels * bits / 8;
	return le16(format) + le16(channels) + le32(rate) + le32(rate * align) + le16(align) + le16(bits) + extension;
}

/** "RIFF", a size, "WAVE" and the chunks. */
inline std::string riff(const std::string& chunks)
{
	return "RIFF" + le32(uint32_t(4 + chunks.size())) + "WAVE" + chunks;
}

/** A whole PCM WAV file. */
inline std::string wavFile(int channels, int rate, int bits, const std::string& pcm)
{
	return riff(chunk("fmt ", fmtBody(1, channels, rate, bits)) + chunk("data", pcm));
}

/** Signed 16-bit samples as little-endian bytes. */
inline std::string pcm16(const std::vector<int>& samples)
{
	std::string s;
	for (int v : samples)
		s += le16(v);
	return s;
}

/** n bytes counting up from 0 (wrapping at 256), so every position can be recognised. */
inline std::string rampBytes(int n)
{
	std::string s(size_t(n), '\0');
	for (int i = 0; i < n; ++i)
		s[size_t(i)] = char(i & 0xff);
	return s;
}

inline std::vector<int16_t> samples16(const std::vector<char>& bytes, int count)
{
	std::vector<int16_t> out;
	for (int i = 0; i < count; ++i)
		out.push_back(int16_t(uint16_t((unsigned char)bytes[2 * i] | ((unsigned char)bytes[2 * i + 1] << 8))));
	return out;
}

/** A folder of its own for one test (test processes run at once), removed with its files. */
class ScratchFolder : public fixture::ScratchFolder
{
public:
	ScratchFolder() : fixture::ScratchFolder("audio") {}
};

inline std::vector<unsigned char> readFile(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using fixture::shellQuoted;

/** Runs a shell command (paths in it go through shellQuoted); a failure makes the calling test fail. */
inline void runTool(const std::string& command)
{
	int rc = std::system(command.c_str());
	ASSERT_EQ(rc, 0) << "command failed: " << command;
}

/** A mono 16-bit 44100 Hz sine tone of 440 Hz, seconds long, as MP3 made by sox and lame. */
inline void makeToneMp3(const ScratchFolder& scratch, const std::string& name, double seconds)
{
	std::string wav = scratch.path(name + ".wav");
	runTool("sox -q -n -r 44100 -c 1 -b 16 " + shellQuoted(wav) + " synth " + std::to_string(seconds) +
		" sine 440 vol 0.5");
	runTool("lame --quiet -b 64 " + shellQuoted(wav) + " " + shellQuoted(scratch.path(name)));
}

/** Zero crossings of 16-bit samples. */
inline int zeroCrossings(const std::vector<int16_t>& s)
{
	int n = 0;
	for (size_t i = 1; i < s.size(); ++i)
		n += (s[i - 1] < 0) != (s[i] < 0);
	return n;
}

} // namespace audio_test

/** Runs statement and expects it to throw type with exactly message. */
#define EXPECT_THROW_MESSAGE(statement, type, message)                                                                 \
	do                                                                                                                 \
	{                                                                                                                  \
		try                                                                                                            \
		{                                                                                                              \
			statement;                                                                                                 \
			ADD_FAILURE() << "no exception from " #statement;                                                          \
		}                                                                                                              \
		catch (const type& e)                                                                                          \
		{                                                                                                              \
			EXPECT_STREQ(e.getMessage().format().c_str(), std::string(message).c_str());                               \
		}                                                                                                              \
	} while (0)

#endif
