#ifndef PF_WEBVIEWORIENTATIONDISPATCHER_H
#define PF_WEBVIEWORIENTATIONDISPATCHER_H

#include <lang/Array.h>
#include <pf/OrientationObserver.h>

namespace pf
{

/** Passes each orientation change to every registered observer (the open web views), in order. */
class WebViewOrientationDispatcher : public OrientationObserver
{
public:
	void add(OrientationObserver* observer);
	/** Removes the first entry for observer; the others keep their order. */
	void remove(OrientationObserver* observer);

	void onOrientationChanged(OrientationType orientation) override;

	const lang::Array<OrientationObserver*>& observers() const { return m_observers; }

private:
	lang::Array<OrientationObserver*> m_observers;
};

/** The one dispatcher, with which every web view registers while it exists. */
extern WebViewOrientationDispatcher gWebViewOrientationDispatcher;

} // pf

/** The game's current orientation (3 at start); a web view reads it when it is first laid out. */
extern int gCurrentOrientation;

/** Told by the game's frame whenever it turns the screen; the web-view dispatcher from the start. */
extern pf::OrientationObserver* gOrientationObserver;

#endif
