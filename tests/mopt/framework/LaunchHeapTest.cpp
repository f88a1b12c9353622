#include <framework/linux/LaunchHeap.h>
#include <gtest/gtest.h>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sys/mman.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

using framework::desktop::LaunchHeap;
using framework::desktop::reserveLaunchHeap;

namespace
{

// How the child that reserves the heap ends: 0 when all held.
enum Outcome
{
	HELD = 0,
	NO_RANGE,
	OUTSIDE_HEAP,
	NEVER_PRESENT,
	CONTENTS_CHANGED,
};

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

// Reserves the heap, fills pictures-sized blocks at once (while the reserve's pages are still
// being made present) and checks they come from the heap, are present and keep what was written.
int reserveAndUse()
{
	const LaunchHeap heap = reserveLaunchHeap(size_t(8) << 20);
	if (heap.begin == nullptr || heap.end <= heap.begin)
		return NO_RANGE;
	std::vector<unsigned char*> blocks;
	const size_t size = size_t(1) << 20; // mapped apart by default
	for (int i = 0; i < 4; ++i)
	{
		unsigned char* block = static_cast<unsigned char*>(std::malloc(size));
		// From the heap (the reserve, or what earlier allocations left free there), not mapped apart.
		if (block == nullptr || uintptr_t(block) + size > uintptr_t(sbrk(0)))
			return OUTSIDE_HEAP;
		std::memset(block, 0x5A + i, size);
		blocks.push_back(block);
	}
	const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
	while (!present(heap.begin, heap.end))
	{
		if (std::chrono::steady_clock::now() > deadline)
			return NEVER_PRESENT;
		std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	for (size_t i = 0; i < blocks.size(); ++i)
	{
		if (!present(reinterpret_cast<const char*>(blocks[i]), reinterpret_cast<const char*>(blocks[i]) + size))
			return NEVER_PRESENT;
		for (size_t b = 0; b < size; ++b)
			if (blocks[i][b] != 0x5A + i)
				return CONTENTS_CHANGED;
	}
	return HELD;
}

} // namespace

// The heap settings are the whole process's: the reserve is made in a child of its own. A
// sanitizer's allocator has no heap to reserve: it is left as it is.
TEST(LaunchHeap, PicturesComeFromTheReserveAndKeepTheirContents)
{
#if defined(__SANITIZE_ADDRESS__)
	const int expected = NO_RANGE;
#else
	const int expected = HELD;
#endif
	const pid_t pid = fork();
	ASSERT_GE(pid, 0);
	if (pid == 0)
		_exit(reserveAndUse());
	int status = 0;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), expected);
}

TEST(LaunchHeap, RefusesWhatTheHeapCannotHold)
{
	const pid_t pid = fork();
	ASSERT_GE(pid, 0);
	if (pid == 0)
	{
		const LaunchHeap none = reserveLaunchHeap(size_t(1) << 30);
		const LaunchHeap empty = reserveLaunchHeap(0);
		_exit(none.begin == nullptr && empty.begin == nullptr ? 0 : 1);
	}
	int status = 0;
	ASSERT_EQ(waitpid(pid, &status, 0), pid);
	ASSERT_TRUE(WIFEXITED(status));
	EXPECT_EQ(WEXITSTATUS(status), 0);
}
