/*
 * Checks small runtime helpers: character classes, integer parsing, the wall clock, the silent
 * debug output and the global slots. The tests are independent of each other.
 */
#include <lang/Character.h>
#include <lang/Debug.h>
#include <lang/GlobalStorage.h>
#include <lang/Integer.h>
#include <lang/System.h>
#include <gtest/gtest.h>
#include <climits>
#include <sys/time.h>

using lang::Character;
using lang::Integer;

TEST(CharacterTest, IsDigitOnlyForAsciiDigits)
{
	// The range goes below 0 and above 255 on purpose: the C library's isdigit is undefined for
	// most of those values, while this function must answer false.
	for (int c = -300; c < 300; ++c)
		EXPECT_EQ(c >= '0' && c <= '9', Character::isDigit(c)) << c;
	EXPECT_FALSE(Character::isDigit(static_cast<char>(0xB2))); // a negative char
}

TEST(CharacterTest, IsSpaceIsTheCLocaleClass)
{
	for (int c = -300; c < 300; ++c)
	{
		const bool space = c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
		EXPECT_EQ(space, Character::isSpace(c)) << c;
	}
}

TEST(IntegerTest, Parse)
{
	const struct
	{
		const char* text;
		int value;
		// Offset in text where parsing ends, leading white space included: 4 for " -42x" is the x.
		// With no digits it stays 0, and clamped numbers are still consumed to their last digit.
		int stop;
	} cases[] = {
		{" -42x", -42, 4},
		{"+7", 7, 2},
		{"abc", 0, 0},
		{"", 0, 0},
		{"2147483647", INT_MAX, 10},
		{"2147483648", INT_MAX, 10}, // clamped to int even though long is wider
		{"-2147483649", INT_MIN, 11},
		{"99999999999999999999999", INT_MAX, 23},
	};
	for (const auto& c : cases)
	{
		const char* end = nullptr;
		// An arbitrary start value that shows whether parse writes to the parameter.
		int error = 12345;
		EXPECT_EQ(c.value, Integer::parse(c.text, &end, &error)) << c.text;
		EXPECT_EQ(c.text + c.stop, end) << c.text;
		EXPECT_EQ(12345, error) << c.text; // the error parameter is left alone
	}
	EXPECT_EQ(15, Integer::parse("15"));
	EXPECT_EQ(0, Integer::parse(nullptr));
}

TEST(SystemTest, CurrentTimeMicrosIsWallClock)
{
	timeval before;
	gettimeofday(&before, nullptr);
	const int64_t now = lang::System::currentTimeMicros();
	timeval after;
	gettimeofday(&after, nullptr);
	// The two gettimeofday readings bracket the call, so no tolerance is needed. Widening to
	// int64_t before multiplying keeps the microseconds from overflowing a narrower time type.
	EXPECT_GE(now, int64_t(before.tv_sec) * 1000000 + before.tv_usec);
	EXPECT_LE(now, int64_t(after.tv_sec) * 1000000 + after.tv_usec);
}

TEST(DebugTest, PrintfIsSilent)
{
	// Both captures must start before the call; fetching the text ends each one and restores the
	// stream.
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	lang::Debug::printf("Exception from game: %s\n", "x");
	EXPECT_EQ("", testing::internal::GetCapturedStderr());
	EXPECT_EQ("", testing::internal::GetCapturedStdout());
}

TEST(GlobalStorageTest, HasFourSlots)
{
	EXPECT_EQ(4u, sizeof(lang::GlobalStorage::sm_instance) / sizeof(void*));
	// Holds only while nothing in the test program has stored into this slot beforehand.
	EXPECT_EQ(nullptr, lang::GlobalStorage::sm_instance[2]);
}
