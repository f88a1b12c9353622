#ifndef FRAMEWORK_APPACTIVATIONLISTENER_H
#define FRAMEWORK_APPACTIVATIONLISTENER_H

#include <lang/Array.h>

namespace framework
{

/** Told when the application becomes active or resigns, after the frames have started or stopped. */
class AppActivationListener
{
public:
	virtual void onBecomeActive() = 0;
	virtual void onResignActive() = 0;

protected:
	~AppActivationListener() {}
};

/**
 * The listeners the shell tells of activation changes, in the order they were added. The list
 * owns none: a listener adds itself when it starts listening and removes itself before it goes.
 */
class AppActivationListeners
{
public:
	/** Appends the listener to the list. */
	static void add(AppActivationListener* listener);

	/** Takes every entry of the listener off the list; nothing when it is not listed. */
	static void remove(AppActivationListener* listener);

	/** Calls onBecomeActive of every listener, in list order. */
	static void callBecomeActive();

	/** Calls onResignActive of every listener, in list order. */
	static void callResignActive();

private:
	static lang::Array<AppActivationListener*> s_listeners;
};

} // framework

#endif
