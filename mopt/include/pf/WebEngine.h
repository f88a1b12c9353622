#ifndef PF_WEBENGINE_H
#define PF_WEBENGINE_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <pf/AffineTransform.h>

namespace pf
{

/** What a page view reports to its controller, on the main thread. */
class WebEngineClient
{
public:
	/** A frame of the page is about to load url; false refuses it. */
	virtual bool shouldStartLoad(const lang::String& url, int navigationType) = 0;
	/** The main frame now shows the page at url (after any redirects). */
	virtual void didCommitLoad(const lang::String& url) = 0;
	virtual void didFinishLoad() = 0;
	/** A load of the main frame failed; cancelled when another load took its place. */
	virtual void didFailLoad(bool cancelled) = 0;

protected:
	~WebEngineClient() {}
};

/**
 * The page view: a web page shown in a rectangle over the game view. Created invisible.
 */
class WebEngine : public lang::Object
{
public:
	/** Why a frame loads: the values the controller's load policy sees. */
	enum NavigationType
	{
		LINK_CLICKED = 0,
		FORM_SUBMITTED = 1,
		BACK_FORWARD = 2,
		RELOAD = 3,
		FORM_RESUBMITTED = 4,
		OTHER = 5
	};

	typedef lang::Ptr<WebEngine> (*Factory)();

	/** The client (not owned), or null. */
	virtual void setClient(WebEngineClient* client) = 0;
	/** The page's rectangle in the game view's points, before the transform. */
	virtual void setFrame(const PageRect& frame) = 0;
	/** Applied about the rectangle's centre. */
	virtual void setTransform(const AffineTransform& transform) = 0;
	/** Goes to alpha over the given seconds (0: at once). */
	virtual void setAlpha(float alpha, float seconds) = 0;
	virtual void loadUrl(const lang::String& url) = 0;
	virtual void reload() = 0;
	/** Runs a script in the page; its result is not kept. */
	virtual void evaluateScript(const lang::String& script) = 0;
	/** The page's document.title; empty when there is none. */
	virtual lang::String title() = 0;
	/** The main screen's size in points, upright (portrait). */
	virtual void screenBounds(float& width, float& height) = 0;

	/** A new page view from the factory set last, else the desktop's own. */
	static lang::Ptr<WebEngine> create();
	/** Replaces the factory; null restores the desktop's own. */
	static void setFactory(Factory factory);
};

} // pf

#endif
