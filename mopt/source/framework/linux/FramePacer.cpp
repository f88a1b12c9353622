/*
 * Spaces presents at least one interval apart by sleeping until the next is due. setRefreshRate
 * sets the interval that waitToPresent adds to the last present; before that, and after stop,
 * waitToPresent returns at once.
 */
#include <framework/linux/FramePacer.h>
#include <chrono>
#include <thread>

namespace framework
{
namespace desktop
{

namespace
{

int64_t steadyMicros()
{
	return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
		.count();
}

void sleepMicros(int64_t micros) { std::this_thread::sleep_for(std::chrono::microseconds(micros)); }

} // namespace

FramePacer::FramePacer() : FramePacer(&steadyMicros, &sleepMicros) {}

FramePacer::FramePacer(Clock clock, Sleep sleep) :
	m_clock(std::move(clock)),
	m_sleep(std::move(sleep)),
	m_interval(0),
	m_last(-1)
{
}

void FramePacer::setRefreshRate(int hertz)
{
	const int rate = hertz > 0 ? hertz : DEFAULT_REFRESH_RATE;
	// Rounded to the nearest microsecond: 60 Hz gives (1000000 + 30) / 60 = 16667.
	m_interval = (1000000 + rate / 2) / rate;
}

void FramePacer::stop()
{
	m_interval = 0;
	m_last = -1;
}

void FramePacer::waitToPresent()
{
	if (m_interval <= 0)
		return;
	const int64_t now = m_clock();
	const int64_t due = m_last + m_interval;
	if (m_last < 0 || now >= due || now < m_last)
	{
		// The first present, a frame slower than the display, or a clock that went back.
		m_last = now;
		return;
	}
	m_sleep(due - now);
	// Counts from the due time, not the wake-up, so oversleeping does not add up.
	m_last = due;
}

} // desktop
} // framework
