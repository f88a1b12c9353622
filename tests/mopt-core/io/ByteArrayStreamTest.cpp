/*
 * Checks the in-memory streams: reading, seeking and resetting over a block of bytes, and writing
 * into an array that grows. It also covers what the stream base class and the filter add, using a
 * small stream that hands out limited pieces to exercise the base skip loop. Positions are mostly
 * observed through available(), which gives the bytes left before the end.
 */
#include "IoTestSupport.h"
#include <io/ByteArrayInputStream.h>
#include <io/ByteArrayOutputStream.h>
#include <io/FilterInputStream.h>
#include <io/IOException.h>
#include <cstring>
#include <vector>

using io::ByteArrayInputStream;
using io::ByteArrayOutputStream;
using io::InputStream;

TEST(ByteArrayInputStreamTest, DefaultStreamIsEmpty)
{
	ByteArrayInputStream in;
	char buf[4];
	EXPECT_EQ(in.available(), 0);
	EXPECT_EQ(in.read(buf, 4), 0);
	EXPECT_EQ(in.data(), nullptr);
	EXPECT_EQ(iotest::str(in.toString()), "ByteArrayInputStream");
}

TEST(ByteArrayInputStreamTest, NullSourceGivesZerosToFillThroughData)
{
	// With no source the stream still allocates a zeroed block of the given size, which the caller
	// fills through data(). Filling it does not move the read position.
	ByteArrayInputStream in(nullptr, 100);
	ASSERT_NE(in.data(), nullptr);
	EXPECT_EQ(in.available(), 100);
	for (int i = 0; i < 100; ++i)
		ASSERT_EQ(in.data()[i], 0);
	memcpy(in.data(), "hello", 5);
	char buf[5];
	EXPECT_EQ(in.read(buf, 5), 5);
	EXPECT_EQ(std::string(buf, 5), "hello");
}

TEST(ByteArrayInputStreamTest, ReadsAndSkipsStopAtTheEnd)
{
	ByteArrayInputStream in("0123456789", 10);
	char buf[16];
	EXPECT_EQ(in.skip(6), 6);
	// Six of the ten bytes are skipped, so a request for 10 gets the 4 that are left, and later
	// reads and skips answer 0.
	EXPECT_EQ(in.read(buf, 10), 4);
	EXPECT_EQ(std::string(buf, 4), "6789");
	EXPECT_EQ(in.read(buf, 10), 0);
	EXPECT_EQ(in.skip(5), 0);
	EXPECT_EQ(in.available(), 0);
}

TEST(ByteArrayInputStreamTest, SeekStaysWithinTheBlock)
{
	ByteArrayInputStream in("0123456789", 10);
	// The position is now 9. From there the refused offset of 3 would reach 12, past the size of
	// 10, while the size itself is a valid target.
	EXPECT_TRUE(in.seek(-1, InputStream::SEEKMODE_END));
	EXPECT_EQ(in.available(), 1);

	// Targets outside [0, size] answer false and leave the position alone.
	const struct
	{
		int offset;
		InputStream::SeekMode mode;
	} refused[] = {
		{3, InputStream::SEEKMODE_CURRENT},
		{-1, InputStream::SEEKMODE_BEGIN},
		{11, InputStream::SEEKMODE_BEGIN},
		{1, InputStream::SEEKMODE_END},
		{-11, InputStream::SEEKMODE_END},
	};
	for (const auto& c : refused)
	{
		EXPECT_FALSE(in.seek(c.offset, c.mode)) << c.offset << " mode " << c.mode;
		EXPECT_EQ(in.available(), 1);
	}

	EXPECT_TRUE(in.seek(10, InputStream::SEEKMODE_BEGIN));
	EXPECT_EQ(in.available(), 0);
	EXPECT_TRUE(in.seek(-10, InputStream::SEEKMODE_CURRENT));
	EXPECT_EQ(in.available(), 10);
	// An unknown mode answers true here but moves nothing, unlike the file stream, which answers
	// false.
	EXPECT_TRUE(in.seek(3, (InputStream::SeekMode)7));
	EXPECT_EQ(in.available(), 10);
}

TEST(ByteArrayInputStreamTest, NegativeCountsAreRefused)
{
	ByteArrayInputStream in("abc", 3);
	char buf[4];
	// A negative count is treated as nothing to do: no exception, and the position stays.
	EXPECT_EQ(in.read(buf, -1), 0);
	EXPECT_EQ(in.skip(-2), 0);
	EXPECT_EQ(in.available(), 3);
}

TEST(ByteArrayInputStreamTest, ResetKeepsTheBlockAndReadsOnlyTheNewBytes)
{
	std::vector<char> big(100, 'x');
	ByteArrayInputStream in(big.data(), 100);
	char* block = in.data();
	// The new bytes fit in the 100-byte block, so it is reused and the data pointer stays valid.
	// The readable size drops to 5, which keeps the old bytes behind them out of reach.
	in.reset("abcde", 5);
	EXPECT_EQ(in.data(), block);
	char buf[10];
	EXPECT_EQ(in.read(buf, 10), 5);
	EXPECT_EQ(std::string(buf, 5), "abcde");
	EXPECT_EQ(in.read(buf, 10), 0);
}

TEST(ByteArrayOutputStreamTest, GrowsByTheArrayRule)
{
	ByteArrayOutputStream out(0);
	EXPECT_EQ(out.array().size(), 0);
	EXPECT_EQ(out.array().capacity(), 0);
	out.write("a", 1);
	EXPECT_EQ(out.array().size(), 1);
	// The first write takes the capacity from 0 to 32. The 41 bytes reached below no longer fit in
	// 32, so it grows to 64.
	EXPECT_EQ(out.array().capacity(), 32);
	const std::string twenty(20, 'b');
	out.write(twenty.data(), 20);
	out.write(twenty.data(), 20);
	out.write(nullptr, 0);
	EXPECT_EQ(out.array().size(), 41);
	EXPECT_EQ(out.array().capacity(), 64);
	EXPECT_EQ(std::string(&out.array()[0], 41), "a" + twenty + twenty);
	EXPECT_EQ(iotest::str(out.toString()), "ByteArrayOutputStream");
}

TEST(ByteArrayOutputStreamTest, InitialCapacityAndNegativeWrite)
{
	ByteArrayOutputStream small(5);
	// A small request is raised to 32, while 100 is taken as it is.
	EXPECT_EQ(small.array().capacity(), 32);
	EXPECT_EQ(small.array().size(), 0);
	ByteArrayOutputStream large(100);
	EXPECT_EQ(large.array().capacity(), 100);

	// The refused write leaves the array unchanged, so its size is still 0 below.
	EXPECT_EQ(iotest::messageOf<io::IOException>([&] { small.write("x", -1); }),
		"Failed to write -1 bytes to ByteArrayOutputStream");
	EXPECT_EQ(small.array().size(), 0);
}

namespace
{

/** Hands out at most chunk bytes per read, counting the calls. */
class ChunkedStream : public InputStream
{
public:
	ChunkedStream(int size, int chunk) : m_left(size), m_chunk(chunk) {}
	// The buffer is never filled, as the tests look at counts alone. The call that answers 0 at
	// the end is counted too.
	int read(void*, int size) override
	{
		++reads;
		int n = size < m_chunk ? size : m_chunk;
		if (n > m_left)
			n = m_left;
		m_left -= n;
		return n;
	}
	bool seek(int, SeekMode) override { return false; }
	int available() const override { return m_left; }
	lang::String toString() const override { return "chunked"; }
	int reads = 0;

private:
	int m_left;
	int m_chunk;
};

} // namespace

TEST(InputStreamTest, BaseSkipReadsInPiecesUntilTheEnd)
{
	ChunkedStream in(300, 1000);
	EXPECT_EQ(in.skip(1000), 300);
	EXPECT_EQ(in.reads, 3); // 256, 44, then 0

	ChunkedStream shortReads(1000, 10);
	// The pieces are 10, 10 and 5: the last request is cut to what is still wanted, so the skip
	// does not run past 25.
	EXPECT_EQ(shortReads.skip(25), 25); // short reads do not stop the loop
	EXPECT_EQ(shortReads.skip(0), 0);
	EXPECT_EQ(shortReads.skip(-5), 0);
}

TEST(FilterInputStreamTest, PassesEverythingThrough)
{
	ByteArrayInputStream inner("abcdef", 6);
	io::FilterInputStream filter(&inner);
	char buf[2];
	EXPECT_EQ(filter.read(buf, 2), 2);
	EXPECT_EQ(filter.skip(1), 1);
	EXPECT_EQ(filter.available(), 3);
	EXPECT_FALSE(filter.seek(9, InputStream::SEEKMODE_BEGIN));
	EXPECT_TRUE(filter.seek(0, InputStream::SEEKMODE_BEGIN));
	// The filter has no position of its own: its seek has rewound the inner stream, so all 6 bytes
	// are available again.
	EXPECT_EQ(inner.available(), 6);
	EXPECT_EQ(iotest::str(filter.toString()), "ByteArrayInputStream");
}
