// The demo game's launch time: from the start of a new process to the first frame presented, as
// the program mopt starts the game (with its launch heap and early search for a sound device),
// headless or in a window on an Xvfb of its own. Each launch is a fresh process (this program
// started again in its child mode), which reports the times of its phases at its first present
// and ends there:
//   exec         fork to main: loading and linking the program and its libraries
//   GL           the window (if any) and the GL context: the driver's start (EGL)
//   start-up     the rest of the launch: the game's scripts, pictures, fonts, texts, sounds
//   first frame  the first frame's update, drawing and present
// and, for the game's own share (start-up and first frame), the main thread's processor time and
// its page faults: steadier than the wall clock on a busy machine, and each fault of memory new to
// the process costs tens of microseconds in a virtual machine.
//
//   bench_launch [--runs N] [--data DIR] [--window]
//
// DIR holds the data folder data_iphone (default: the build's demo folder). Prints each launch
// and the medians, in milliseconds.
#include <support/ChildRun.h>
#include <support/Xvfb.h>
#include <audio/DeviceProbe.h>
#include <framework/StartUp.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/LaunchHeap.h>
#include <framework/linux/Options.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <sys/resource.h>
#include <time.h>
#include <vector>

namespace
{

long long nowNanos()
{
	timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

const char* const PHASES[] = {"exec", "GL", "start-up", "first frame", "total"};
constexpr int PHASE_COUNT = 5;
// What a launch reports: the phases, then the share's processor time (ns) and page faults.
constexpr int FIELD_COUNT = PHASE_COUNT + 2;

/** The calling thread's processor time (user and system, ns) and page faults so far. */
struct ThreadUse
{
	long long cpu = 0;
	long long faults = 0;

	static ThreadUse now()
	{
		rusage u;
		ThreadUse t;
		if (::getrusage(RUSAGE_THREAD, &u) == 0)
		{
			t.cpu = ((long long)u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000000000LL +
				((long long)u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1000LL;
			t.faults = u.ru_minflt + u.ru_majflt;
		}
		return t;
	}
};

/** The program's shell, which tells the times of the launch's phases at its first present and ends. */
class FirstFrameDesktop : public framework::desktop::Desktop
{
public:
	FirstFrameDesktop(
		const framework::desktop::Options& options, long long start, long long main, const ThreadUse& mainUse) :
		Desktop(options), m_start(start), m_main(main), m_mainUse(mainUse), m_glStart(0), m_glEnd(0), m_launched(0)
	{
	}

	framework::MyEAGLView* createView(float width, float height, int bits, bool depth) override
	{
		m_glStart = nowNanos();
		m_glStartUse = ThreadUse::now();
		framework::MyEAGLView* view = Desktop::createView(width, height, bits, depth);
		m_glEnd = nowNanos();
		m_glEndUse = ThreadUse::now();
		return view;
	}

	void present(GLuint colorTexture, int width, int height) override
	{
		Desktop::present(colorTexture, width, height);
		const long long end = nowNanos();
		const ThreadUse endUse = ThreadUse::now();
		const long long gl = m_glEnd - m_glStart;
		// The share's use on the main thread: from main to the first present, less the GL start.
		const long long cpu = endUse.cpu - m_mainUse.cpu - (m_glEndUse.cpu - m_glStartUse.cpu);
		const long long faults = endUse.faults - m_mainUse.faults - (m_glEndUse.faults - m_glStartUse.faults);
		std::printf("%lld %lld %lld %lld %lld %lld %lld\n", m_main - m_start, gl, m_launched - m_main - gl,
			end - m_launched, end - m_start, cpu, faults);
		std::fflush(stdout);
		// What follows the first frame is not the launch.
		std::_Exit(0);
	}

protected:
	void launched() override { m_launched = nowNanos(); }

private:
	long long m_start;
	long long m_main;
	ThreadUse m_mainUse;
	ThreadUse m_glStartUse;
	ThreadUse m_glEndUse;
	long long m_glStart;
	long long m_glEnd;
	long long m_launched;
};

int child(long long start, bool window, const char* data, const char* appData)
{
	const long long main = nowNanos();
	const ThreadUse mainUse = ThreadUse::now();
	framework::desktop::Options options;
	options.dataFolder = data;
	options.appDataFolder = appData;
	options.headless = !window;
	options.frames = 1;
	framework::desktop::beginLaunchHeap();
	audio::startPlaybackDeviceProbe();
	FirstFrameDesktop desktop(options, start, main, mainUse);
	desktop.run(&framework::configure, &framework::init);
	std::fprintf(stderr, "bench_launch: the game ended without presenting a frame\n");
	return 1;
}

/** One launch: the child's phases in nanoseconds; empty when it failed. */
std::vector<long long> launch(const std::string& data, const std::string& display)
{
	bench::ChildEnvironment environment;
	if (!display.empty())
		environment.emplace_back("DISPLAY", display);
	const auto arguments = [&](const std::string& appData) {
		return std::vector<std::string>{"bench_launch", "--child", std::to_string(nowNanos()),
			display.empty() ? "headless" : "window", data, appData};
	};
	std::string text;
	std::vector<long long> phases(FIELD_COUNT);
	if (!bench::runChild("/tmp/bench_launch-XXXXXX", arguments, environment, text) ||
		std::sscanf(text.c_str(), "%lld %lld %lld %lld %lld %lld %lld", &phases[0], &phases[1], &phases[2], &phases[3],
			&phases[4], &phases[5], &phases[6]) != FIELD_COUNT)
		return {};
	return phases;
}

double median(std::vector<double> v)
{
	std::sort(v.begin(), v.end());
	const size_t n = v.size();
	return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 6 && std::string(argv[1]) == "--child")
		return child(std::atoll(argv[2]), std::string(argv[3]) == "window", argv[4], argv[5]);
	int runs = 10;
	bool window = false;
	std::string data = MOPT_DEMO_FOLDER;
	for (int i = 1; i < argc; ++i)
	{
		const std::string option = argv[i];
		if (option == "--window")
			window = true;
		else if (option == "--runs" && i + 1 < argc)
			runs = std::max(1, std::atoi(argv[++i]));
		else if (option == "--data" && i + 1 < argc)
			data = argv[++i];
		else
		{
			std::fprintf(stderr, "Usage: %s [--runs N] [--data DIR] [--window]\n", argv[0]);
			return 2;
		}
	}
	std::unique_ptr<bench::Xvfb> server;
	if (window)
	{
		server.reset(new bench::Xvfb);
		if (server->display().empty())
		{
			std::fprintf(stderr, "bench_launch: Xvfb could not be started\n");
			return 1;
		}
	}
	std::vector<double> times[PHASE_COUNT];
	std::vector<double> own;
	std::vector<double> ownCpu;
	std::vector<double> ownFaults;
	for (int i = 0; i < runs; ++i)
	{
		const std::vector<long long> t = launch(data, server ? server->display() : std::string());
		if (t.empty())
		{
			std::fprintf(stderr, "bench_launch: launch %d failed (is %s/data_iphone built?)\n", i + 1, data.c_str());
			return 1;
		}
		std::printf("launch %2d:", i + 1);
		for (int p = 0; p < PHASE_COUNT; ++p)
		{
			times[p].push_back(double(t[p]) / 1e6);
			std::printf(" %s %6.1f", PHASES[p], times[p].back());
		}
		own.push_back(double(t[2] + t[3]) / 1e6);
		ownCpu.push_back(double(t[5]) / 1e6);
		ownFaults.push_back(double(t[6]));
		std::printf(" ms; share: main thread %.1f ms, %lld faults\n", ownCpu.back(), t[6]);
	}
	std::printf("medians of %d %s launches to the first presented frame:", runs, window ? "windowed" : "headless");
	for (int p = 0; p < PHASE_COUNT; ++p)
		std::printf(" %s %.1f", PHASES[p], median(times[p]));
	std::printf(" ms\nthe game's own share (start-up and first frame): %.1f ms; its main thread's processor time "
				"%.1f ms and page faults %.0f\n",
		median(own), median(ownCpu), median(ownFaults));
	return 0;
}
