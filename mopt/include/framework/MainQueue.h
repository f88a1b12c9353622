#ifndef FRAMEWORK_MAINQUEUE_H
#define FRAMEWORK_MAINQUEUE_H

#include <functional>

namespace framework
{

/**
 * Work handed to the main thread: the shell runs the queued calls between frames, in the order
 * they were posted. A notice posted while a call runs (a video that ends at once, say) is handled
 * only after that call has returned. Posting is safe from any thread.
 */
class MainQueue
{
public:
	static void post(std::function<void()> task);

	/** Runs the calls queued before this one started; calls they post wait for the next run. */
	static int runPending();

	/** Drops every queued call (at teardown). */
	static void clear();
};

} // framework

#endif
