#ifndef LANG_MUTEX_H
#define LANG_MUTEX_H

#include <lang/Object.h>
#include <lang/Ptr.h>

namespace lang
{

/**
 * A recursive mutex of the platform (POSIX on Linux). Copies share the one underlying mutex (its
 * count is not atomic: copy and release a shared lang::Mutex only under a lock of the user's).
 */
class Mutex
{
public:
	Mutex();
	Mutex(const Mutex& other);
	~Mutex();
	Mutex& operator=(const Mutex& other);

	void lock();
	void unlock();

	/** True when the mutex is now held by the caller (one level deeper); false at once otherwise. */
	bool tryLock();

private:
	/** The platform's mutex, shared by the copies. */
	class MutexImpl;

	Ptr<MutexImpl> m_impl;
};

} // lang

#endif
