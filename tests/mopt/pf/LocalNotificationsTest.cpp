/*
 * Checks local notifications from scheduling to delivery: a queue ordered by fire time releases
 * them, the main queue carries them to the main thread, and the receipt lowers the icon badge and
 * tells the listeners the event name. Listeners, badge and scheduled notifications are
 * process-wide state, which the fixture sets up and clears around each test. Both recording
 * listeners write to one log, so the log also shows the order in which they were told.
 */
#include <framework/MainQueue.h>
#include <gtest/gtest.h>
#include <pf/IconBadge.h>
#include <pf/LocalNotificationListener.h>
#include <pf/LocalNotificationQueue.h>
#include <pf/LocalNotificationsImpl.h>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using pf::LocalNotification;
using pf::LocalNotificationsImpl;

namespace
{

struct RecordingListener : pf::LocalNotificationListener
{
	// The tag tells the listeners apart in the shared log, as in "first:bonus".
	std::string tag;
	std::vector<std::string>* log;

	RecordingListener(const char* t, std::vector<std::string>* l) : tag(t), log(l) {}
	void onLocalNotification(const lang::String& eventName) override { log->push_back(tag + ":" + eventName.c_str()); }
};

LocalNotification withEvent(const char* name)
{
	LocalNotification n;
	n.alertBody = "body";
	// The name is only looked up in a notification that says it has user info, so the flag goes
	// with the map entry.
	n.hasUserInfo = true;
	n.userInfo["eventName"] = name;
	return n;
}

class LocalNotificationsTest : public ::testing::Test
{
protected:
	std::vector<std::string> log;
	RecordingListener first{"first", &log};
	RecordingListener second{"second", &log};

	void SetUp() override
	{
		LocalNotificationsImpl::sm_listeners.add(&first);
		LocalNotificationsImpl::sm_listeners.add(&second);
		pf::IconBadge::setNumber(0);
	}

	void TearDown() override
	{
		// The static list holds plain pointers to members of this fixture, which are about to be
		// destroyed.
		LocalNotificationsImpl::sm_listeners = lang::Array<pf::LocalNotificationListener*>();
		// Cancelling comes before clearing the main queue, so that a notification still waiting
		// cannot be added to the queue after it was emptied.
		LocalNotificationsImpl::cancelAllLocalNotifications();
		framework::MainQueue::clear();
	}
};

} // namespace

TEST_F(LocalNotificationsTest, EventNameIsFoundOnlyUnderItsKey)
{
	// Three ways to have no name: no notification, no user info, and user info under another key.
	// All give null instead of an empty string.
	LocalNotification noInfo;
	LocalNotification otherKey;
	otherKey.hasUserInfo = true;
	otherKey.userInfo["event"] = "x";
	const LocalNotification named = withEvent("dailyBonus");

	EXPECT_EQ(nullptr, LocalNotificationsImpl::getEventName(nullptr));
	EXPECT_EQ(nullptr, LocalNotificationsImpl::getEventName(&noInfo));
	EXPECT_EQ(nullptr, LocalNotificationsImpl::getEventName(&otherKey));
	EXPECT_STREQ("dailyBonus", LocalNotificationsImpl::getEventName(&named));
	EXPECT_TRUE(LocalNotificationsImpl::isNotificationSupportAvailable());
}

TEST_F(LocalNotificationsTest, ReceiptLowersTheBadgeAndTellsListenersInOrder)
{
	const struct
	{
		// The badge drops by one but stops at 0. A notification without an event name still lowers
		// it, but no listener is told.
		int badgeBefore;
		bool named;
		int badgeAfter;
		std::vector<std::string> told;
	} cases[] = {
		{3, true, 2, {"first:bonus", "second:bonus"}},
		{0, true, 0, {"first:bonus", "second:bonus"}},
		{1, false, 0, {}},
	};
	for (const auto& c : cases)
	{
		log.clear();
		pf::IconBadge::setNumber(c.badgeBefore);
		LocalNotification n = c.named ? withEvent("bonus") : LocalNotification();
		LocalNotificationsImpl::didReceiveLocalNotification(&n);
		EXPECT_EQ(c.badgeAfter, pf::IconBadge::number());
		EXPECT_EQ(c.told, log);
	}
}

TEST_F(LocalNotificationsTest, QueueReleasesDueNotificationsByTimeThenSchedulingOrder)
{
	pf::LocalNotificationQueue queue;
	// Scheduled out of time order on purpose; b1 and b2 share a time, so only their scheduling
	// order can rank them.
	queue.schedule(withEvent("c"), 300);
	queue.schedule(withEvent("a"), 100);
	queue.schedule(withEvent("b1"), 200);
	queue.schedule(withEvent("b2"), 200);
	EXPECT_EQ(100, queue.nextFireTime());

	auto names = [](const std::vector<LocalNotification>& due) {
		std::vector<std::string> out;
		for (const LocalNotification& n : due)
			out.push_back(LocalNotificationsImpl::getEventName(&n));
		return out;
	};
	// One unit before the earliest time nothing is due, while a notification whose time equals the
	// given time is: takeDue(200) includes b1 and b2.
	EXPECT_TRUE(queue.takeDue(99).empty());
	EXPECT_EQ((std::vector<std::string>{"a", "b1", "b2"}), names(queue.takeDue(200)));
	EXPECT_EQ(1, queue.size());
	EXPECT_EQ(300, queue.nextFireTime());
	EXPECT_EQ((std::vector<std::string>{"c"}), names(queue.takeDue(1000)));
	EXPECT_TRUE(queue.empty());
}

TEST_F(LocalNotificationsTest, ScheduledNotificationArrivesOnTheMainQueue)
{
	// Starts at 1 so that the delivery shows as a drop to 0.
	pf::IconBadge::setNumber(1);
	LocalNotificationsImpl::scheduleLocalNotification(withEvent("now"), 0);
	// Delivered only by the main thread's queue, never by the timer's own thread.
	for (int i = 0; i < 2000 && log.empty(); ++i)
	{
		// The listeners run inside this call. The loop gives up after 2000 rounds of 5 ms, about
		// ten seconds, so a lost notification fails the test instead of hanging it.
		framework::MainQueue::runPending();
		if (log.empty())
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_EQ((std::vector<std::string>{"first:now", "second:now"}), log);
	EXPECT_EQ(0, pf::IconBadge::number());
	EXPECT_EQ(0, LocalNotificationsImpl::scheduledCount());
}

TEST_F(LocalNotificationsTest, CancelledNotificationsNeverArrive)
{
	// The long delay keeps the notification pending while it is counted and cancelled.
	LocalNotificationsImpl::scheduleLocalNotification(withEvent("later"), 3600);
	EXPECT_EQ(1, LocalNotificationsImpl::scheduledCount());
	LocalNotificationsImpl::cancelAllLocalNotifications();
	EXPECT_EQ(0, LocalNotificationsImpl::scheduledCount());
	framework::MainQueue::runPending();
	EXPECT_TRUE(log.empty());
}
