#ifndef FRAMEWORK_LINUX_LAUNCHHEAP_H
#define FRAMEWORK_LINUX_LAUNCHHEAP_H

#include <cstddef>

namespace framework
{
namespace desktop
{

/** What beginLaunchHeap did. */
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
 * Prepares the process's heap for the launch, before anything large is allocated: until
 * endLaunchHeap, allocations below 32 MB come from the heap (freed ones are reused there instead of
 * being unmapped and mapped again) and the heap is not trimmed; the heap is grown by a block of
 * bytes at once, that range is advised to be backed by 2 MB pages, and a thread of its own makes
 * the block's pages present and then frees it, so that the launch's allocations are carved from
 * it (the block is the thread's alone until then: nothing the launch uses is written). Every page of memory new to a process costs a fault when
 * first touched, and in a virtual machine such a fault costs tens of microseconds; the launch's
 * pictures, textures, framebuffers and the GL driver's buffers touch some 15 MB of new memory.
 * The contents of memory and what the program does are unchanged.
 *
 * The allocator is the whole process's: the engine never calls this itself, the program's own
 * main does, so a program that embeds the engine keeps its allocator as it set it. Nothing is
 * changed when the environment tunes glibc's allocator (MALLOC_*_ variables, GLIBC_TUNABLES) or
 * under an allocator other than glibc's (a sanitizer's), nor by a second call before the end.
 */
LaunchHeap beginLaunchHeap(size_t bytes = LAUNCH_HEAP_BYTES);

/**
 * Waits until the thread that makes the reserve's pages present has finished and freed it (at once
 * when none runs). For measurements and tests: the program itself never waits for it.
 */
void awaitLaunchHeapPages();

/**
 * Ends the launch heap once the launch is over (the desktop calls it when its first frame has been
 * presented): the thread making pages present stops, the allocator's thresholds go back to glibc's
 * defaults (128 KB for mapping a block apart and for trimming the heap's free top; glibc keeps
 * them fixed from then on, as after any mallopt) and the free top of every heap is given back to
 * the system (malloc_trim). Does nothing when no launch heap was begun, or when it has ended.
 */
void endLaunchHeap();

} // desktop
} // framework

#endif
