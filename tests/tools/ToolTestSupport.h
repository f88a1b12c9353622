#ifndef TESTS_TOOLS_TOOLTESTSUPPORT_H
#define TESTS_TOOLS_TOOLTESTSUPPORT_H

// Scratch files of the tool tests: each test writes into a fresh folder of its own under
// MOPT_TEST_TMP (else the system's temporary folder), removed afterwards.
#include <support/ScratchFolder.h>
#include <support/ThrownMessage.h>
#include <tools/Bitmap.h>
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace tooltest
{

/** A test with a scratch folder of its own. */
class ToolTest : public ::testing::Test
{
protected:
	fixture::ScratchFolder scratch{"tools"};
	std::string folder = scratch.path();

	std::string path(const std::string& name) const { return scratch.path(name); }

	void write(const std::string& name, const std::string& bytes) const
	{
		FILE* f = std::fopen(path(name).c_str(), "wb");
		ASSERT_TRUE(f != nullptr) << name;
		std::fwrite(bytes.data(), 1, bytes.size(), f);
		std::fclose(f);
	}

	std::string read(const std::string& name) const
	{
		std::string bytes;
		FILE* f = std::fopen(path(name).c_str(), "rb");
		if (f == nullptr)
			return "<missing>";
		char buf[4096];
		size_t n;
		while ((n = std::fread(buf, 1, sizeof(buf), f)) > 0)
			bytes.append(buf, n);
		std::fclose(f);
		return bytes;
	}
};

/** A picture of one colour (0xAARRGGBB) with a different top-left pixel, so that placement shows. */
inline tools::Bitmap marked(int w, int h, uint32_t argb)
{
	tools::Bitmap b(w, h);
	for (int y = 0; y < h; ++y)
		for (int x = 0; x < w; ++x)
		{
			unsigned char* p = b.pixel(x, y);
			const uint32_t c = (x == 0 && y == 0) ? 0xFF102030u : argb;
			p[0] = (unsigned char)(c >> 16), p[1] = (unsigned char)(c >> 8), p[2] = (unsigned char)c,
			p[3] = (unsigned char)(c >> 24);
		}
	return b;
}

} // tooltest

#endif
