#include <framework/linux/LaunchHeap.h>
#include <support/SanitizerAllocator.h>
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using framework::desktop::LaunchHeap;
using framework::desktop::awaitLaunchHeapPages;
using framework::desktop::beginLaunchHeap;
using framework::desktop::endLaunchHeap;


namespace
{

const size_t MB = size_t(1) << 20;

// How a child ends: 0 when all held.
enum Outcome
{
	HELD = 0,
	NO_RANGE,
	OUTSIDE_HEAP,
	NEVER_PRESENT,
	CONTENTS_CHANGED,
	TOP_KEPT,
	BURST_KEPT,
	SECOND_RANGE,
	NO_FORK = 100,
};

// Runs what in a child process of its own (the allocator's settings are the whole process's) and
// returns how it ended.
int inChild(int (*what)())
{
	const pid_t pid = fork();
	if (pid < 0)
		return NO_FORK;
	if (pid == 0)
		_exit(what());
	int status = 0;
	if (waitpid(pid, &status, 0) != pid || !WIFEXITED(status))
		return -1;
	return WEXITSTATUS(status);
}

// Whether every page of the range is in memory (no fault left to take).
bool present(const char* from, const char* end)
{
	const size_t page = size_t(sysconf(_SC_PAGESIZE));
	const char* begin = reinterpret_cast<const char*>(uintptr_t(from) & ~uintptr_t(page - 1));
	std::vector<unsigned char> resident((size_t(end - begin) + page - 1) / page);
	if (mincore(const_cast<char*>(begin), size_t(end - begin), resident.data()) != 0)
		return false;
	for (unsigned char r : resident)
		if ((r & 1) == 0)
			return false;
	return true;
}

// The process's resident memory, in bytes.
size_t resident()
{
	long size = 0, pages = 0;
	std::FILE* statm = std::fopen("/proc/self/statm", "r");
	if (statm == nullptr)
		return 0;
	const bool read = std::fscanf(statm, "%ld %ld", &size, &pages) == 2;
	std::fclose(statm);
	return read ? size_t(pages) * size_t(sysconf(_SC_PAGESIZE)) : 0;
}

// Reserves the heap and fills pictures-sized blocks at once (while the reserve's pages may still
// be being made present): they come from the heap and keep what was written, the whole reserve is
// made present, and at the end what the launch left free goes back to the system.
int reserveUseAndEnd()
{
	const LaunchHeap heap = beginLaunchHeap(16 * MB);
	if (heap.begin == nullptr || heap.end <= heap.begin)
		return NO_RANGE;
	if (beginLaunchHeap(16 * MB).begin != nullptr)
		return SECOND_RANGE;
	std::vector<unsigned char*> blocks;
	const size_t size = MB; // mapped apart by default
	for (int i = 0; i < 4; ++i)
	{
		unsigned char* block = static_cast<unsigned char*>(std::malloc(size));
		// From the heap (the reserve, or what earlier allocations left free there), not mapped apart.
		if (block == nullptr || uintptr_t(block) + size > uintptr_t(sbrk(0)))
			return OUTSIDE_HEAP;
		std::memset(block, 0x5A + i, size);
		blocks.push_back(block);
	}
	awaitLaunchHeapPages();
	if (!present(heap.begin, heap.end))
		return NEVER_PRESENT;
	for (size_t i = 0; i < blocks.size(); ++i)
		for (size_t b = 0; b < size; ++b)
			if (blocks[i][b] != 0x5A + i)
				return CONTENTS_CHANGED;
	const size_t before = resident();
	endLaunchHeap();
	// About 12 MB of the reserve were free: they are given back.
	if (resident() + 8 * MB > before)
		return TOP_KEPT;
	for (unsigned char* block : blocks)
		std::free(block);
	return HELD;
}

// A burst of allocations made, written and freed on the calling thread: count blocks of size.
void burst(size_t count, size_t size)
{
	std::vector<void*> blocks;
	for (size_t i = 0; i < count; ++i)
	{
		blocks.push_back(std::malloc(size));
		if (blocks.back() != nullptr)
			std::memset(blocks.back(), 1, size);
	}
	for (size_t i = blocks.size(); i-- > 0;)
		std::free(blocks[i]);
}

// After the launch heap has ended, bursts of memory freed on the main thread and on a worker
// thread go back to the system as they do under glibc's own settings.
[[maybe_unused]] int burstsAfterTheEnd() // not run under a sanitizer
{
	beginLaunchHeap();
	endLaunchHeap();
	const struct
	{
		bool worker;
		size_t count;
		size_t size;
	} bursts[] = {
		{false, 640, 64 * 1024}, // 40 MB of blocks glibc always carves from the heap
		{false, 40, MB},         // 40 MB of blocks glibc maps apart by default
		{true, 320, 64 * 1024},  // 20 MB in a worker thread's own heap
	};
	for (const auto& b : bursts)
	{
		const size_t before = resident();
		if (b.worker)
			std::thread(&burst, b.count, b.size).join();
		else
			burst(b.count, b.size);
		if (resident() > before + 4 * MB)
			return BURST_KEPT;
	}
	return HELD;
}

// The user's own tuning of the allocator through the environment is left as it is.
int tunedByTheEnvironment()
{
	::setenv("MALLOC_TRIM_THRESHOLD_", "1000000000", 1);
	return beginLaunchHeap().begin == nullptr ? HELD : NO_RANGE;
}

} // namespace

// A sanitizer's allocator has no heap to reserve: it is left as it is, and it keeps freed memory
// for its own checks.
TEST(LaunchHeap, PicturesComeFromTheReserveKeepTheirContentsAndTheRestGoesBackAtTheEnd)
{
#ifdef SANITIZER_ALLOCATOR
	EXPECT_EQ(NO_RANGE, inChild(&reserveUseAndEnd));
#else
	EXPECT_EQ(HELD, inChild(&reserveUseAndEnd));
#endif
}

TEST(LaunchHeap, MemoryFreedAfterTheLaunchGoesBackToTheSystem)
{
#ifdef SANITIZER_ALLOCATOR
	GTEST_SKIP() << "a sanitizer's allocator keeps freed memory for its checks";
#else
	EXPECT_EQ(HELD, inChild(&burstsAfterTheEnd));
#endif
}

TEST(LaunchHeap, RefusesWhatTheHeapCannotHoldAndWhatTheUserTuned)
{
	EXPECT_EQ(HELD, inChild([] {
		const LaunchHeap none = beginLaunchHeap(size_t(1) << 30);
		const LaunchHeap empty = beginLaunchHeap(0);
		endLaunchHeap();
		return none.begin == nullptr && empty.begin == nullptr ? int(HELD) : int(SECOND_RANGE);
	}));
	EXPECT_EQ(HELD, inChild(&tunedByTheEnvironment));
}
