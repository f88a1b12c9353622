// The cost of a window: the same scripted frames of the demo's first level, run headless and in a
// window on a display server of its own (Xvfb), one after the other in turns; the window once as
// the program presents on this GL and once through the window's own GL (MOPT_WINDOW_GL=1, the way
// for a GPU driver), to compare the two. Each run
// is a new process (this program started again in its child mode), which times its frames after
// a warm-up from the first present to the last, on the wall clock and in processor time (all its
// threads, the renderer's included), and ends there.
//
//   bench_frames [--rounds N] [--frames N] [--data DIR] [--no-window-gl]
//
// DIR holds the data folder data_iphone (default: the build's demo folder). --no-window-gl leaves
// out the window's own GL (the slowest way, a comparison only). Prints each run, the medians and
// the medians of the rounds' window/headless ratios.
#include <support/ChildRun.h>
#include <support/Xvfb.h>
#include <framework/StartUp.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/Options.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace
{

/** Frames before the timing starts: launch, the title and the level's first frames. */
constexpr int WARM_UP = 60;

/** Taps through the title and the level menu into level 1, then two launches. */
const char* const SCRIPT = "5 down 1 600 200\n6 up 1 600 200\n10 down 1 330 269\n11 up 1 330 269\n"
						   "60 down 1 240 442\n64 move 1 180 470\n68 move 1 120 500\n72 up 1 120 500\n"
						   "300 down 1 240 442\n304 move 1 190 460\n308 move 1 140 480\n312 up 1 140 480\n";

double seconds(clockid_t clock)
{
	timespec t;
	clock_gettime(clock, &t);
	return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

double processSeconds()
{
	rusage u;
	getrusage(RUSAGE_SELF, &u);
	return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

/** The program's shell, timing the presents after the warm-up; prints the figures at the last. */
class TimedDesktop : public framework::desktop::Desktop
{
public:
	explicit TimedDesktop(const framework::desktop::Options& options) :
		Desktop(options), m_frames(options.frames), m_presents(0), m_wall(0), m_cpu(0)
	{
	}

	void present(GLuint colorTexture, int width, int height) override
	{
		Desktop::present(colorTexture, width, height);
		if (++m_presents == WARM_UP)
		{
			m_wall = seconds(CLOCK_MONOTONIC);
			m_cpu = processSeconds();
		}
		else if (m_presents == m_frames)
		{
			const int n = m_frames - WARM_UP;
			std::printf("%.4f %.4f %s\n", (seconds(CLOCK_MONOTONIC) - m_wall) * 1e3 / n,
				(processSeconds() - m_cpu) * 1e3 / n, presentPath());
			std::fflush(stdout);
			std::_Exit(0);
		}
	}

private:
	int m_frames;
	int m_presents;
	double m_wall;
	double m_cpu;
};

int child(bool window, int frames, const char* data, const char* folder)
{
	framework::desktop::Options options;
	options.dataFolder = data;
	options.appDataFolder = folder;
	options.headless = !window;
	options.frames = frames + 1;
	options.timeStep = 0.034;
	options.script = std::string(folder) + "/input.txt";
	std::ofstream(options.script) << SCRIPT;
	TimedDesktop desktop(options);
	desktop.run(&framework::configure, &framework::init);
	std::fprintf(stderr, "bench_frames: the game ended before its last frame\n");
	return 1;
}

struct Run
{
	double wall = -1;
	double cpu = -1;
	std::string path;
};

/** The ways a run presents: headless, the window as the program chooses, the window's own GL. */
const char* const MODES[] = {"headless", "window", "window GL"};
constexpr int MODE_COUNT = 3;

Run run(int mode, int frames, const std::string& data, const std::string& display)
{
	const bool window = mode != 0;
	bench::ChildEnvironment environment;
	if (window)
		environment.emplace_back("DISPLAY", display);
	if (mode == 2)
		environment.emplace_back("MOPT_WINDOW_GL", "1");
	const auto arguments = [&](const std::string& folder) {
		return std::vector<std::string>{
			"bench_frames", "--child", window ? "window" : "headless", std::to_string(frames), data, folder};
	};
	Run r;
	std::string text;
	char path[64] = {0};
	if (bench::runChild("/tmp/bench_frames-XXXXXX", arguments, environment, text) &&
		std::sscanf(text.c_str(), "%lf %lf %63s", &r.wall, &r.cpu, path) == 3)
		r.path = path;
	return r;
}

double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	const size_t n = v.size();
	return n == 0 ? 0 : n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 6 && std::string(argv[1]) == "--child")
		return child(std::string(argv[2]) == "window", std::atoi(argv[3]), argv[4], argv[5]);
	int rounds = 7;
	int frames = 600;
	std::string data = MOPT_DEMO_FOLDER;
	int modes = MODE_COUNT;
	for (int i = 1; i < argc; i += 2)
	{
		const std::string option = argv[i];
		if (option == "--no-window-gl")
		{
			modes = MODE_COUNT - 1;
			--i;
		}
		else if (i + 1 == argc)
		{
			std::fprintf(stderr, "Usage: %s [--rounds N] [--frames N] [--data DIR] [--no-window-gl]\n", argv[0]);
			return 2;
		}
		else if (option == "--rounds")
			rounds = std::max(1, std::atoi(argv[i + 1]));
		else if (option == "--frames")
			frames = std::max(WARM_UP + 10, std::atoi(argv[i + 1]));
		else if (option == "--data")
			data = argv[i + 1];
		else
		{
			std::fprintf(stderr, "Usage: %s [--rounds N] [--frames N] [--data DIR] [--no-window-gl]\n", argv[0]);
			return 2;
		}
	}
	const bench::Xvfb server;
	const std::string& display = server.display();
	if (display.empty())
	{
		std::fprintf(stderr, "bench_frames: Xvfb could not be started\n");
		return 1;
	}
	std::vector<double> wall[MODE_COUNT], cpu[MODE_COUNT], wallRatio[MODE_COUNT], cpuRatio[MODE_COUNT];
	std::string paths[MODE_COUNT];
	for (int i = 0; i < rounds; ++i)
	{
		Run r[MODE_COUNT];
		// Turns: which goes first moves each round, so that none always meets the machine warmer.
		for (int k = 0; k < modes; ++k)
		{
			const int mode = (i + k) % modes;
			r[mode] = run(mode, frames, data, display);
			if (r[mode].wall < 0)
			{
				std::fprintf(stderr, "bench_frames: round %d (%s) failed (is %s/data_iphone built?)\n", i + 1,
					MODES[mode], data.c_str());
				return 1;
			}
		}
		std::printf("round %2d:", i + 1);
		for (int k = 0; k < modes; ++k)
		{
			paths[k] = r[k].path;
			wall[k].push_back(r[k].wall);
			cpu[k].push_back(r[k].cpu);
			wallRatio[k].push_back(r[k].wall / r[0].wall);
			cpuRatio[k].push_back(r[k].cpu / r[0].cpu);
			std::printf(" %s %6.2f ms wall %6.2f ms cpu;", MODES[k], r[k].wall, r[k].cpu);
		}
		std::printf("\n");
	}
	std::printf("frames %d to %d, per frame, medians of %d rounds:\n", WARM_UP, frames, rounds);
	for (int k = 0; k < modes; ++k)
		std::printf("%-10s (%s): %6.2f ms wall, %6.2f ms cpu; to headless %.2fx wall, %.2fx cpu\n", MODES[k],
			paths[k].c_str(), median(wall[k]), median(cpu[k]), median(wallRatio[k]), median(cpuRatio[k]));
	return 0;
}
