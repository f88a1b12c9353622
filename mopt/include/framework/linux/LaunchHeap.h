#ifndef FRAMEWORK_LINUX_LAUNCHHEAP_H
#define FRAMEWORK_LINUX_LAUNCHHEAP_H

#include <cstddef>

namespace framework
{
namespace desktop
{

/** What reserveLaunchHeap did. */
struct LaunchHeap
{
	/** The reserved range: allocations of the launch are made here. Both null when none was. */
	const char* begin = nullptr;
	const char* end = nullptr;
	/** Whether the kernel took the advice to back the range (its whole 2 MB extents) with 2 MB pages. */
	bool largePages = false;
};

/** The heap the program's launch works in (pictures, textures, the driver's buffers): 24 MB. */
constexpr size_t LAUNCH_HEAP_BYTES = size_t(24) << 20;

/**
 * Prepares the process's heap for the launch, before anything large is allocated: allocations
 * below 32 MB come from the heap (freed ones are reused there instead of being unmapped and
 * mapped again), the heap is grown by bytes at once, that range is advised to be backed by 2 MB
 * pages, and its pages are made present by a thread of its own. Every page of memory new to a
 * process costs a fault when first touched, and in a virtual machine such a fault costs tens of
 * microseconds; the launch's pictures, textures, framebuffers and the GL driver's buffers touch
 * some 15 MB of new memory (about 3600 faults on the launch's thread, a few hundred with the
 * reserve). The contents of memory and what the program does are unchanged; the process keeps
 * up to twice bytes of free heap (where the kernel gives 2 MB pages, what was touched counts in
 * whole 2 MB pages). Call it once, before the launch: it changes how the whole process allocates.
 * Under an allocator other than the C library's (a sanitizer's) it leaves the heap as it is.
 */
LaunchHeap reserveLaunchHeap(size_t bytes = LAUNCH_HEAP_BYTES);

} // desktop
} // framework

#endif
