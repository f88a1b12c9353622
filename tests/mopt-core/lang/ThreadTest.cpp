#include <lang/Exception.h>
#include <lang/Func1.h>
#include <lang/Func2.h>
#include <lang/Functor.h>
#include <lang/Mutex.h>
#include <lang/Ptr.h>
#include <lang/String.h>
#include <lang/Thread.h>
#include <gtest/gtest.h>
#include <atomic>
#include <chrono>
#include <vector>

using lang::Func1;
using lang::Func2;
using lang::Functor;
using lang::Ptr;
using lang::String;
using lang::Thread;

namespace
{
struct Worker
{
	std::atomic<int> calls{0};
	std::vector<String> seen;

	void run() { ++calls; }
	void fail()
	{
		++calls;
		throw lang::Exception(lang::Format("worker failed"));
	}
	void take(String s)
	{
		seen.push_back(s);
		s.append("-changed");
	}
};

typedef Func1<void, void (Worker::*)(), Worker*> WorkerCall;
typedef Func2<void, void (Worker::*)(String), Worker*, String> WorkerTake;

// A callable that reports its own destruction and can be held back until released.
struct Probe : lang::FuncBase
{
	std::atomic<int>* destroyed;
	std::atomic<bool>* release;
	bool throwIt;

	Probe(std::atomic<int>* d, std::atomic<bool>* r, bool t) : destroyed(d), release(r), throwIt(t) {}
	~Probe() override { ++*destroyed; }
	void operator()() override
	{
		while (release && !*release)
			Thread::yield();
		if (throwIt)
			throw 42;
	}
	FuncBase* clone() const override { return new Probe(destroyed, release, throwIt); }
};

void waitFor(const std::atomic<int>& value, int expected)
{
	while (value.load() != expected)
		Thread::sleep(1);
}
} // namespace

TEST(ThreadTest, BoundCallsAndClones)
{
	Worker w;
	Functor f(new WorkerCall(&Worker::run, &w));
	f();
	Functor copy(f);
	copy();
	EXPECT_EQ(2, w.calls.load());

	// Each call passes a fresh copy: the member's change never reaches the stored argument.
	Functor take(new WorkerTake(&Worker::take, &w, String("http://host/version")));
	take();
	Functor takeCopy(take);
	take();
	takeCopy();
	ASSERT_EQ(3u, w.seen.size());
	for (const String& s : w.seen)
		EXPECT_EQ(String("http://host/version"), s);
}

TEST(ThreadTest, JoiningThreadRunsItsOwnCopy)
{
	Worker w;
	{
		Functor* f = new Functor(new WorkerCall(&Worker::run, &w));
		Ptr<Thread> t = new Thread(*f, true);
		delete f; // the thread runs its own clone
	}
	EXPECT_EQ(1, w.calls.load());
}

TEST(ThreadTest, ThrowingCallableEndsQuietly)
{
	std::atomic<int> destroyed{0};
	{
		Functor f(new Probe(&destroyed, nullptr, true));
		Ptr<Thread> t = new Thread(f, true);
	}
	// The joining destructor returned; the thread's clone is gone, the local one too.
	EXPECT_EQ(2, destroyed.load());

	Worker w;
	{
		Ptr<Thread> t = new Thread(Functor(new WorkerCall(&Worker::fail, &w)), true);
	}
	EXPECT_EQ(1, w.calls.load());
}

TEST(ThreadTest, DetachedThreadOutlivesItsObject)
{
	std::atomic<int> destroyed{0};
	std::atomic<bool> release{false};
	{
		Ptr<Thread> t = new Thread(Functor(new Probe(&destroyed, &release, false)), false);
		// Only the temporary functor's callable is gone; the thread still waits.
	}
	EXPECT_EQ(1, destroyed.load());
	release = true;
	waitFor(destroyed, 2); // the thread finishes and deletes its own callable
}

TEST(ThreadTest, FailedStartThrowsAndDeletesTheCopy)
{
	// A default stack far beyond the address space makes pthread_create fail.
	pthread_attr_t saved;
	ASSERT_EQ(0, pthread_getattr_default_np(&saved));
	pthread_attr_t huge;
	pthread_attr_init(&huge);
	ASSERT_EQ(0, pthread_attr_setstacksize(&huge, static_cast<size_t>(1) << 46));
	ASSERT_EQ(0, pthread_setattr_default_np(&huge));

	std::atomic<int> destroyed{0};
	bool threw = false;
	try
	{
		Functor f(new Probe(&destroyed, nullptr, false));
		Thread t(f, true);
	}
	catch (lang::Exception& e)
	{
		threw = true;
		EXPECT_EQ(String("Creating thread failed"), e.getMessage().format());
	}
	pthread_setattr_default_np(&saved);
	pthread_attr_destroy(&huge);
	pthread_attr_destroy(&saved);
	EXPECT_TRUE(threw);
	EXPECT_EQ(2, destroyed.load()); // the thread's copy and the local callable
}

TEST(ThreadTest, PriorityReadsAndRefusedValuesAreIgnored)
{
	std::atomic<int> destroyed{0};
	std::atomic<bool> release{false};
	Ptr<Thread> t = new Thread(Functor(new Probe(&destroyed, &release, false)), true);
	int before = t->priority();
	t->setPriority(before + 1000); // out of range for any policy
	EXPECT_EQ(before, t->priority());
	release = true;
}

TEST(ThreadTest, SleepWaitsAtLeastTheTimeGiven)
{
	auto start = std::chrono::steady_clock::now();
	Thread::sleep(0);
	Thread::sleep(1005); // more than one second: two waits
	auto elapsed = std::chrono::steady_clock::now() - start;
	EXPECT_GE(std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count(), 1005);
}

TEST(MutexTest, RecursiveAndExclusive)
{
	lang::Mutex m;
	m.lock();
	EXPECT_TRUE(m.tryLock()); // the holder may take it again
	lang::Mutex shared(m); // copies share the one mutex

	std::atomic<int> otherGot{-1};
	struct Other
	{
		lang::Mutex* m;
		std::atomic<int>* got;
		void run()
		{
			bool ok = m->tryLock();
			if (ok)
				m->unlock();
			*got = ok ? 1 : 0;
		}
	} other{&shared, &otherGot};
	typedef Func1<void, void (Other::*)(), Other*> OtherCall;
	{
		Ptr<Thread> t = new Thread(Functor(new OtherCall(&Other::run, &other)), true);
	}
	EXPECT_EQ(0, otherGot.load());

	m.unlock();
	m.unlock();
	{
		Ptr<Thread> t = new Thread(Functor(new OtherCall(&Other::run, &other)), true);
	}
	EXPECT_EQ(1, otherGot.load());
}
