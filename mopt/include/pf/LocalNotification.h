#ifndef PF_LOCALNOTIFICATION_H
#define PF_LOCALNOTIFICATION_H

#include <lang/HashTable.h>
#include <lang/String.h>

namespace pf
{

/**
 * One local notification: the text it shows and, optionally, its user info (text values under
 * text keys; the event name is stored under "eventName"). A value: copies are independent, so a
 * scheduled notification can be handed between threads.
 */
struct LocalNotification
{
	typedef lang::Hashtable<lang::String, lang::String> UserInfo;

	lang::String alertBody;
	bool hasUserInfo;
	UserInfo userInfo;

	LocalNotification() : hasUserInfo(false) {}
};

} // pf

#endif
