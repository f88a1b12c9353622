/*
 * Checks that Launcher passes acceptable URLs to the current UrlOpener and returns its answer, and
 * that it refuses the others itself.
 */
#include "RecordingUrlOpener.h"
#include <gtest/gtest.h>
#include <pf/Launcher.h>

TEST(LauncherTest, HandsOpenableUrlsToTheSystemAndAnswersItsAnswer)
{
	RecordingUrlOpener opener;
	pf::Launcher launcher;
	EXPECT_TRUE(launcher.openURL("https://example.com/news"));
	opener.answer = false;
	EXPECT_FALSE(launcher.openURL("mailto:someone@example.com"));
	EXPECT_EQ((std::vector<std::string>{"https://example.com/news", "mailto:someone@example.com"}), opener.opened);
}

TEST(LauncherTest, RefusedUrlsNeverReachTheSystem)
{
	// The opener would answer true, so each false below must come from the launcher.
	RecordingUrlOpener opener;
	pf::Launcher launcher;
	for (const char* url : {"file:///etc/passwd", "-http://x", "http://x/\n", "sms:123", ""})
		EXPECT_FALSE(launcher.openURL(url)) << url;
	EXPECT_TRUE(opener.opened.empty());
}
