/*
 * Passes orientation changes on to its registered observers. It does not own them, so each must be
 * removed before it is destroyed.
 */
#include <pf/WebViewOrientationDispatcher.h>

namespace pf
{

WebViewOrientationDispatcher gWebViewOrientationDispatcher;

void WebViewOrientationDispatcher::add(OrientationObserver* observer) { m_observers.add(observer); }

void WebViewOrientationDispatcher::remove(OrientationObserver* observer)
{
	for (int i = 0; i < m_observers.size(); ++i)
	{
		if (m_observers[i] == observer)
		{
			// Only the first match goes: an observer added twice needs two removals.
			m_observers.remove(i);
			return;
		}
	}
}

void WebViewOrientationDispatcher::onOrientationChanged(OrientationType orientation)
{
	// A copy: an observer may come or go while the others are told.
	const lang::Array<OrientationObserver*> observers = m_observers;
	for (OrientationObserver* observer : observers)
		observer->onOrientationChanged(orientation);
}

} // pf

// New page views are laid out for this value when loadView runs.
int gCurrentOrientation = 3;

pf::OrientationObserver* gOrientationObserver = &pf::gWebViewOrientationDispatcher;
