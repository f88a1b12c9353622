// The demo game's launch time: from the start of a new process to the first frame presented,
// headless, as the program mopt starts the game. Each launch is a fresh process (this program
// started again in its child mode), which reports the time at its first present and ends there.
//
//   bench_launch [--runs N] [--data DIR]
//
// DIR holds the data folder data_iphone (default: the build's demo folder). Prints each launch
// and the median, in milliseconds.
#include <framework/StartUp.h>
#include <framework/linux/Desktop.h>
#include <framework/linux/Options.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace
{

long long nowNanos()
{
	timespec t;
	clock_gettime(CLOCK_MONOTONIC, &t);
	return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

/** The shell of the program, which tells the time of its first present and ends the process. */
class FirstFrameDesktop : public framework::desktop::Desktop
{
public:
	FirstFrameDesktop(const framework::desktop::Options& options, long long start) : Desktop(options), m_start(start) {}

	void present(GLuint colorTexture, int width, int height) override
	{
		Desktop::present(colorTexture, width, height);
		std::printf("%lld\n", nowNanos() - m_start);
		std::fflush(stdout);
		// What follows the first frame is not the launch.
		std::_Exit(0);
	}

private:
	long long m_start;
};

int child(long long start, const char* data, const char* appData)
{
	framework::desktop::Options options;
	options.dataFolder = data;
	options.appDataFolder = appData;
	options.headless = true;
	options.frames = 1;
	FirstFrameDesktop desktop(options, start);
	desktop.run(&framework::configure, &framework::init);
	std::fprintf(stderr, "bench_launch: the game ended without presenting a frame\n");
	return 1;
}

/** One launch: the child's measured time in nanoseconds, or -1. */
long long launch(const std::string& data)
{
	char appData[] = "/tmp/bench_launch-XXXXXX";
	if (::mkdtemp(appData) == nullptr)
		return -1;
	int out[2];
	if (::pipe(out) != 0)
		return -1;
	const std::string start = std::to_string(nowNanos());
	const pid_t pid = ::fork();
	if (pid == 0)
	{
		::dup2(out[1], 1);
		::close(out[0]);
		::close(out[1]);
		::execl("/proc/self/exe", "bench_launch", "--child", start.c_str(), data.c_str(), appData, (char*)nullptr);
		std::_Exit(127);
	}
	::close(out[1]);
	std::string text;
	char buffer[64];
	ssize_t n;
	while ((n = ::read(out[0], buffer, sizeof(buffer))) > 0)
		text.append(buffer, size_t(n));
	::close(out[0]);
	int status = 0;
	::waitpid(pid, &status, 0);
	std::error_code ignored;
	std::filesystem::remove_all(appData, ignored);
	if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || text.empty())
		return -1;
	return std::atoll(text.c_str());
}

} // namespace

int main(int argc, char** argv)
{
	if (argc == 5 && std::string(argv[1]) == "--child")
		return child(std::atoll(argv[2]), argv[3], argv[4]);
	int runs = 10;
	std::string data = MOPT_DEMO_FOLDER;
	for (int i = 1; i + 1 < argc; i += 2)
	{
		const std::string option = argv[i];
		if (option == "--runs")
			runs = std::max(1, std::atoi(argv[i + 1]));
		else if (option == "--data")
			data = argv[i + 1];
		else
		{
			std::fprintf(stderr, "Usage: %s [--runs N] [--data DIR]\n", argv[0]);
			return 2;
		}
	}
	std::vector<double> times;
	for (int i = 0; i < runs; ++i)
	{
		const long long t = launch(data);
		if (t < 0)
		{
			std::fprintf(stderr, "bench_launch: launch %d failed (is %s/data_iphone built?)\n", i + 1, data.c_str());
			return 1;
		}
		times.push_back(double(t) / 1e6);
		std::printf("launch %2d: %7.1f ms\n", i + 1, times.back());
	}
	std::sort(times.begin(), times.end());
	const size_t n = times.size();
	const double median = n % 2 ? times[n / 2] : (times[n / 2 - 1] + times[n / 2]) / 2;
	std::printf("median of %zu launches to the first presented frame: %.1f ms\n", n, median);
	return 0;
}
