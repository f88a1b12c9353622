/*
 * Checks the stack-like pool from which ByteTempBuffer takes short-lived memory. A buffer's
 * constructor carves bytes and a record off the top of a shared pool, and its destructor gives
 * them back once nothing above is still held. The tests read the pool's m_used and m_count after
 * each step. Since the pool is global, a buffer left over from one test would upset the next.
 */
#include <lang/ByteTempBuffer.h>
#include <lang/GlobalStorage.h>
#include <lang/lang_Globals.h>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

using lang::ByteTempBuffer;
using lang::lang_Globals;

namespace
{

lang_Globals* pool() { return static_cast<lang_Globals*>(lang::GlobalStorage::sm_instance[1]); }

// Every test starts with an empty pool.
class ByteTempBufferTest : public ::testing::Test
{
protected:
	void SetUp() override
	{
		// Makes sure that the pool exists, as pool() returns whatever slot 1 holds and is
		// dereferenced right after.
		lang_Globals::get();
		ASSERT_EQ(0, pool()->m_count);
		ASSERT_EQ(0, pool()->m_used);
	}
};

} // namespace

TEST_F(ByteTempBufferTest, FirstUseCreatesPoolInSlotOne)
{
	delete pool();
	// Without this the slot would keep pointing at the deleted pool, and the next buffer would not
	// create a new one.
	lang::GlobalStorage::sm_instance[1] = nullptr;
	{
		ByteTempBuffer b(10);
		ASSERT_NE(nullptr, pool());
		EXPECT_EQ(65536, pool()->m_poolSize);
		EXPECT_EQ(pool()->m_pool, b.data());
	}
	EXPECT_NE(nullptr, pool()); // never freed
}

TEST_F(ByteTempBufferTest, SizesRoundUpToSixteen)
{
	const struct
	{
		int request, taken;
	} cases[] = {{0, 0}, {1, 16}, {16, 16}, {17, 32}, {100, 112}, {-5, 0}};
	// 100 becomes 7 * 16 = 112, and a negative request counts as 0. Even a buffer of 0 bytes has a
	// data pointer and occupies a record.
	for (const auto& c : cases)
	{
		ByteTempBuffer b(c.request);
		EXPECT_EQ(c.taken, b.size()) << c.request;
		EXPECT_EQ(c.taken, pool()->m_used) << c.request;
		EXPECT_NE(nullptr, b.data()) << c.request;
		EXPECT_EQ(1, pool()->m_count);
	}
	EXPECT_EQ(0, pool()->m_count);
}

TEST_F(ByteTempBufferTest, BuffersAreCarvedUpwardAtSixteenByteSteps)
{
	ByteTempBuffer a(1);
	ByteTempBuffer b(20);
	ByteTempBuffer c(3);
	// The sizes round to 16, 32 and 16, which puts the buffers at offsets 0, 16 and 48.
	EXPECT_EQ(pool()->m_pool, a.data());
	EXPECT_EQ(pool()->m_pool + 16, b.data());
	EXPECT_EQ(pool()->m_pool + 48, c.data());
	EXPECT_EQ(64, pool()->m_used);
}

TEST_F(ByteTempBufferTest, ReleaseOutOfOrderWaitsForTheBufferAbove)
{
	// Held by pointer so that the lower buffer can be released first; plain locals would always go
	// in reverse order.
	auto a = std::make_unique<ByteTempBuffer>(16);
	auto b = std::make_unique<ByteTempBuffer>(32);
	a.reset();
	EXPECT_EQ(48, pool()->m_used);
	EXPECT_EQ(2, pool()->m_count);
	b.reset();
	EXPECT_EQ(0, pool()->m_used);
	EXPECT_EQ(0, pool()->m_count);
}

TEST_F(ByteTempBufferTest, ReleasingTopReclaimsReleasedBuffersBelow)
{
	auto a = std::make_unique<ByteTempBuffer>(16);
	auto b = std::make_unique<ByteTempBuffer>(16);
	auto c = std::make_unique<ByteTempBuffer>(16);
	b.reset();
	EXPECT_EQ(48, pool()->m_used);
	// Releasing the top also takes back b, which was released earlier but stuck beneath it: 48
	// drops to 16, leaving a.
	c.reset();
	EXPECT_EQ(16, pool()->m_used);
	EXPECT_EQ(1, pool()->m_count);
	a.reset();
	EXPECT_EQ(0, pool()->m_used);
	EXPECT_EQ(0, pool()->m_count);
}

TEST_F(ByteTempBufferTest, ZeroByteBufferTakesARecord)
{
	ByteTempBuffer a(16);
	{
		ByteTempBuffer z(0);
		EXPECT_EQ(a.data() + 16, z.data());
		EXPECT_EQ(2, pool()->m_count);
	}
	EXPECT_EQ(1, pool()->m_count);
}

TEST_F(ByteTempBufferTest, EmptyBufferNeverTouchesThePool)
{
	ByteTempBuffer held(16);
	{
		ByteTempBuffer empty;
		EXPECT_EQ(nullptr, empty.data());
		EXPECT_EQ(0, empty.size());
	}
	EXPECT_EQ(1, pool()->m_count);
	EXPECT_EQ(16, pool()->m_used);
}

// Requests beyond the pool's bytes or its 32 records come from the heap; the pool's
// last-in first-out order is not disturbed.
TEST_F(ByteTempBufferTest, OverflowFallsBackToTheHeap)
{
	{
		// 60000 is a multiple of 16 and leaves 5536 of the 65536 bytes, too few for the next
		// request.
		ByteTempBuffer a(60000);
		ByteTempBuffer big(10000);
		EXPECT_EQ(ByteTempBuffer::HEAP_INDEX, big.m_index);
		EXPECT_EQ(10000, big.size());
		big.data()[9999] = 1;
		EXPECT_EQ(60000, pool()->m_used);
		EXPECT_EQ(1, pool()->m_count);

		ByteTempBuffer huge(200000);
		EXPECT_EQ(ByteTempBuffer::HEAP_INDEX, huge.m_index);
		huge.data()[199999] = 1;
	}
	EXPECT_EQ(0, pool()->m_used);

	{
		std::vector<std::unique_ptr<ByteTempBuffer>> held;
		for (int i = 0; i < 40; ++i)
			held.push_back(std::make_unique<ByteTempBuffer>(8));
		// Only 512 bytes are in use, so it is the records that ran out; buffers 32 to 39 are on
		// the heap.
		EXPECT_EQ(32, pool()->m_count);
		EXPECT_EQ(32 * 16, pool()->m_used);
		EXPECT_EQ(ByteTempBuffer::HEAP_INDEX, held[35]->m_index);
		// Heap buffers are rounded up too: 8 requested bytes give 16 usable ones.
		held[39]->data()[15] = 1;
		// Popping from the back fixes the release order as last in, first out.
		while (!held.empty())
			held.pop_back();
	}
	EXPECT_EQ(0, pool()->m_count);
	EXPECT_EQ(0, pool()->m_used);
}
