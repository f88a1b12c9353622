#include <lang/Exception.h>
#include <lang/Thread.h>
#include <lang/ThreadInterruptedException.h>
#include <sched.h>
#include <stdint.h>
#include <unistd.h>

namespace lang
{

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

Thread::Thread(const Functor& functor, bool joinOnDestroy)
	: m_functor(new Functor(functor)), m_thread(), m_joinOnDestroy(joinOnDestroy)
{
	startThread();
}

void Thread::startThread()
{
	if (pthread_create(&m_thread, nullptr, threadFunc, m_functor) != 0)
	{
		delete m_functor;
		m_functor = nullptr;
		throwError(Exception(Format("Creating thread failed")));
	}
	// From here the functor belongs to the running thread.
	m_functor = nullptr;
}

Thread::~Thread()
{
	// A thread that nobody joins is detached so that its resources are reclaimed when it ends.
	if (m_joinOnDestroy)
		pthread_join(m_thread, nullptr);
	else
		pthread_detach(m_thread);
}

int Thread::priority() const
{
	int policy = 0;
	sched_param param = {};
	pthread_getschedparam(m_thread, &policy, &param);
	return param.sched_priority;
}

void Thread::setPriority(int priority)
{
	int policy = 0;
	sched_param param = {};
	pthread_getschedparam(m_thread, &policy, &param);
	param.sched_priority = priority;
	pthread_setschedparam(m_thread, policy, &param);
}

void Thread::yield()
{
	sched_yield();
}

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
