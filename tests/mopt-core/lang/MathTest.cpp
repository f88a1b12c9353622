#include <lang/Math.h>
#include <gtest/gtest.h>
#include <cmath>

TEST(MathTest, PiIsTheFloatNearestPi)
{
	EXPECT_EQ(3.1415927f, lang::Math::PI);
	EXPECT_EQ(static_cast<float>(M_PI), lang::Math::PI);
	// The one float below and above are both farther from pi.
	EXPECT_LT(std::fabs(static_cast<double>(lang::Math::PI) - M_PI),
		std::fabs(static_cast<double>(std::nextafter(lang::Math::PI, 0.0f)) - M_PI));
	EXPECT_LT(std::fabs(static_cast<double>(lang::Math::PI) - M_PI),
		std::fabs(static_cast<double>(std::nextafter(lang::Math::PI, 4.0f)) - M_PI));
	// Twice pi is formed in single precision.
	const float twoPi = lang::Math::PI + lang::Math::PI;
	EXPECT_EQ(6.2831855f, twoPi);
}
