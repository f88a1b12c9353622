#ifndef FRAMEWORK_LINUX_SIGNALS_H
#define FRAMEWORK_LINUX_SIGNALS_H

namespace framework
{
namespace desktop
{

/** From now on SIGINT and SIGTERM only note a termination request (the run loop ends then). */
void installTerminationHandlers();

/** Whether SIGINT or SIGTERM arrived since the last clear. */
bool terminationRequested();

void clearTerminationRequest();

} // desktop
} // framework

#endif
