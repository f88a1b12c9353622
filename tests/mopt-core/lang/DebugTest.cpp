/*
 * Captures standard error around lang::Debug::printf calls made before, during and after the
 * switch is on, then leaves it off for other tests.
 */
#include <lang/Debug.h>
#include <gtest/gtest.h>

TEST(Debug, SilentUntilSwitchedOnThenWritesToStandardError)
{
	ASSERT_FALSE(lang::Debug::enabled());
	testing::internal::CaptureStderr();
	lang::Debug::printf("hidden %d\n", 1);
	lang::Debug::setEnabled(true);
	lang::Debug::printf("Loading image %s: %dx%d\n", "a.png", 2, 3);
	lang::Debug::setEnabled(false);
	lang::Debug::printf("hidden %d\n", 2);
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Loading image a.png: 2x3\n");
}
