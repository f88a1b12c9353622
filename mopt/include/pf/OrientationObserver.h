#ifndef PF_ORIENTATIONOBSERVER_H
#define PF_ORIENTATIONOBSERVER_H

#include <gr/Context.h>

namespace pf
{

/** Told when the game turns its screen; the values are the rendering context's (0 to 3). */
class OrientationObserver
{
public:
	typedef gr::Context::OrientationType OrientationType;

	virtual void onOrientationChanged(OrientationType orientation) = 0;

protected:
	~OrientationObserver() {}
};

} // pf

#endif
