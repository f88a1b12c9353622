#include <framework/linux/LaunchHeap.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>

#ifndef MADV_POPULATE_WRITE
#define MADV_POPULATE_WRITE 23
#endif

namespace framework
{
namespace desktop
{

namespace
{
const uintptr_t LARGE_PAGE = uintptr_t(2) << 20;
// The largest threshold glibc takes: allocations below it come from the heap.
const int HEAP_ALLOCATION_LIMIT = 32 << 20;
// glibc's own values of the two thresholds (DEFAULT_MMAP_THRESHOLD_MIN, DEFAULT_TRIM_THRESHOLD).
const int GLIBC_MMAP_THRESHOLD = 128 * 1024;
const int GLIBC_TRIM_THRESHOLD = 128 * 1024;
const uintptr_t SMALL_PAGE = 4096;
// The kernel makes a range present under the address space's lock, which mapping a library (the
// GL driver's start) waits for: small steps keep each wait short.
const uintptr_t POPULATE_STEP = uintptr_t(256) << 10;

/** Whether the environment tunes glibc's allocator: then its settings are the user's to keep. */
bool allocatorTunedByEnvironment()
{
	for (const char* name : {"MALLOC_MMAP_THRESHOLD_", "MALLOC_TRIM_THRESHOLD_", "MALLOC_TOP_PAD_", "MALLOC_MMAP_MAX_"})
		if (std::getenv(name) != nullptr)
			return true;
	const char* tunables = std::getenv("GLIBC_TUNABLES");
	return tunables != nullptr && std::strstr(tunables, "glibc.malloc.") != nullptr;
}

/** Whether malloc carves small blocks from the heap below the program break (glibc's allocator). */
bool mallocUsesTheHeap()
{
	void* probe = std::malloc(64);
	const bool below = probe != nullptr && uintptr_t(probe) < uintptr_t(sbrk(0));
	std::free(probe);
	return below;
}

void restoreGlibcThresholds()
{
	mallopt(M_MMAP_THRESHOLD, GLIBC_MMAP_THRESHOLD);
	mallopt(M_TRIM_THRESHOLD, GLIBC_TRIM_THRESHOLD);
}

/**
 * Asks the kernel to make the pages of [begin, end) present, a step at a time, until done or
 * stopped. The kernel leaves pages already present as they are, so the launch may be using
 * the range. A kernel without MADV_POPULATE_WRITE (before Linux 5.14) refuses the first step: then
 * the launch's own use makes the pages present.
 */
void makePresent(uintptr_t begin, uintptr_t end, const std::atomic<bool>& stop)
{
	for (uintptr_t step = begin; step < end && !stop.load(std::memory_order_relaxed); step += POPULATE_STEP)
		if (madvise(reinterpret_cast<void*>(step), std::min(POPULATE_STEP, end - step), MADV_POPULATE_WRITE) != 0)
			return;
}

/** The launch heap of the process, from beginLaunchHeap to endLaunchHeap. */
class LaunchHeapState
{
public:
	~LaunchHeapState() { stopPopulating(); }

	LaunchHeap begin(size_t bytes)
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		LaunchHeap heap;
		if (m_begun || bytes == 0 || bytes >= size_t(HEAP_ALLOCATION_LIMIT) || allocatorTunedByEnvironment() ||
			!mallocUsesTheHeap())
			return heap;
		// A fixed threshold also keeps glibc from moving it. The heap is not trimmed before the end,
		// so the range stays mapped while its pages are made present.
		if (mallopt(M_MMAP_THRESHOLD, HEAP_ALLOCATION_LIMIT) == 0 || mallopt(M_TRIM_THRESHOLD, INT_MAX) == 0)
		{
			restoreGlibcThresholds();
			return heap;
		}
		m_begun = true;
		// The heap grows by the block; freed, it stays as the heap's free top, where the next
		// allocations are carved from.
		void* block = std::malloc(bytes);
		const uintptr_t top = uintptr_t(sbrk(0));
		const uintptr_t blockEnd = uintptr_t(block) + bytes;
		const uintptr_t first = uintptr_t(block) & ~(SMALL_PAGE - 1);
		const uintptr_t last = top & ~(SMALL_PAGE - 1);
		// The kernel backs only whole aligned 2 MB extents with 2 MB pages.
		const uintptr_t largeBegin = (first + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
		const uintptr_t largeEnd = last & ~(LARGE_PAGE - 1);
		std::free(block);
		if (block == nullptr || uintptr_t(block) >= top || blockEnd > top || last <= first)
			return heap;
		heap.begin = reinterpret_cast<const char*>(first);
		heap.end = reinterpret_cast<const char*>(last);
		// Where the kernel gives no 2 MB pages (transparent huge pages off or not built in) the
		// reserve is plain heap.
		heap.largePages = largeEnd > largeBegin &&
			madvise(reinterpret_cast<void*>(largeBegin), largeEnd - largeBegin, MADV_HUGEPAGE) == 0;
		// The kernel clears each new page, the dear part of a fault: done on a thread of its own
		// while the launch starts the GL driver.
		try
		{
			m_stop.store(false);
			m_populating = std::thread(&makePresent, first, last, std::cref(m_stop));
		}
		catch (const std::system_error&)
		{
			// No thread to spare: the launch's own use makes the pages present.
		}
		return heap;
	}

	void awaitPages()
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (m_populating.joinable())
			m_populating.join();
	}

	void end()
	{
		std::lock_guard<std::mutex> lock(m_mutex);
		if (!m_begun)
			return;
		m_begun = false;
		stopPopulating();
		restoreGlibcThresholds();
		malloc_trim(0);
	}

private:
	std::mutex m_mutex;
	bool m_begun = false;
	std::atomic<bool> m_stop{false};
	std::thread m_populating;

	void stopPopulating()
	{
		m_stop.store(true);
		if (m_populating.joinable())
			m_populating.join();
	}
};

LaunchHeapState s_launchHeap;

} // namespace

LaunchHeap beginLaunchHeap(size_t bytes) { return s_launchHeap.begin(bytes); }

void awaitLaunchHeapPages() { s_launchHeap.awaitPages(); }

void endLaunchHeap() { s_launchHeap.end(); }

} // desktop
} // framework
