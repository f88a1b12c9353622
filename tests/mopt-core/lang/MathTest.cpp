#include <lang/Math.h>
#include <gtest/gtest.h>
#include <cctype>
#include <cmath>
#include <string>

TEST(MathTest, PiIsTheFloatNearestPi)
{
	// Pi found without the constant: 4 atan(1) in double precision, checked against its digits.
	const double pi = 4.0 * std::atan(1.0);
	EXPECT_NEAR(3.14159265358979, pi, 1e-14);
	// The one float below and above are both farther from pi.
	const double error = std::fabs(static_cast<double>(lang::Math::PI) - pi);
	EXPECT_LT(error, std::fabs(static_cast<double>(std::nextafter(lang::Math::PI, 0.0f)) - pi));
	EXPECT_LT(error, std::fabs(static_cast<double>(std::nextafter(lang::Math::PI, 4.0f)) - pi));
	// Near pi the sine falls with slope -1: sin(PI) is what the float lacks of pi (about -8.7e-8).
	EXPECT_NEAR(pi - static_cast<double>(lang::Math::PI), std::sin(static_cast<double>(lang::Math::PI)), 1e-15);
	EXPECT_EQ(3.1415927f, lang::Math::PI);
	// Twice pi is formed in single precision.
	const float twoPi = lang::Math::PI + lang::Math::PI;
	EXPECT_EQ(6.2831855f, twoPi);
}

TEST(MathTest, TruncationToIntStopsAtTheRangeAndTakesNaNAsZero)
{
	const struct
	{
		float value;
		int expected;
	} cases[] = {{0.f, 0}, {2.9f, 2}, {-2.9f, -2}, {1e30f, 2147483647}, {-1e30f, -2147483647 - 1},
		{INFINITY, 2147483647}, {-INFINITY, -2147483647 - 1}, {NAN, 0}, {2147483520.f, 2147483520}};
	for (const auto& c : cases)
		EXPECT_EQ(c.expected, lang::Math::truncateToInt(c.value)) << c.value;
}

TEST(MathTest, HexDigitsInEitherCaseAndNothingElse)
{
	const std::string digits = "0123456789abcdef";
	for (int i = 0; i < 16; ++i)
	{
		EXPECT_EQ(i, lang::Math::hexDigitValue(digits[i]));
		EXPECT_EQ(i, lang::Math::hexDigitValue(static_cast<char>(std::toupper(digits[i]))));
	}
	for (char c : std::string("gG/:@`x \0", 9))
		EXPECT_EQ(-1, lang::Math::hexDigitValue(c)) << int(c);
}
