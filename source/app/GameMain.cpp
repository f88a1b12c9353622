// The game is the application the framework starts.
#include <app/GameApp.h>
#include <framework/StartUp.h>

namespace framework
{

void configure(App::Configuration& config, OSInterface& os) { GameApp::configure(config, os); }

App* init(OSInterface* os, gr::Context* context) { return GameApp::init(os, context); }

} // framework
