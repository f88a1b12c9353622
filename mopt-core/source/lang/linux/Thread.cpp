#include <lang/Exception.h>
#include <lang/Thread.h>
#include <lang/ThreadInterruptedException.h>
#include <pthread.h>
#include <sched.h>
#include <stdint.h>
#include <unistd.h>

namespace lang
{

class Thread::Native
{
public:
	pthread_t thread;
};

namespace
{
// Entry of every thread: runs the thread's own functor, drops whatever it throws, then deletes
// the functor. The lang::Thread object is never touched from here.
void* threadFunc(void* arg)
{
	Functor* functor = static_cast<Functor*>(arg);
	try
	{
		(*functor)();
	}
	catch (ThreadInterruptedException&)
	{
	}
	catch (...)
	{
	}
	delete functor;
	return nullptr;
}
} // namespace

Thread::Thread(const Functor& functor, bool joinOnDestroy) : m_native(new Native()), m_joinOnDestroy(joinOnDestroy)
{
	Functor* own = nullptr;
	try
	{
		own = new Functor(functor);
	}
	catch (...)
	{
		delete m_native;
		throw;
	}
	if (pthread_create(&m_native->thread, nullptr, threadFunc, own) != 0)
	{
		delete own;
		delete m_native;
		throwError(Exception(Format("Creating thread failed")));
	}
	// From here the functor belongs to the running thread.
}

Thread::~Thread()
{
	// A thread that nobody joins is detached so that its resources are reclaimed when it ends.
	if (m_joinOnDestroy)
		pthread_join(m_native->thread, nullptr);
	else
		pthread_detach(m_native->thread);
	delete m_native;
}

int Thread::priority() const
{
	int policy = 0;
	sched_param param = {};
	pthread_getschedparam(m_native->thread, &policy, &param);
	return param.sched_priority;
}

void Thread::setPriority(int priority)
{
	int policy = 0;
	sched_param param = {};
	pthread_getschedparam(m_native->thread, &policy, &param);
	param.sched_priority = priority;
	pthread_setschedparam(m_native->thread, policy, &param);
}

void Thread::yield() { sched_yield(); }

void Thread::sleep(unsigned int millis)
{
	// Counted in 64 bits so that long waits do not wrap; each wait is at most one second.
	const uint64_t second = 1000000;
	uint64_t micros = static_cast<uint64_t>(millis) * 1000u;
	if (micros <= second)
	{
		usleep(static_cast<useconds_t>(micros));
		return;
	}
	while (micros > 0)
	{
		uint64_t wait = micros < second ? micros : second;
		usleep(static_cast<useconds_t>(wait));
		micros -= wait;
	}
}

} // lang
