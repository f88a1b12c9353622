#ifndef PF_LOCALNOTIFICATIONQUEUE_H
#define PF_LOCALNOTIFICATIONQUEUE_H

#include <pf/LocalNotification.h>
#include <cstdint>
#include <vector>

namespace pf
{

/**
 * Scheduled local notifications ordered by their fire time (microseconds on any one clock).
 * Notifications with the same fire time leave in the order they were scheduled. Not locked: its
 * owner guards it.
 */
class LocalNotificationQueue
{
public:
	LocalNotificationQueue() : m_sequence(0) {}

	void schedule(const LocalNotification& notification, int64_t fireTime);

	/** Removes and returns the notifications whose fire time is at or before now, in order. */
	std::vector<LocalNotification> takeDue(int64_t now);

	/** The earliest fire time; only meaningful when the queue is not empty. */
	int64_t nextFireTime() const;

	bool empty() const { return m_entries.empty(); }
	int size() const { return int(m_entries.size()); }
	void clear() { m_entries.clear(); }

private:
	struct Entry
	{
		int64_t fireTime;
		uint64_t sequence;
		LocalNotification notification;
	};

	std::vector<Entry> m_entries; // sorted by (fireTime, sequence)
	uint64_t m_sequence;
};

} // pf

#endif
