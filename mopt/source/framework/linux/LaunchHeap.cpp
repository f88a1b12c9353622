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
#include <future>
#include <mutex>
#include <system_error>
#include <thread>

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
 * Makes the pages of the block present by writing into each of them, then gives the block to the
 * heap; stops early when asked. The block is the thread's own until it is freed (the launch's
 * allocations are carved from it only after that), and only its own bytes are written, so nothing
 * the program uses is touched. A fault taken this way locks only the range's own mapping, while
 * the GL driver maps its libraries meanwhile (asking the kernel to populate the range holds the
 * address space's lock those mappings wait for). A null block is none.
 */
void makePresentAndFree(std::future<char*> handed, size_t bytes, const std::atomic<bool>& stop)
{
	char* block = handed.get();
	if (block == nullptr)
		return;
	const uintptr_t begin = uintptr_t(block);
	const uintptr_t end = begin + bytes;
	for (uintptr_t page = begin & ~(SMALL_PAGE - 1); page < end && !stop.load(std::memory_order_relaxed);
		 page += SMALL_PAGE)
		*reinterpret_cast<volatile char*>(std::max(page, begin)) = 0;
	std::free(block);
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
		// A fixed threshold also keeps glibc from moving it. The heap is not trimmed before the end.
		if (mallopt(M_MMAP_THRESHOLD, HEAP_ALLOCATION_LIMIT) == 0 || mallopt(M_TRIM_THRESHOLD, INT_MAX) == 0)
		{
			restoreGlibcThresholds();
			return heap;
		}
		m_begun = true;
		// The thread is started before the block is made: what starting it allocates (its state, its
		// thread-local storage) then lies below the block, and the block, once freed, joins the
		// heap's free top unless the launch has allocated above it meanwhile.
		std::promise<char*> hand;
		try
		{
			m_stop.store(false);
			m_populating = std::thread(&makePresentAndFree, hand.get_future(), bytes, std::cref(m_stop));
		}
		catch (const std::system_error&)
		{
			// No thread to spare: the launch's own use makes the pages present.
			return heap;
		}
		// The heap grows by the block. Once its pages are present it is freed, and the launch's
		// allocations are carved from it (with no trimming it stays mapped until the end).
		char* block = static_cast<char*>(std::malloc(bytes));
		const uintptr_t top = uintptr_t(sbrk(0));
		const uintptr_t blockEnd = uintptr_t(block) + bytes;
		if (block == nullptr || uintptr_t(block) >= top || blockEnd > top)
		{
			std::free(block);
			hand.set_value(nullptr);
			return heap;
		}
		heap.begin = reinterpret_cast<const char*>(uintptr_t(block) & ~(SMALL_PAGE - 1));
		heap.end = reinterpret_cast<const char*>((blockEnd + SMALL_PAGE - 1) & ~(SMALL_PAGE - 1));
		// The kernel backs only whole aligned 2 MB extents with 2 MB pages; where it gives none
		// (transparent huge pages off or not built in) the reserve is plain heap.
		const uintptr_t largeBegin = (uintptr_t(block) + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
		const uintptr_t largeEnd = blockEnd & ~(LARGE_PAGE - 1);
		heap.largePages = largeEnd > largeBegin &&
			madvise(reinterpret_cast<void*>(largeBegin), largeEnd - largeBegin, MADV_HUGEPAGE) == 0;
		// The kernel clears each new page, the dear part of a fault: done on the thread while the
		// launch starts the GL driver.
		hand.set_value(block);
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
