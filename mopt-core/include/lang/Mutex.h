#ifndef LANG_MUTEX_H
#define LANG_MUTEX_H

#include <lang/Object.h>
#include <lang/Ptr.h>
#include <pthread.h>

namespace lang
{

/**
 * A recursive POSIX mutex. Copies share the one underlying mutex (its count is not atomic:
 * copy and release a shared lang::Mutex only under a lock of the user's).
 */
class Mutex
{
public:
	Mutex();
	~Mutex();

	void lock();
	void unlock();

	/** True when the mutex is now held by the caller (one level deeper); false at once otherwise. */
	bool tryLock();

	class MutexImpl : public Object
	{
	public:
		pthread_mutex_t m_mutex;

		MutexImpl();
		~MutexImpl() override;
	};

private:
	Ptr<MutexImpl> m_impl;
};

} // lang

#endif
