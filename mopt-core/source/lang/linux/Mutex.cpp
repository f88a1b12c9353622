/*
 * Implements Mutex on a recursive pthread mutex: the thread that holds it may lock it again, and
 * must unlock it as many times before another thread can enter.
 */
#include <lang/Mutex.h>
#include <pthread.h>

namespace lang
{

class Mutex::MutexImpl : public Object
{
public:
	pthread_mutex_t m_mutex;

	MutexImpl()
	{
		pthread_mutexattr_t attr;
		pthread_mutexattr_init(&attr);
		pthread_mutexattr_settype(&attr, PTHREAD_MUTEX_RECURSIVE);
		pthread_mutex_init(&m_mutex, &attr);
		pthread_mutexattr_destroy(&attr);
	}

	~MutexImpl() override { pthread_mutex_destroy(&m_mutex); }
};

Mutex::Mutex() : m_impl(new MutexImpl) {}

Mutex::Mutex(const Mutex& other) : m_impl(other.m_impl) {}

Mutex::~Mutex() {}

Mutex& Mutex::operator=(const Mutex& other)
{
	m_impl = other.m_impl;
	return *this;
}

void Mutex::lock() { pthread_mutex_lock(&m_impl->m_mutex); }

void Mutex::unlock() { pthread_mutex_unlock(&m_impl->m_mutex); }

// Returns at once, with false while another thread holds the mutex.
bool Mutex::tryLock() { return pthread_mutex_trylock(&m_impl->m_mutex) == 0; }

} // lang
