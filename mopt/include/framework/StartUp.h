#ifndef FRAMEWORK_STARTUP_H
#define FRAMEWORK_STARTUP_H

#include <framework/App.h>

namespace framework
{

class OSInterface;

/**
 * Supplied by the application: completes the start-up record before any view or rendering
 * context exists.
 */
void configure(App::Configuration& config, OSInterface& os);

/**
 * Supplied by the application: called once, last at launch; creates the application object,
 * which registers itself as the singleton.
 */
App* init(OSInterface* os, gr::Context* context);

} // framework

#endif
