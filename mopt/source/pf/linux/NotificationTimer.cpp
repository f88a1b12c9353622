/*
 * Delivers local notifications while the process runs. Callers on any thread put them into a queue
 * under one mutex; a single thread sleeps until the earliest is due and posts it to the main
 * queue, where didReceiveLocalNotification is called.
 */
#include <framework/MainQueue.h>
#include <pf/LocalNotificationQueue.h>
#include <pf/LocalNotificationsImpl.h>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace pf
{

namespace
{

int64_t nowMicros()
{
	return std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
		.count();
}

/**
 * The in-process timer: a thread that sleeps until the earliest notification is due and then
 * hands it to the main thread's queue, which the shell runs between frames.
 */
class NotificationTimer
{
public:
	NotificationTimer() : m_stop(false) {}

	~NotificationTimer()
	{
		{
			std::lock_guard<std::mutex> lock(m_mutex);
			// Set under the lock, so the thread cannot miss it between testing m_stop and starting
			// to wait.
			m_stop = true;
		}
		m_wake.notify_all();
		if (m_thread.joinable())
			m_thread.join();
	}

	void schedule(const LocalNotification& notification, double seconds)
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		// 1.5 seconds becomes 1500000 microseconds; zero or less is due at once.
		const int64_t delay = seconds > 0 ? int64_t(seconds * 1e6) : 0;
		m_queue.schedule(notification, nowMicros() + delay);
		// The thread starts with the first notification, so a program that schedules none has no
		// such thread.
		if (!m_thread.joinable())
			m_thread = std::thread(&NotificationTimer::run, this);
		m_wake.notify_all();
	}

	void cancelAll()
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		// Reaches only what is still queued, not notifications already posted to the main queue.
		m_queue.clear();
	}

	int size()
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		return m_queue.size();
	}

private:
	std::mutex m_mutex;
	std::condition_variable m_wake;
	LocalNotificationQueue m_queue;
	std::thread m_thread;
	bool m_stop;

	void run()
	{
		std::unique_lock<std::mutex> lock(m_mutex);
		while (!m_stop)
		{
			if (m_queue.empty())
			{
				m_wake.wait(lock);
				continue;
			}
			const int64_t now = nowMicros();
			const int64_t next = m_queue.nextFireTime();
			if (next > now)
			{
				// The wait also ends early when something is scheduled, so the loop looks at the
				// earliest time again.
				m_wake.wait_for(lock, std::chrono::microseconds(next - now));
				continue;
			}
			for (const LocalNotification& n : m_queue.takeDue(now))
				framework::MainQueue::post([n]() { LocalNotificationsImpl::didReceiveLocalNotification(&n); });
		}
	}
};

NotificationTimer& timer()
{
	static NotificationTimer s_timer;
	return s_timer;
}

} // namespace

void LocalNotificationsImpl::scheduleLocalNotification(const LocalNotification& notification, double seconds)
{
	timer().schedule(notification, seconds);
}

void LocalNotificationsImpl::cancelAllLocalNotifications() { timer().cancelAll(); }

int LocalNotificationsImpl::scheduledCount() { return timer().size(); }

} // pf
