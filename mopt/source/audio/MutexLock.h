#ifndef AUDIO_MUTEXLOCK_H
#define AUDIO_MUTEXLOCK_H

#include <lang/Mutex.h>

namespace audio
{

/** Holds a mutex for the lifetime of the object, also when an exception leaves the scope. */
class MutexLock
{
public:
	explicit MutexLock(lang::Mutex& mutex) : m_mutex(mutex) { m_mutex.lock(); }
	~MutexLock() { m_mutex.unlock(); }

private:
	lang::Mutex& m_mutex;

	MutexLock(const MutexLock&) = delete;
	MutexLock& operator=(const MutexLock&) = delete;
};

} // audio

#endif
