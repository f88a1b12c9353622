/*
 * Collects tasks under a mutex and runs them, in the order posted, on the thread that calls
 * runPending.
 */
#include <framework/MainQueue.h>
#include <mutex>
#include <vector>

namespace framework
{

namespace
{

std::mutex s_mutex;
std::vector<std::function<void()>> s_tasks;

} // namespace

void MainQueue::post(std::function<void()> task)
{
	std::lock_guard<std::mutex> lock(s_mutex);
	s_tasks.push_back(std::move(task));
}

int MainQueue::runPending()
{
	std::vector<std::function<void()>> tasks;
	{
		std::lock_guard<std::mutex> lock(s_mutex);
		// Taken out in one swap so that tasks run without the lock: a task may post another, which
		// waits for the next call.
		tasks.swap(s_tasks);
	}
	for (std::function<void()>& task : tasks)
		task();
	return int(tasks.size());
}

void MainQueue::clear()
{
	std::lock_guard<std::mutex> lock(s_mutex);
	s_tasks.clear();
}

} // framework
