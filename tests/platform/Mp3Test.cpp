// mpg123 decodes, in feed mode, an MP3 that sox and lame make at test time.
#include "Scratch.h"

#include <mpg123.h>

using namespace platform_test;

TEST(Mp3, FeedModeDecodesToneMadeByLame)
{
	ScratchFolder scratch;
	std::string wav = scratch.path("tone.wav"), mp3 = scratch.path("tone.mp3");
	ASSERT_NO_FATAL_FAILURE(
		runTool("sox -q -n -r 44100 -c 1 -b 16 " + shellQuoted(wav) + " synth 0.5 sine 440 vol 0.5"));
	ASSERT_NO_FATAL_FAILURE(runTool("lame --quiet -b 64 " + shellQuoted(wav) + " " + shellQuoted(mp3)));
	std::vector<unsigned char> input = readFile(mp3);
	ASSERT_FALSE(input.empty());

#if MPG123_API_VERSION < 46
	ASSERT_EQ(mpg123_init(), MPG123_OK);
#endif
	int err = MPG123_OK;
	mpg123_handle* handle = mpg123_new(nullptr, &err);
	ASSERT_NE(handle, nullptr);
	ASSERT_EQ(mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET, 0), MPG123_OK);
	ASSERT_EQ(mpg123_open_feed(handle), MPG123_OK);

	// Feed in small pieces as a stream reader does; collect every decoded sample.
	std::vector<short> pcm;
	long rate = 0;
	int channels = 0, encoding = 0;
	unsigned char out[8192];
	size_t fed = 0;
	int rc = MPG123_NEED_MORE;
	while (rc != MPG123_ERR)
	{
		size_t done = 0;
		if (rc == MPG123_NEED_MORE)
		{
			if (fed == input.size())
				break;
			size_t piece = std::min<size_t>(1000, input.size() - fed);
			rc = mpg123_decode(handle, input.data() + fed, piece, out, sizeof out, &done);
			fed += piece;
		}
		else
		{
			rc = mpg123_decode(handle, nullptr, 0, out, sizeof out, &done);
		}
		if (rc == MPG123_NEW_FORMAT)
			mpg123_getformat(handle, &rate, &channels, &encoding);
		pcm.insert(pcm.end(), reinterpret_cast<short*>(out), reinterpret_cast<short*>(out + done));
	}
	mpg123_delete(handle);

	ASSERT_NE(rc, MPG123_ERR);
	EXPECT_EQ(rate, 44100);
	EXPECT_EQ(channels, 1);
	EXPECT_EQ(encoding, MPG123_ENC_SIGNED_16);
	EXPECT_NEAR(double(pcm.size()), 22050, 1152);
	// A 440 Hz tone crosses zero about 440 times in half a second.
	int crossings = 0;
	for (size_t i = 1; i < pcm.size(); ++i)
		crossings += (pcm[i - 1] < 0) != (pcm[i] < 0);
	EXPECT_NEAR(crossings, 440, 20);
}
