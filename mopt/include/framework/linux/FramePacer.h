#ifndef FRAMEWORK_LINUX_FRAMEPACER_H
#define FRAMEWORK_LINUX_FRAMEPACER_H

#include <cstdint>
#include <functional>

namespace framework
{
namespace desktop
{

/**
 * Holds a window's frames to the display's refresh where presenting does not wait for it (frames
 * shown as the window's own pixels): each present waits until one refresh interval has passed
 * since the last one. A frame that took longer than that goes at once and starts the count anew,
 * so a slow frame is never delayed further; waits that wake a little late do not add up, as the
 * next present is due one interval after the time the last one was due.
 */
class FramePacer
{
public:
	/** Microseconds of a steady clock. */
	using Clock = std::function<int64_t()>;
	/** Sleeps the given microseconds. */
	using Sleep = std::function<void(int64_t)>;

	/** The refresh rate taken when the display does not tell its own. */
	static constexpr int DEFAULT_REFRESH_RATE = 60;

	/** Unpaced until setRefreshRate; a steady clock and a real sleep unless others are given. */
	FramePacer();
	FramePacer(Clock clock, Sleep sleep);

	/** Paces to hertz refreshes a second; 0 or less takes DEFAULT_REFRESH_RATE. */
	void setRefreshRate(int hertz);
	/** Ends pacing: presents go at once. */
	void stop();

	/** Microseconds between presents; 0 when unpaced. */
	int64_t interval() const { return m_interval; }

	/** Waits, where due, before a present; the present counts as made on return. */
	void waitToPresent();

private:
	Clock m_clock;
	Sleep m_sleep;
	int64_t m_interval;
	/** When the last present was due (or made, when it came late); negative before the first. */
	int64_t m_last;
};

} // desktop
} // framework

#endif
