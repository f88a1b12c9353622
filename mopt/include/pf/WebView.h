#ifndef PF_WEBVIEW_H
#define PF_WEBVIEW_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <lang/String.h>

namespace pf
{

class WebViewImpl;
class WebViewObserver;

/**
 * A web page shown in a rectangle over the game view, turned with the game's orientation and
 * reporting to an observer. Invisible until show().
 */
class WebView : public lang::Object
{
public:
	/** The page at (x, y), a points high and b points wide (the width is the fourth argument). */
	WebView(int x, int y, int a, int b);
	~WebView() override;

	void loadUrl(const lang::String& url);
	void reload();
	void show();
	void hide();
	/** A null observer is ignored (the previous one stays); otherwise it is told of this view. */
	void setObserver(WebViewObserver* observer);

	WebViewImpl* impl() const { return m_impl; }

private:
	lang::Ptr<WebViewImpl> m_impl;
};

} // pf

#endif
