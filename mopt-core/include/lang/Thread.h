#ifndef LANG_THREAD_H
#define LANG_THREAD_H

#include <lang/Functor.h>
#include <lang/Object.h>

namespace lang
{

/**
 * A thread of the platform (POSIX threads on Linux) that starts at construction and runs its own
 * copy of a lang::Functor.
 * Whatever the callable throws is dropped on the thread. With joinOnDestroy the destructor
 * waits for the thread; otherwise the thread is detached and runs on.
 */
class Thread : public Object
{
public:
	/** Clones functor and starts the thread; throws lang::Exception "Creating thread failed". */
	Thread(const Functor& functor, bool joinOnDestroy);
	~Thread() override;

	Thread(const Thread&) = delete;
	Thread& operator=(const Thread&) = delete;

	/** The thread's current scheduling priority. */
	int priority() const;

	/** Sets the scheduling priority under the current policy; a refused value is ignored. */
	void setPriority(int priority);

	/** Gives up the processor to another thread. */
	static void yield();

	/** Blocks the calling thread for millis milliseconds (waits of at most one second). */
	static void sleep(unsigned int millis);

private:
	/** The platform's handle of the running thread. */
	class Native;

	Native* m_native;
	bool m_joinOnDestroy;
};

} // lang

#endif
