/*
 * Checks, by tables of cases, how version texts are ordered and where the ad container lies on a
 * 320 by 480 screen held sideways. The two meet in the layout, whose distance from the screen edge
 * depends on the system version.
 */
#include <online/ads/BannerLayout.h>
#include <online/SystemVersion.h>
#include <lang/Math.h>
#include <gtest/gtest.h>

TEST(SystemVersionTest, DigitRunsCompareAsNumbers)
{
	const struct
	{
		const char* a;
		const char* b;
		int order;
	} cases[] = {
		{"4.3", "4.3", 0},
		{"4.2.1", "4.3", -1},
		{"4.10", "4.9", 1},
		{"04.1", "4.1", 0},
		{"4", "4.0", -1},
		{"3.2", "4.0", -1},
		{"5.0", "4.3", 1},
		{"", "4.0", -1},
		{"4.1b", "4.1a", 1},
	};
	for (const auto& c : cases)
	{
		const int order = SystemVersion::compare(c.a, c.b);
		// Only the sign of the result counts: a difference of 7 becomes 1 - 0 = 1.
		EXPECT_EQ(c.order, (order > 0) - (order < 0)) << c.a << " vs " << c.b;
	}
	EXPECT_TRUE(SystemVersion::atLeast("4.1", "4.1"));
	EXPECT_FALSE(SystemVersion::atLeast("4.0.2", "4.1"));
}

TEST(BannerLayoutTest, ContainerLiesAlongTheTopOfTheLandscapeScreen)
{
	const float quarter = lang::Math::PI / 2;
	// The orientations mirror each other across the width of 320: 32 and 320 - 32 = 288 on 4.3, 23
	// and 297 on 4.2, 14 and 306 on 4.1.
	const struct
	{
		const char* version;
		int orientation;
		float centerX;
		float angle;
	} cases[] = {
		{"4.3", 1, 288, quarter},
		{"4.3", 3, 32, -quarter},
		{"4.2", 1, 297, quarter},
		{"4.2.1", 3, 23, -quarter},
		{"4.1", 1, 306, quarter},
		{"4.1", 3, 14, -quarter},
		{"5.0", 0, 32, -quarter},
	};
	for (const auto& c : cases)
	{
		const BannerLayout layout = BannerLayout::forScreen(c.orientation, 320, 480, c.version);
		EXPECT_FLOAT_EQ(c.centerX, layout.centerX) << c.version << " " << c.orientation;
		EXPECT_FLOAT_EQ(240.f, layout.centerY);
		EXPECT_FLOAT_EQ(c.angle, layout.angle) << c.version << " " << c.orientation;
		EXPECT_FLOAT_EQ(480.f, layout.width);
		EXPECT_FLOAT_EQ(64.f, layout.height);
	}
}
