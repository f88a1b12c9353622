/*
 * Drives one page view: creates it invisible, turns it with the screen, decides which loads may go
 * on and reports the results to an observer. loadView must come first, since the other calls use
 * m_webView unchecked. A page calls into the game by loading a js-call address in a short-lived
 * iframe, which shouldStartLoad intercepts. The call is handed on only if the shown page has the
 * same origin as the page last committed for loadUrl or reload.
 */
#include <pf/Launcher.h>
#include <pf/UrlRules.h>
#include <pf/VXWebViewController.h>
#include <pf/WebViewObserver.h>
#include <pf/WebViewOrientationDispatcher.h>
#include <lang/Math.h>
#include <cmath>
#include <cstring>

namespace pf
{

const char* const VXWebViewController::INJECTED_SCRIPT =
	"function callLuaFunction(functionName) {  var iframe = document.createElement('IFRAME');  "
	"iframe.setAttribute('src', 'js-call:' + functionName);  document.documentElement.appendChild(iframe);  "
	"iframe.parentNode.removeChild(iframe);  iframe = null;};";

const char* const VXWebViewController::JS_CALL_PREFIX = "js-call:";

namespace
{

const float SHOW_SECONDS = 0.5f;
const float HALF_PI = lang::Math::PI / 2;

} // namespace

VXWebViewController::VXWebViewController(const PageRect& viewRect) :
	m_viewRect(viewRect), m_webViewObserver(nullptr), m_ownLoadPending(false)
{
}

// Other references may keep the page view alive after this controller, so it must stop calling
// back here.
VXWebViewController::~VXWebViewController()
{
	// The page view leaves the screen with its last reference.
	if (m_webView)
		m_webView->setClient(nullptr);
}

void VXWebViewController::loadView()
{
	if (m_webView)
		return;
	m_webView = WebEngine::create();
	m_webView->setFrame(m_viewRect);
	m_webView->setAlpha(0, 0);
	orientationChanged(gCurrentOrientation);
	m_webView->setClient(this);
}

void VXWebViewController::show() { m_webView->setAlpha(1, SHOW_SECONDS); }

void VXWebViewController::hide() { m_webView->setAlpha(0, 0); }

void VXWebViewController::loadUrl(const lang::String& url)
{
	// Set before the load starts, so that even a commit during the call is taken by didCommitLoad
	// as the game's own.
	m_ownLoadPending = true;
	m_webView->loadUrl(url);
}

void VXWebViewController::reload()
{
	m_ownLoadPending = true;
	m_webView->reload();
}

bool VXWebViewController::orientationTransform(
	int orientation, const PageRect& r, float screenWidth, float screenHeight, AffineTransform& out)
{
	if (orientation == 3)
	{
		// The steps act on a point in reverse order: move by the view's centre, turn, move back
		// with the screen offset. For a 480x320 view at (0, 0) on a 320x480 screen, the centre
		// shifts by (-80, 80), from (240, 160) to (160, 240), and the turned view fills the
		// screen.
		AffineTransform t = AffineTransform::makeTranslation(-r.width / 2 - r.x, -r.height / 2 - r.y + screenHeight);
		t = AffineTransform::rotate(t, -HALF_PI);
		out = AffineTransform::translate(t, r.x + r.width / 2, r.y + r.height / 2);
		return true;
	}
	if (orientation == 1)
	{
		AffineTransform t = AffineTransform::makeTranslation(-r.width / 2 - r.x, -r.height / 2 - r.y);
		t = AffineTransform::rotate(t, HALF_PI);
		// The screen width is subtracted before the turn and so takes effect along x: with the
		// same view and screen, (240, -160) turns to (160, 240), which again ends as a shift of
		// (-80, 80).
		out = AffineTransform::translate(t, r.x + r.width / 2, r.y - screenWidth + r.height / 2);
		return true;
	}
	// For other orientations out is left untouched, and orientationChanged then keeps the
	// transform the view already has.
	return false;
}

void VXWebViewController::orientationChanged(int orientation)
{
	float screenWidth = 0, screenHeight = 0;
	m_webView->screenBounds(screenWidth, screenHeight);
	AffineTransform t;
	if (orientationTransform(orientation, m_viewRect, screenWidth, screenHeight, t))
		m_webView->setTransform(t);
}

bool VXWebViewController::shouldStartLoad(const lang::String& url, int navigationType)
{
	const int prefix = int(std::strlen(JS_CALL_PREFIX));
	if (url.length() >= prefix && std::strncmp(url.c_str(), JS_CALL_PREFIX, size_t(prefix)) == 0)
	{
		// Never loaded; handed on only while the page this controller loaded is shown.
		const bool trusted = m_shownOrigin.length() > 0 && m_shownOrigin == m_trustedOrigin;
		if (m_webViewObserver != nullptr && trusted)
		{
			lang::String name;
			name.assign(url, prefix);
			m_webViewObserver->callLuaFunction(UrlRules::percentDecode(name));
		}
		return false;
	}
	// Only clicked links are judged below; a load of another kind goes on without asking the
	// observer.
	if (navigationType != WebEngine::LINK_CLICKED)
		return true;
	if (!UrlRules::isOpenable(url))
		return false;
	if (m_webViewObserver == nullptr)
		return true;
	// A local string, since url is a reference that may not outlive the observer's call.
	const lang::String target(url);
	const int decision = m_webViewObserver->onLinkClicked(target, m_webViewObserver->m_webView);
	// The observer may have closed this view: only locals from here on.
	if (decision == WebViewObserver::LINK_BLOCK)
		return false;
	if (decision == WebViewObserver::LINK_OPEN_IN_BROWSER)
	{
		Launcher().openURL(target);
		return false;
	}
	return true;
}

void VXWebViewController::didCommitLoad(const lang::String& url)
{
	m_shownOrigin = UrlRules::origin(url);
	// Only the first commit after loadUrl or reload moves m_trustedOrigin. A link followed later
	// changes m_shownOrigin alone, so js-call is ignored on another origin and works again on
	// return.
	if (m_ownLoadPending)
	{
		m_ownLoadPending = false;
		m_trustedOrigin = m_shownOrigin;
	}
}

void VXWebViewController::didFinishLoad()
{
	// Each finished page gets the function anew, so page scripts that run before this point cannot
	// count on it.
	m_webView->evaluateScript(INJECTED_SCRIPT);
	if (m_webViewObserver != nullptr)
		m_webViewObserver->onUrlLoadCompleted(true, m_webView->title(), m_webViewObserver->m_webView);
}

void VXWebViewController::didFailLoad(bool cancelled)
{
	if (m_webViewObserver == nullptr)
		return;
	// A load cut short by another counts as done, with the title of the page that is shown.
	const bool ok = cancelled;
	const lang::String title = cancelled ? m_webView->title() : lang::String();
	m_webViewObserver->onUrlLoadCompleted(ok, title, m_webViewObserver->m_webView);
}

} // pf
