/*
 * Carries out the game's requests for resolution, orientation, sleep and frame updates through the
 * controller's view, context and host. A change of resolution or orientation tells the App last,
 * so that it finds the view and context already changed.
 */
#include <framework/AppController.h>
#include <framework/IphoneOSInterface.h>
#include <framework/MyEAGLView.h>
#include <framework/ShellHost.h>
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/throwError.h>

namespace framework
{

IphoneOSInterface::IphoneOSInterface(AppController* controller) : m_controller(controller), m_updateStopped(false) {}

void IphoneOSInterface::setResolution(int width, int height)
{
	if (MyEAGLView* view = m_controller->view())
	{
		// Pixels per point, taken from the width alone: 640 pixels over bounds 320 points wide
		// give a scale of 2, which the view then applies to its height too.
		if (view->boundsWidth() > 0)
			view->setContentScaleFactor(float(width) / view->boundsWidth());
		// Drawing into an incomplete framebuffer would only show black.
		if (!view->layoutSubviews())
			lang::throwError(
				gr::GraphicsException(lang::Format("Failed to make a complete framebuffer of {0}x{1} pixels",
					view->backingWidth(), view->backingHeight())));
	}
	if (gr::Context* context = m_controller->context())
		context->reset(width, height);
	if (App* app = App::get())
		app->resolutionChanged();
}

void IphoneOSInterface::setOrientation(gr::Context::OrientationType orientation)
{
	gr::Context* context = m_controller->context();
	if (context == nullptr || context->orientation() == orientation)
		return;
	const int statusBar = AppController::statusBarOrientation(orientation);
	if (statusBar != 0)
		m_controller->host()->setStatusBarOrientation(statusBar);
	context->setOrientation(orientation);
	if (App* app = App::get())
		app->orientationChanged();
}

void IphoneOSInterface::allowSleep(bool allow) { m_controller->host()->setIdleTimerDisabled(!allow); }

void IphoneOSInterface::startUpdate()
{
	// Cleared even while updates are not allowed: applicationDidBecomeActive checks this flag and
	// then starts the frames itself.
	m_updateStopped = false;
	if (m_controller->allowUpdate())
		m_controller->startUpdate();
}

void IphoneOSInterface::stopUpdate()
{
	// Remembered so that a later activation does not restart frames the game has stopped.
	m_updateStopped = true;
	m_controller->stopUpdate();
}

} // framework
