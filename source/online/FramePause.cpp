/*
 * Stops and restarts the application's frame updates, and reads the shell's context and screen
 * size through the current AppController. Pointers are checked before use, so without an
 * application or a shell the calls do nothing, or give null or zeros.
 */
#include <online/FramePause.h>
#include <framework/App.h>
#include <framework/AppController.h>
#include <framework/OSInterface.h>
#include <framework/ShellHost.h>
#include <gr/Context.h>

void FramePause::stop(framework::App* app)
{
	if (app != nullptr && app->osInterface() != nullptr)
		app->osInterface()->stopUpdate();
}

void FramePause::resume(framework::App* app, gr::Context* context)
{
	if (app != nullptr && app->osInterface() != nullptr)
		app->osInterface()->startUpdate();
	// The frames have been started by now, so a missing context or host only leaves the status bar
	// unturned.
	if (context == nullptr)
		context = shellContext();
	framework::AppController* controller = framework::AppController::current();
	if (context == nullptr || controller == nullptr || controller->host() == nullptr)
		return;
	if (context->orientation() == gr::Context::ORIENTATION_1)
		controller->host()->setStatusBarOrientation(3);
	else if (context->orientation() == gr::Context::ORIENTATION_3)
		controller->host()->setStatusBarOrientation(4);
}

gr::Context* FramePause::shellContext()
{
	framework::AppController* controller = framework::AppController::current();
	return controller != nullptr ? controller->context() : nullptr;
}

void FramePause::screenBounds(float& width, float& height)
{
	// Set first so that the caller reads 0 by 0, not leftover values, when there is no host to
	// ask.
	width = 0;
	height = 0;
	framework::AppController* controller = framework::AppController::current();
	if (controller != nullptr && controller->host() != nullptr)
		controller->host()->screenBounds(width, height);
}
