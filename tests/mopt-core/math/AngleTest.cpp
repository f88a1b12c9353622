#include <math/Angle.h>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace
{

/** One turn as the code has it: 2 pi rounded to single precision (6.283185482...). */
const float s_fullTurn = 6.2831855f;

} // namespace

TEST(AngleTest, WrapsIntoOneTurn)
{
	// Expected values worked out by hand (exact arithmetic on the float turn), not by the code's
	// own formula.
	struct Case
	{
		float angle;
		float wrapped;
	};
	const Case cases[] = {
		{0.f, 0.f},
		{1.f, 1.f},
		{3.1415927f, 3.1415927f}, // half a turn stays
		{s_fullTurn, 0.f},
		{12.566371f, 0.f}, // two turns
		{9.424778f, 3.1415925f}, // one and a half turns
		{7.f, 0.71681452f}, // 7 - 2 pi
		{10.f, 3.7168145f}, // 10 - 2 pi
		{100.f, 5.7522178f}, // 100 - 15 turns
		// The float turn is 1.7e-7 longer than 2 pi: 159 turns leave 2.8e-5 less than the exact
		// 0.9735361.
		{1000.f, 0.97350836f},
		{-1.f, 5.2831855f}, // 2 pi - 1
		{-1.5707963f, 4.712389f}, // minus a quarter turn is three quarters
		{-s_fullTurn, 0.f},
		{-7.f, 5.5663710f}, // 4 pi - 7
		{-100.f, 0.53096771f}, // 16 turns - 100
		// A negative angle nearer a whole turn than the float's step rounds up to the turn itself.
		{-1e-9f, s_fullTurn},
	};
	for (const Case& c : cases)
	{
		const float wrapped = math::wrapAngle(c.angle);
		EXPECT_FLOAT_EQ(c.wrapped, wrapped) << c.angle;
		EXPECT_TRUE(wrapped >= 0.f && wrapped <= s_fullTurn) << c.angle;
	}
}

TEST(AngleTest, NoNumberStaysNoNumber)
{
	const float cases[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
		-std::numeric_limits<float>::infinity()};
	for (float angle : cases)
		EXPECT_TRUE(std::isnan(math::wrapAngle(angle))) << angle;
}
