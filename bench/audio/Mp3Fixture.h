#ifndef BENCH_AUDIO_MP3FIXTURE_H
#define BENCH_AUDIO_MP3FIXTURE_H

// The MP3 the reader benchmarks decode: ten seconds of a stereo 44.1 kHz chord with noise at
// 128 kbit/s, made once per run by sox and lame in a scratch folder (audio files are not stored).
#include <support/ShellQuoted.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>
#include <unistd.h>

namespace bench
{

inline const std::vector<unsigned char>& mp3Bytes()
{
	static std::vector<unsigned char> bytes;
	if (!bytes.empty())
		return bytes;
	const char* tmp = std::getenv("TMPDIR");
	const std::string dir =
		std::string(tmp != nullptr && *tmp ? tmp : "/tmp") + "/mopt-bench-mp3-" + std::to_string(getpid());
	const std::string wav = dir + "/chord.wav", mp3 = dir + "/chord.mp3";
	const std::string make = "mkdir -p " + fixture::shellQuoted(dir) + " && sox -q -n -r 44100 -c 2 -b 16 " +
		fixture::shellQuoted(wav) + " synth 10 sine 220 sine 277 sine 330 whitenoise vol 0.3 && lame --quiet -b 128 " +
		fixture::shellQuoted(wav) + " " + fixture::shellQuoted(mp3);
	if (std::system(make.c_str()) == 0)
	{
		if (FILE* f = std::fopen(mp3.c_str(), "rb"))
		{
			unsigned char buf[65536];
			size_t n;
			while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
				bytes.insert(bytes.end(), buf, buf + n);
			std::fclose(f);
		}
	}
	std::system(("rm -rf " + fixture::shellQuoted(dir)).c_str());
	return bytes;
}

/** Seconds of 44.1 kHz stereo 16-bit audio in a count of PCM bytes. */
inline double secondsOfPcm(double bytes) { return bytes / (44100.0 * 4); }

} // bench

#endif
