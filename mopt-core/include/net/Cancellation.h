#ifndef NET_CANCELLATION_H
#define NET_CANCELLATION_H

#include <mutex>

namespace net
{

/**
 * Lets another thread abort the network operations of a connection: cancel() shuts the watched
 * socket down, so that a connect, send or receive blocked on it returns at once instead of
 * waiting out its time-out, and every later connection attempt fails. Thread-safe. It must
 * outlive the connections that use it.
 */
class Cancellation
{
public:
	Cancellation();
	~Cancellation();

	/** Aborts the watched socket's operations and refuses new ones until reset(). */
	void cancel();
	bool cancelled() const;
	/** Allows connections again (when none is running). */
	void reset();

	/** Used by the socket: watches its descriptor; false (nothing watched) once cancelled. */
	bool watch(int descriptor);
	/** Used by the socket before it closes the descriptor. */
	void unwatch(int descriptor);

private:
	mutable std::mutex m_mutex;
	bool m_cancelled;
	int m_descriptor;

	Cancellation(const Cancellation&) = delete;
	Cancellation& operator=(const Cancellation&) = delete;
};

} // net

#endif
