/*
 * Pins down the text scanners of lang::String and, on top of them, lang::Float::parse. The tables
 * fix not just the value but also the error code and the place where scanning stops, including
 * results that differ from strtod.
 */
#include <lang/Float.h>
#include <lang/FormatException.h>
#include <lang/String.h>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>
#include <string>

using lang::String;

TEST(ScanStringTest, ReadsOneToken)
{
	const char* text = "  \t first second";
	char buf[16];
	const char* end = nullptr;
	EXPECT_EQ(5, String::scanString(text, buf, sizeof(buf), &end));
	EXPECT_STREQ("first", buf);
	// Four white space characters and five letters make 9; the scan stops on the space after the
	// token, so end can be passed straight back in for the next one.
	EXPECT_EQ(text + 9, end);
	EXPECT_EQ(6, String::scanString(end, buf, sizeof(buf), &end));
	EXPECT_STREQ("second", buf);
	EXPECT_EQ('\0', *end);
	EXPECT_EQ(0, String::scanString(end, buf, sizeof(buf), nullptr));
	// With no token left the buffer is emptied, not left holding "second".
	EXPECT_STREQ("", buf);
}

TEST(ScanStringTest, CutsToBufferAndTreatsHighBytesAsText)
{
	char buf[4];
	const char* end = nullptr;
	// Room for three characters and the terminator. The rest of the token is still skipped, so end
	// is on the space at index 7 and a following scan would not return "defg".
	EXPECT_EQ(3, String::scanString("abcdefg h", buf, sizeof(buf), &end));
	EXPECT_STREQ("abc", buf);
	EXPECT_EQ(' ', *end);
	char big[8];
	EXPECT_EQ(4, String::scanString(" \xa0\xc3\xa9x y", big, sizeof(big), nullptr));
	EXPECT_STREQ("\xa0\xc3\xa9x", big);
}

TEST(ScanDoubleTest, Table)
{
	const double inf = std::numeric_limits<double>::infinity();
	const struct
	{
		const char* text;
		double value;
		// In these cases 623 comes from a bare point followed by a non-digit, 648 from an exponent
		// letter followed by one. Text that simply ends there, as in "." or "1e", gives 0 and no
		// error.
		int error;
		// Offset of end. When a number is followed by other text this is the character after it
		// ("7 rest" gives 1), but when it runs to the end of the text it is the number's last
		// character ("42" also gives 1).
		int stop;
	} cases[] = {
		{"  -12.5e1x", -125, 0, 9},
		{"1e5", 100000, 0, 2},
		{".5", 0.5, 0, 1},
		{"1.", 1, 0, 1},
		{".", 0, 0, 0},
		{".x", 0, 623, 1},
		{"1e+", 0, 0, 2},
		{"1ex", 0, 648, 2},
		{"abc", 0, 0, 0},
		{"", 0, 0, 0},
		{"   ", 0, 0, 3},
		{"-", 0, 0, 1},
		{"42", 42, 0, 1},
		{"+3.25", 3.25, 0, 4},
		{"7 rest", 7, 0, 1},
		{"1.x", 1, 0, 2},
		{"2.5E-2;", 0.025, 0, 6},
		{"3d2", 300, 0, 2},
		{"1e", 0, 0, 1},
		{"1e-", 0, 0, 2},
		{"\xa0"
		 "5",
			0, 0, 0}, // a high byte is not white space
		{"1e999", inf, 0, 4},
		{"-1e999", inf, 0, 5}, // an overflowing power of ten is positive infinity
		{"-9e308", -inf, 0, 5}, // an overflowing product keeps its sign
		{"1e400x", inf, 0, 5},
		{"1e-999", 0, 0, 5},
	};
	for (const auto& c : cases)
	{
		const char* end = nullptr;
		// Starts at a value no case expects, so the 0 of a successful scan must really have been
		// written.
		int error = -1;
		const double v = String::scanDouble(c.text, &end, &error);
		EXPECT_DOUBLE_EQ(c.value, v) << c.text;
		EXPECT_EQ(c.error, error) << c.text;
		EXPECT_EQ(c.text + c.stop, end) << c.text;
	}
	EXPECT_DOUBLE_EQ(2.5, String::scanDouble("2.5", nullptr, nullptr));
}

TEST(ScanDoubleTest, LongFractionsUseTheWeightTable)
{
	const char* text = "0.1234567890123456789012345";
	double expected = 0;
	double weight = 1;
	for (int k = 0; k < 25; ++k)
	{
		const double table[18] = {1e-1, 1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10, 1e-11, 1e-12, 1e-13,
			1e-14, 1e-15, 1e-16, 1e-17, 1e-18};
		// The first 18 digits use the table's decimal literals; from the 19th on each weight is
		// the previous one times 0.1, starting from 1e-18.
		weight = k < 18 ? table[k] : weight * 0.1;
		expected += (text[2 + k] - '0') * weight;
	}
	// Compares exactly, without tolerance, so the weights and the order of the additions must
	// match the scanner's.
	EXPECT_EQ(expected, String::scanDouble(text, nullptr, nullptr));
}

TEST(ScanDoubleTest, HugeMantissaOverflowsToInfinity)
{
	// 400 nines are about 1e400, beyond the largest double of about 1.8e308. The second check adds
	// an x, so the number no longer ends with the text.
	const std::string digits(400, '9');
	EXPECT_EQ(std::numeric_limits<double>::infinity(), String::scanDouble(digits.c_str(), nullptr, nullptr));
	EXPECT_EQ(std::numeric_limits<double>::infinity(), String::scanDouble((digits + "x").c_str(), nullptr, nullptr));
}

TEST(FloatTest, ParseReportsOrThrows)
{
	int error = -1;
	EXPECT_FLOAT_EQ(0.5f, lang::Float::parse(" .5", nullptr, &error));
	EXPECT_EQ(0, error);
	EXPECT_EQ(0.0f, lang::Float::parse(".x", nullptr, &error));
	EXPECT_EQ(623, error);

	try
	{
		// Without an error pointer the same failure is thrown instead of reported. The message
		// names Double::parse although Float::parse was called.
		lang::Float::parse(".x");
		FAIL() << "no exception";
	}
	catch (const lang::FormatException& e)
	{
		EXPECT_EQ("Double::parse(.x) failed", std::string(e.getMessage().format().c_str()));
	}
}

TEST(FloatTest, ParseBeyondFloatRangeGivesInfinity)
{
	// 1e300 fits a double but not a float, whose largest value is about 3.4e38, so narrowing gives
	// an infinity that keeps the sign.
	EXPECT_EQ(std::numeric_limits<float>::infinity(), lang::Float::parse("1e300"));
	EXPECT_EQ(-std::numeric_limits<float>::infinity(), lang::Float::parse("-1e300"));
	EXPECT_EQ(std::numeric_limits<float>::max(), lang::Float::MAX_VALUE);
	EXPECT_FLOAT_EQ(1.1754944e-38f, lang::Float::MIN_VALUE);
}
