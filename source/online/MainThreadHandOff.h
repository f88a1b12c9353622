#ifndef MAINTHREADHANDOFF_H
#define MAINTHREADHANDOFF_H

#include <framework/MainQueue.h>
#include <functional>
#include <memory>

/**
 * Brings the answers of outside services to the main thread between frames: a function made by
 * deliver may be called from any thread at any time; it queues the call on framework::MainQueue,
 * which the shell runs between frames. Once the hand-off is closed (its owner is going away),
 * queued and later calls are dropped.
 *
 * A script error raised by a delivered call is reported like a failed script load and goes no
 * further: no frame or native caller is waiting for it.
 */
class MainThreadHandOff
{
public:
	MainThreadHandOff() : m_open(std::make_shared<char>(0)) {}
	~MainThreadHandOff() { close(); }

	/** Drops every call not yet run. On the main thread only. */
	void close() { m_open.reset(); }

	/** A function that runs f(args...) on the main thread between frames while this hand-off is open. */
	template <class... Args, class F>
	std::function<void(Args...)> deliver(F f) const
	{
		std::weak_ptr<char> open = m_open;
		return [open, f](Args... args) {
			framework::MainQueue::post([open, f, args...]() {
				if (!open.expired())
					runReported([&]() { f(args...); });
			});
		};
	}

private:
	std::shared_ptr<char> m_open;

	/** Runs the call; a lang::Exception is reported on standard output and stops there. */
	static void runReported(const std::function<void()>& call);

	MainThreadHandOff(const MainThreadHandOff&) = delete;
	MainThreadHandOff& operator=(const MainThreadHandOff&) = delete;
};

#endif
