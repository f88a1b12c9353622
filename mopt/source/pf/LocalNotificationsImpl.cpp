/*
 * Handles the arrival of a local notification: the badge number drops by one, then the registered
 * listeners are told the event name found in its user info. A notification without that name still
 * lowers the badge, but no listener hears of it.
 */
#include <pf/IconBadge.h>
#include <pf/LocalNotificationListener.h>
#include <pf/LocalNotificationsImpl.h>

namespace pf
{

lang::Array<LocalNotificationListener*> LocalNotificationsImpl::sm_listeners;

const char* const LocalNotificationsImpl::EVENT_NAME_KEY = "eventName";

bool LocalNotificationsImpl::isNotificationSupportAvailable() { return true; }

const char* LocalNotificationsImpl::getEventName(const LocalNotification* notification)
{
	if (notification == nullptr || !notification->hasUserInfo)
		return nullptr;
	const lang::String key(EVENT_NAME_KEY);
	if (!notification->userInfo.containsKey(key))
		return nullptr;
	return notification->userInfo.get(key).c_str();
}

void LocalNotificationsImpl::notifyListeners(const lang::String& eventName)
{
	// A copy: a listener may register or remove listeners while it is told.
	const lang::Array<LocalNotificationListener*> listeners = sm_listeners;
	// A listener removed during this round is still called if its turn has not come, so it must
	// stay alive until the round ends.
	for (LocalNotificationListener* listener : listeners)
		listener->onLocalNotification(eventName);
}

void LocalNotificationsImpl::didReceiveLocalNotification(const LocalNotification* notification)
{
	IconBadge::decrement();
	const char* name = getEventName(notification);
	if (name != nullptr)
		notifyListeners(name);
}

} // pf
