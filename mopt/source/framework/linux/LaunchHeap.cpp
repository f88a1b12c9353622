#include <framework/linux/LaunchHeap.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>
#include <climits>
#include <cstdint>
#include <cstdlib>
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
// The page the range is touched by (every one of them where the kernel gives no 2 MB pages).
const uintptr_t SMALL_PAGE = 4096;
} // namespace

LaunchHeap reserveLaunchHeap(size_t bytes)
{
	LaunchHeap heap;
	if (bytes == 0 || bytes >= size_t(HEAP_ALLOCATION_LIMIT))
		return heap;
	// A fixed threshold also keeps glibc from moving it. Until the reserve's pages are present the
	// heap is not trimmed at all, so the range stays mapped for the thread that touches it.
	if (mallopt(M_MMAP_THRESHOLD, HEAP_ALLOCATION_LIMIT) == 0 || mallopt(M_TRIM_THRESHOLD, INT_MAX) == 0)
		return heap;
	const int trimThreshold = int(bytes) * 2;
	// The heap grows by the block; freed, it stays as the heap's free top, where the next
	// allocations are carved from.
	void* block = std::malloc(bytes);
	const uintptr_t top = uintptr_t(sbrk(0));
	const uintptr_t blockEnd = uintptr_t(block) + bytes;
	const uintptr_t begin = uintptr_t(block) & ~(SMALL_PAGE - 1);
	const uintptr_t end = top & ~(SMALL_PAGE - 1);
	// The kernel backs only whole aligned 2 MB extents with 2 MB pages.
	const uintptr_t largeBegin = (begin + LARGE_PAGE - 1) & ~(LARGE_PAGE - 1);
	const uintptr_t largeEnd = end & ~(LARGE_PAGE - 1);
	std::free(block);
	// Only a block carved from below the heap's break is advised: one that is not (another
	// allocator's, as under a sanitizer, or a mapping of its own) leaves the heap as it is.
	if (block == nullptr || uintptr_t(block) >= top || blockEnd > top || end <= begin)
	{
		mallopt(M_TRIM_THRESHOLD, trimThreshold);
		return heap;
	}
	heap.begin = reinterpret_cast<const char*>(begin);
	heap.end = reinterpret_cast<const char*>(end);
	// Where the kernel gives no 2 MB pages (transparent huge pages off or not built in) the reserve
	// is plain heap: its pages are still made present off the launch's thread.
	heap.largePages = largeEnd > largeBegin &&
		madvise(reinterpret_cast<void*>(largeBegin), largeEnd - largeBegin, MADV_HUGEPAGE) == 0;
	// The pages are made present on a thread of its own while the launch starts the GL driver:
	// the kernel clears each new page, the dear part of a fault. Each page is written by an atomic
	// "or 0", which leaves its contents as they are (the launch may already be using the range).
	// A fault taken this way locks only the range's own mapping; asking the kernel to populate
	// the range would hold the address space's lock that the driver's loading needs meanwhile.
	try
	{
		std::thread([begin, end, trimThreshold] {
			for (uintptr_t page = begin; page < end; page += SMALL_PAGE)
				__atomic_fetch_or(reinterpret_cast<unsigned char*>(page), 0, __ATOMIC_RELAXED);
			mallopt(M_TRIM_THRESHOLD, trimThreshold);
		}).detach();
	}
	catch (const std::system_error&)
	{
		// No thread to spare: the launch's own use makes the pages present.
		mallopt(M_TRIM_THRESHOLD, trimThreshold);
	}
	return heap;
}

} // desktop
} // framework
