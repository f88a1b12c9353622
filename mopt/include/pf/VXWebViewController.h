#ifndef PF_VXWEBVIEWCONTROLLER_H
#define PF_VXWEBVIEWCONTROLLER_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <pf/AffineTransform.h>
#include <pf/WebEngine.h>

namespace pf
{

class WebViewObserver;

/**
 * The controller of one page view: lays it out and turns it with the game's orientation, fades
 * it in and out, injects the callLuaFunction bridge into every page it shows, and decides which
 * loads happen (the "js-call:" bridge, link clicks through the observer).
 *
 * Only the page that this controller loaded (through loadUrl or reload, after its redirects) may
 * call into the game: a "js-call:" request while a page of another origin is shown is dropped.
 * Links are followed only to http, https and mailto addresses.
 */
class VXWebViewController : public lang::Object, private WebEngineClient
{
public:
	/** Evaluated in every page after it has finished loading. */
	static const char* const INJECTED_SCRIPT;
	/** The URL prefix of a page's call into the game. */
	static const char* const JS_CALL_PREFIX;

	/** init: the page rectangle in points, before any turn. */
	explicit VXWebViewController(const PageRect& viewRect);
	~VXWebViewController() override;

	/** Creates the page view: invisible, transparent, turned for gCurrentOrientation. */
	void loadView();
	/** Fades the page in over half a second. */
	void show();
	/** Makes the page invisible at once; it stays loaded. */
	void hide();
	void loadUrl(const lang::String& url);
	void reload();
	/** 3 and 1 turn the page a quarter turn; any other value leaves it as it is. */
	void orientationChanged(int orientation);

	/** The transform that turns a page rectangle for an orientation on a screen of the given size in points. */
	static bool orientationTransform(
		int orientation, const PageRect& rect, float screenWidth, float screenHeight, AffineTransform& out);

	WebViewObserver* webViewObserver() const { return m_webViewObserver; }
	void setWebViewObserver(WebViewObserver* observer) { m_webViewObserver = observer; }
	const PageRect& viewRect() const { return m_viewRect; }
	WebEngine* webView() const { return m_webView; }

private:
	lang::Ptr<WebEngine> m_webView;
	PageRect m_viewRect;
	WebViewObserver* m_webViewObserver;
	bool m_ownLoadPending;
	lang::String m_trustedOrigin;
	lang::String m_shownOrigin;

	bool shouldStartLoad(const lang::String& url, int navigationType) override;
	void didCommitLoad(const lang::String& url) override;
	void didFinishLoad() override;
	void didFailLoad(bool cancelled) override;
};

} // pf

#endif
