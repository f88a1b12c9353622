// The starter game of examples/starter, built by the game data build and played by the program
// itself: headless, with a fixed time step and scripted taps. The game tells what a tap did in
// the debug log ("starter: ..."); the screenshots show the world before and after.
#include <source/GoldenImage.h>
#include <support/ScratchFolder.h>
#include <support/ShellQuoted.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

namespace
{

const std::string GAME = std::string(MOPT_EXAMPLES_DATA) + "/starter"; // what --data names

std::string contentsOf(const std::string& path)
{
	std::ifstream in(path, std::ios::binary);
	std::ostringstream text;
	text << in.rdbuf();
	return text.str();
}

/** The colour of a screenshot's pixel as 0xRRGGBB (0 when the picture cannot be read). */
uint32_t pixelAt(const golden::Frame& frame, int x, int y)
{
	if (x < 0 || y < 0 || x >= frame.width || y >= frame.height)
		return 0;
	return frame.pixels[size_t(y) * size_t(frame.width) + size_t(x)] & 0xFFFFFFu;
}

/** The sky: the background colour that the game sets, 120, 190, 240, as the back buffer keeps it. */
bool isSky(uint32_t rgb)
{
	const int sky[3] = {120, 190, 240};
	for (int i = 0; i < 3; ++i)
	{
		const int channel = int(rgb >> (16 - 8 * i) & 0xFF);
		if (channel < sky[i] - 8 || channel > sky[i] + 8)
			return false;
	}
	return true;
}

TEST(StarterGame, ItsWorldShowsAndTapsKnockOutDropAndKick)
{
	fixture::ScratchFolder scratch("starter");
	const std::string appData = scratch.path("appdata");
	ASSERT_EQ(0, std::system(("mkdir -p " + fixture::shellQuoted(appData)).c_str()));
	// Window pixels of 960x640: the top crate of the stack, the sky, then the ball on the ground.
	std::ofstream(scratch.path("input.txt")) << "20 down 1 490 460\n21 up 1 490 460\n"
											 << "40 down 1 200 200\n41 up 1 200 200\n"
											 << "110 down 1 160 540\n111 up 1 160 540\n";
	using fixture::shellQuoted;
	const std::string command = shellQuoted(MOPT_PROGRAM) + " --headless --debug-log --dt 0.034 --frames 112 --data " +
		shellQuoted(GAME) + " --app-data " + shellQuoted(appData) + " --script " +
		shellQuoted(scratch.path("input.txt")) + " --screenshot " + shellQuoted("10:" + scratch.path("before.png")) +
		" --screenshot " + shellQuoted("100:" + scratch.path("after.png")) + " >" +
		shellQuoted(scratch.path("stdout.txt")) + " 2>" + shellQuoted(scratch.path("stderr.txt"));
	const int status = std::system(command.c_str());
	const std::string log = contentsOf(scratch.path("stderr.txt"));
	ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;

	// Nothing the engine calls is missing, and nothing went wrong on the way.
	EXPECT_EQ("", contentsOf(scratch.path("stdout.txt")));
	EXPECT_EQ(std::string::npos, log.find("Native code calls")) << log;
	EXPECT_EQ(std::string::npos, log.find("Exception")) << log;
	const size_t knocked = log.find("starter: knocked out crate_3\n");
	const size_t dropped = log.find("starter: dropped crate_4\n");
	const size_t kicked = log.find("starter: kicked the ball\n");
	ASSERT_NE(std::string::npos, knocked) << log;
	ASSERT_NE(std::string::npos, dropped) << log;
	ASSERT_NE(std::string::npos, kicked) << log;
	EXPECT_LT(knocked, dropped);
	EXPECT_LT(dropped, kicked);

	// At full resolution: three crates stacked at x = 24 units (480 px), the ball at 8 units, the
	// ground below 560 px. The top crate is gone afterwards; the dropped one lies on the ground.
	golden::Frame before, after;
	ASSERT_TRUE(golden::readPng(scratch.path("before.png"), &before));
	ASSERT_TRUE(golden::readPng(scratch.path("after.png"), &after));
	ASSERT_EQ(960, before.width);
	ASSERT_EQ(640, before.height);
	const struct
	{
		int x, y;
		bool skyBefore, skyAfter;
	} spots[] = {
		{490, 540, false, false}, // the bottom crate
		{490, 460, false, true}, // the top crate, knocked out
		{490, 400, true, true}, // above the stack
		{210, 540, true, false}, // where the dropped crate lands
		{160, 540, false, false}, // the ball, until it is kicked
		{700, 300, true, true}, // the sky
	};
	for (const auto& s : spots)
	{
		EXPECT_EQ(s.skyBefore, isSky(pixelAt(before, s.x, s.y))) << s.x << "," << s.y << " before";
		EXPECT_EQ(s.skyAfter, isSky(pixelAt(after, s.x, s.y))) << s.x << "," << s.y << " after";
	}
	EXPECT_FALSE(isSky(pixelAt(before, 480, 600))) << "the ground";
}

} // namespace
