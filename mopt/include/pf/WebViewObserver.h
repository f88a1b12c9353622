#ifndef PF_WEBVIEWOBSERVER_H
#define PF_WEBVIEWOBSERVER_H

#include <lang/String.h>

namespace pf
{

class WebView;

/** What a web view reports: finished loads, clicked links and calls from its pages. */
class WebViewObserver
{
public:
	/** The link decisions of onLinkClicked; any value other than these two loads the link in place. */
	enum LinkPolicy
	{
		LINK_BLOCK = 0,
		LINK_OPEN_IN_BROWSER = 2
	};

	/** The observed web view; set by pf::WebView::setObserver. */
	WebView* m_webView;

	WebViewObserver() : m_webView(nullptr) {}
	virtual ~WebViewObserver() {}

	/** A load ended: ok with the page's title, or not ok with an empty title. */
	virtual void onUrlLoadCompleted(bool ok, const lang::String& title, WebView* view) = 0;
	/** The user followed a link: 0 blocks it, 2 opens it in the system browser, else it loads here. */
	virtual int onLinkClicked(const lang::String& url, WebView* view) = 0;
	/** The page called callLuaFunction(name). */
	virtual void callLuaFunction(const lang::String& name) = 0;
};

} // pf

#endif
