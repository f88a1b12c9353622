// Frames held to the display's refresh, on a clock of the test's own: when presents wait and
// for how long.
#include <framework/linux/FramePacer.h>
#include <gtest/gtest.h>
#include <vector>

using framework::desktop::FramePacer;

namespace
{

/** A clock that only sleeps move, and the sleeps asked of it. */
struct FakeTime
{
	int64_t now = 1000;
	/** Added to every sleep: waking late. */
	int64_t lateness = 0;
	std::vector<int64_t> sleeps;

	FramePacer pacer()
	{
		return FramePacer([this] { return now; },
			[this](int64_t micros) {
				sleeps.push_back(micros);
				now += micros + lateness;
			});
	}
};

} // namespace

// Each present waits out what is left of one refresh since the last; a frame slower than a
// refresh goes at once and the count starts from it; late wake-ups do not pile up.
TEST(FramePacerTest, PresentsWaitForTheRestOfARefreshAfterTheLast)
{
	const struct
	{
		const char* what;
		int hertz;
		int64_t lateness;
		std::vector<int64_t> work; // microseconds of work before each present
		std::vector<int64_t> sleeps;
	} cases[] = {
		{"fast frames at 60 Hz", 60, 0, {0, 1000, 16000, 5000}, {15667, 667, 11667}},
		{"the rate unknown is 60 Hz", 0, 0, {0, 6667}, {10000}},
		{"fast frames at 100 Hz", 100, 0, {0, 2500, 2500}, {7500, 7500}},
		{"a slow frame goes at once", 60, 0, {0, 20000, 1000}, {15667}},
		{"a frame of exactly one refresh goes at once", 60, 0, {0, 16667, 16667}, {}},
		{"late wake-ups keep the cadence", 60, 300, {0, 0, 0, 0}, {16667, 16367, 16367}},
	};
	for (const auto& c : cases)
	{
		FakeTime time;
		time.lateness = c.lateness;
		FramePacer pacer = time.pacer();
		pacer.setRefreshRate(c.hertz);
		for (int64_t work : c.work)
		{
			time.now += work;
			pacer.waitToPresent();
		}
		EXPECT_EQ(time.sleeps, c.sleeps) << c.what;
	}
}

// Unpaced (before a rate is set, or stopped) presents never wait, and pacing starts afresh.
TEST(FramePacerTest, AnUnpacedPresentNeverWaits)
{
	FakeTime time;
	FramePacer pacer = time.pacer();
	EXPECT_EQ(pacer.interval(), 0);
	pacer.waitToPresent();
	pacer.waitToPresent();
	EXPECT_TRUE(time.sleeps.empty());
	pacer.setRefreshRate(50);
	EXPECT_EQ(pacer.interval(), 20000);
	pacer.waitToPresent();
	pacer.stop();
	EXPECT_EQ(pacer.interval(), 0);
	pacer.waitToPresent();
	EXPECT_TRUE(time.sleeps.empty());
	pacer.setRefreshRate(50);
	pacer.waitToPresent(); // the first present since: at once
	time.now += 5000;
	pacer.waitToPresent();
	EXPECT_EQ(time.sleeps, std::vector<int64_t>{15000});
}
