// The application while the game does not exist yet: the touch demo.
#include <framework/StartUp.h>
#include <framework/linux/TouchDemoApp.h>

namespace framework
{

void configure(App::Configuration& config, OSInterface& os)
{
	desktop::TouchDemoApp::configure(config, os);
}

App* init(OSInterface* os, gr::Context* context)
{
	return desktop::TouchDemoApp::init(os, context);
}

} // framework
