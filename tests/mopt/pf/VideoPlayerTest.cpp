/*
 * Plays full-screen movies against a scripted platform and checks how a playback ends. The player
 * asks the current MoviePlatform for a movie, listens to it and presents it; the first ending
 * notice, whether finished or left full screen, dismisses it, turns the status bar and tells the
 * observer. Movie and platform write to one log, which fixes the order of these steps.
 */
#include <gtest/gtest.h>
#include <pf/MoviePlayer.h>
#include <pf/VideoPlayer.h>
#include <pf/VideoPlayerDelegate.h>
#include <pf/VideoPlayerObserver.h>
#include <string>
#include <vector>

namespace
{

/** A playback that the test ends by hand, as the movie or the user would. */
class ScriptedMoviePlayer : public pf::MoviePlayer
{
public:
	pf::MoviePlayerListener* listener = nullptr;
	std::vector<std::string>* log;

	explicit ScriptedMoviePlayer(std::vector<std::string>* l) : log(l) {}
	// Makes the moment the last reference goes visible in the log. The log belongs to the
	// platform, so the platform must outlive the movie.
	~ScriptedMoviePlayer() override { log->push_back("released"); }

	void setListener(pf::MoviePlayerListener* l) override { listener = l; }
	/** The notices go only to a registered listener, as the system's notifications do. */
	void finish()
	{
		if (listener != nullptr)
			listener->playbackDidFinish();
	}
	void exitFullscreen()
	{
		if (listener != nullptr)
			listener->didExitFullscreen();
	}
	void present() override { log->push_back("present"); }
	void dismiss() override { log->push_back("dismiss"); }
};

class ScriptedMoviePlatform : public pf::MoviePlatform
{
public:
	std::vector<std::string> log;
	// Lets the test reach the movie without owning it; the Ptr returned by createPlayer holds the
	// reference, so this pointer is good only while the movie lives.
	ScriptedMoviePlayer* player = nullptr;
	// An orientation of 3 is what gives "statusBar 4" in the first test.
	int orientation = 3;

	// Registers itself for its own lifetime, so only one such platform should exist at a time.
	ScriptedMoviePlatform() { pf::MoviePlatform::setCurrent(this); }
	~ScriptedMoviePlatform() override { pf::MoviePlatform::setCurrent(nullptr); }

	lang::Ptr<pf::MoviePlayer> createPlayer(const lang::String& path) override
	{
		log.push_back(std::string("create ") + path.c_str());
		player = new ScriptedMoviePlayer(&log);
		return lang::Ptr<pf::MoviePlayer>(player);
	}
	int contextOrientation() override { return orientation; }
	void setStatusBarOrientation(int o) override { log.push_back("statusBar " + std::to_string(o)); }
};

struct CountingObserver : pf::VideoPlayerObserver
{
	int ended = 0;
	void videoPlayEnded() override { ++ended; }
};

} // namespace

TEST(VideoPlayerTest, EitherEndingTellsTheObserverOnceAfterDismissingAndTurningTheStatusBar)
{
	enum Ending
	{
		FINISHED,
		LEFT_FULL_SCREEN,
		BOTH,
		BOTH_REVERSED
	};
	for (Ending ending : {FINISHED, LEFT_FULL_SCREEN, BOTH, BOTH_REVERSED})
	{
		ScriptedMoviePlatform platform;
		CountingObserver observer;
		pf::VideoPlayer player;
		EXPECT_TRUE(player.playFullscreen("/data/intro.mp4", &observer));
		// The delegate counts as active from the start of a playback until its first ending
		// notice.
		EXPECT_EQ(1, pf::VideoPlayerDelegate::activeCount());
		EXPECT_EQ(0, observer.ended);

		// Held here so that a second notice can still be sent after the first ended the playback.
		lang::Ptr<ScriptedMoviePlayer> movie(platform.player);
		ASSERT_NE(nullptr, movie->listener);
		if (ending == FINISHED || ending == BOTH)
			movie->finish();
		if (ending == LEFT_FULL_SCREEN || ending == BOTH || ending == BOTH_REVERSED)
			movie->exitFullscreen();
		if (ending == BOTH_REVERSED)
			movie->finish();

		EXPECT_EQ(1, observer.ended) << ending;
		EXPECT_EQ(0, pf::VideoPlayerDelegate::activeCount());
		// The whole log is compared, so a second dismiss or status bar turn after the second
		// notice would fail here.
		EXPECT_EQ(
			(std::vector<std::string>{"create /data/intro.mp4", "present", "dismiss", "statusBar 4"}), platform.log);
		// This is the last reference, which is why "released" appears only now and not in the list
		// above.
		movie = nullptr;
		EXPECT_EQ("released", platform.log.back());
	}
}

TEST(VideoPlayerTest, StatusBarFollowsTheContextsOrientationAndANullObserverIsAllowed)
{
	const struct
	{
		// Values outside 0 to 3 are treated like orientation 0 and give 1.
		int orientation;
		int statusBar;
	} cases[] = {{0, 1}, {1, 3}, {2, 2}, {3, 4}, {-1, 1}, {7, 1}};
	for (const auto& c : cases)
	{
		ScriptedMoviePlatform platform;
		platform.orientation = c.orientation;
		// The VideoPlayer is a temporary that is gone after this statement; the playback must go
		// on without it.
		pf::VideoPlayer().playFullscreen("movie.m4v", nullptr);
		platform.player->finish();
		// Entries 0 to 2 are create, present and dismiss, so the status bar call is the fourth.
		EXPECT_EQ("statusBar " + std::to_string(c.statusBar), platform.log[3]) << c.orientation;
	}
}
