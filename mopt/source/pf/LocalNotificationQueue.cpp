#include <pf/LocalNotificationQueue.h>
#include <algorithm>

namespace pf
{

void LocalNotificationQueue::schedule(const LocalNotification& notification, int64_t fireTime)
{
	Entry entry = {fireTime, m_sequence++, notification};
	// After every entry that fires at the same time or earlier: equal times keep their order.
	const auto at = std::upper_bound(
		m_entries.begin(), m_entries.end(), fireTime, [](int64_t t, const Entry& e) { return t < e.fireTime; });
	m_entries.insert(at, entry);
}

std::vector<LocalNotification> LocalNotificationQueue::takeDue(int64_t now)
{
	std::vector<LocalNotification> due;
	size_t n = 0;
	while (n < m_entries.size() && m_entries[n].fireTime <= now)
		due.push_back(m_entries[n++].notification);
	m_entries.erase(m_entries.begin(), m_entries.begin() + long(n));
	return due;
}

int64_t LocalNotificationQueue::nextFireTime() const { return m_entries.empty() ? 0 : m_entries.front().fireTime; }

} // pf
