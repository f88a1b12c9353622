// The demo game played by the program in a window (SDL's off-screen driver: no display needed,
// the same software GL a desktop without a GPU driver has) draws the same pixels as headless.
// That the window shows its backbuffer pixel for pixel is the desktop's own test.
#include <source/GameTestSupport.h>
#include <support/ShellQuoted.h>
#include <sys/wait.h>

namespace
{

const std::string DATA = MOPT_DEMO_DATA; // .../data_iphone
const std::string DATA_PARENT = DATA.substr(0, DATA.rfind('/'));

/** Runs the program; its exit status. */
int runProgram(const std::string& environment, const std::string& arguments)
{
	const int status = std::system(
		(environment + " " + fixture::shellQuoted(MOPT_PROGRAM) + " " + arguments + " >/dev/null 2>&1").c_str());
	return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

TEST(WindowedPlayTest, AWindowDrawsTheSameFramesAsHeadless)
{
	gametest::ScratchFolder scratch;
	// Into the first level and a launch, with screenshots on the title, the level menu and in play.
	const std::string script = scratch.path() + "/input.txt";
	gametest::writeFile(script,
		"5 down 1 600 200\n6 up 1 600 200\n10 down 1 330 269\n11 up 1 330 269\n"
		"40 down 1 240 442\n44 move 1 180 470\n48 move 1 120 500\n52 up 1 120 500\n");
	std::string shots[2];
	const char* const modes[2] = {"--headless", ""};
	for (int i = 0; i < 2; ++i)
	{
		const std::string run = scratch.path() + "/run" + std::to_string(i);
		::mkdir(run.c_str(), 0755);
		using fixture::shellQuoted;
		const std::string arguments = std::string(modes[i]) + " --dt 0.034 --frames 70 --data " +
			shellQuoted(DATA_PARENT) + " --app-data " + shellQuoted(run) + " --script " + shellQuoted(script) +
			" --screenshot " + shellQuoted("4:" + run + "/a.png") + " --screenshot " +
			shellQuoted("9:" + run + "/b.png") + " --screenshot " + shellQuoted("69:" + run + "/c.png");
		ASSERT_EQ(0, runProgram("SDL_VIDEODRIVER=offscreen ALSOFT_DRIVERS=null", arguments)) << modes[i];
		shots[i] = run;
	}
	for (const char* shot : {"/a.png", "/b.png", "/c.png"})
	{
		const std::string headless = gametest::readFile(shots[0] + shot);
		ASSERT_FALSE(headless.empty()) << shot;
		EXPECT_TRUE(headless == gametest::readFile(shots[1] + shot)) << shot;
	}
}
