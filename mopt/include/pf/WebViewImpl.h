#ifndef PF_WEBVIEWIMPL_H
#define PF_WEBVIEWIMPL_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <pf/OrientationObserver.h>
#include <pf/VXWebViewController.h>

namespace pf
{

/** The platform side of pf::WebView: owns the page's controller and turns it with the game. */
class WebViewImpl : public lang::Object, public OrientationObserver
{
public:
	/** Creates the controller and its page view and registers with the orientation dispatcher. */
	explicit WebViewImpl(const PageRect& rect);
	~WebViewImpl() override;

	void onOrientationChanged(OrientationType orientation) override;

	VXWebViewController* controller() const { return m_controller; }

private:
	lang::Ptr<VXWebViewController> m_controller;
};

} // pf

#endif
