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

class AppActivationListeners
{
public:
	/** Walked in order by the shell; the listeners are not owned. */
	static lang::Array<AppActivationListener*> s_listeners;
};

} // framework

#endif
