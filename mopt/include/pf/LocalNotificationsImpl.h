#ifndef PF_LOCALNOTIFICATIONSIMPL_H
#define PF_LOCALNOTIFICATIONSIMPL_H

#include <lang/Array.h>
#include <lang/String.h>
#include <pf/LocalNotification.h>

namespace pf
{

class LocalNotificationListener;

/**
 * Local notifications: scheduling them on the in-process timer, and the receiving side that
 * finds a notification's event name and hands it to the listeners. A notification is delivered
 * on the main thread between frames.
 */
class LocalNotificationsImpl
{
public:
	/** The registered listeners (not owned), told in list order. */
	static lang::Array<LocalNotificationListener*> sm_listeners;

	/** The user-info key of a notification's event name. */
	static const char* const EVENT_NAME_KEY;

	/** This platform's timer queue always supports them. */
	static bool isNotificationSupportAvailable();

	/**
	 * The notification's event name, or null when there is no notification, no user info or no
	 * "eventName" in it. The text belongs to the notification.
	 */
	static const char* getEventName(const LocalNotification* notification);

	/** Calls onLocalNotification(eventName) on every listener, in list order. */
	static void notifyListeners(const lang::String& eventName);

	/**
	 * A notification arrived while the application runs: the icon badge goes down by one (when
	 * above zero) and the event name, if any, goes to the listeners.
	 */
	static void didReceiveLocalNotification(const LocalNotification* notification);

	/** Fires the notification after the given number of seconds (0 or less: at the next chance). */
	static void scheduleLocalNotification(const LocalNotification& notification, double seconds);

	/** Drops every scheduled notification that has not fired yet. */
	static void cancelAllLocalNotifications();

	/** Scheduled notifications that have not fired yet. */
	static int scheduledCount();
};

} // pf

#endif
