/*
 * Forwards page view calls to the controller held by WebViewImpl, which also registers for
 * orientation changes as long as it lives.
 */
#include <pf/WebView.h>
#include <pf/WebViewImpl.h>
#include <pf/WebViewObserver.h>
#include <pf/WebViewOrientationDispatcher.h>

namespace pf
{

WebView::WebView(int x, int y, int a, int b)
{
	// The last two parameters are height, then width: WebView(0, 0, 320, 480) is 480 wide and 320
	// high.
	const PageRect rect = {float(x), float(y), float(b), float(a)};
	m_impl = new WebViewImpl(rect);
}

WebView::~WebView() {}

void WebView::loadUrl(const lang::String& url) { m_impl->controller()->loadUrl(url); }

void WebView::reload() { m_impl->controller()->reload(); }

void WebView::show() { m_impl->controller()->show(); }

void WebView::hide() { m_impl->controller()->hide(); }

void WebView::setObserver(WebViewObserver* observer)
{
	// Null is ignored, so an observer already set stays in place.
	if (observer == nullptr)
		return;
	// Set before the controller gets the observer, because its callbacks pass this pointer along.
	observer->m_webView = this;
	m_impl->controller()->setWebViewObserver(observer);
}

WebViewImpl::WebViewImpl(const PageRect& rect) : m_controller(new VXWebViewController(rect))
{
	// Added to the game view, the page view is created and laid out at once.
	m_controller->loadView();
	gWebViewOrientationDispatcher.add(this);
}

// The dispatcher keeps a plain pointer, which must be gone before this object is.
WebViewImpl::~WebViewImpl() { gWebViewOrientationDispatcher.remove(this); }

void WebViewImpl::onOrientationChanged(OrientationType orientation) { m_controller->orientationChanged(orientation); }

} // pf
