/*
 * Checks how pf::VideoPlayer reports the end of playback and how pf::MpvMoviePlayer builds its
 * command line. A ProgramMoviePlatform makes itself the current platform and its createPlayer
 * passes the chosen program to the player. The end reaches the observer through the main queue, so
 * the tests run that queue themselves.
 */
#include <framework/MainQueue.h>
#include <gtest/gtest.h>
#include <pf/MoviePlayer.h>
#include <pf/VideoPlayer.h>
#include <pf/VideoPlayerObserver.h>
#include <pf/linux/MpvMoviePlayer.h>
#include <chrono>
#include <string>
#include <thread>

namespace
{

/** The desktop's player with another program in mpv's place. */
class ProgramMoviePlatform : public pf::MoviePlatform
{
public:
	std::string program;
	int statusBar = 0;

	explicit ProgramMoviePlatform(const std::string& p) : program(p) { pf::MoviePlatform::setCurrent(this); }
	// Clears the current platform rather than restoring a former one, so two of these must not
	// overlap.
	~ProgramMoviePlatform() override { pf::MoviePlatform::setCurrent(nullptr); }

	lang::Ptr<pf::MoviePlayer> createPlayer(const lang::String& path) override
	{
		return lang::Ptr<pf::MoviePlayer>(new pf::MpvMoviePlayer(path, program));
	}
	int contextOrientation() override { return 1; }
	void setStatusBarOrientation(int o) override { statusBar = o; }
};

struct CountingObserver : pf::VideoPlayerObserver
{
	int ended = 0;
	void videoPlayEnded() override { ++ended; }
};

} // namespace

TEST(MpvMoviePlayerTest, WithoutAPlayerPlaybackEndsOnceAfterTheCallReturns)
{
	ProgramMoviePlatform platform("/nonexistent/mpv");
	CountingObserver observer;
	EXPECT_TRUE(pf::VideoPlayer().playFullscreen("/data/intro.mp4", &observer));
	EXPECT_EQ(0, observer.ended);
	framework::MainQueue::runPending();
	EXPECT_EQ(1, observer.ended);
	EXPECT_EQ(3, platform.statusBar);
	framework::MainQueue::runPending();
	EXPECT_EQ(1, observer.ended);
}

TEST(MpvMoviePlayerTest, ThePlayersExitIsTheEndOfPlayback)
{
	// A program that exits at once stands in for a player whose movie has ended.
	ProgramMoviePlatform platform("true");
	CountingObserver observer;
	pf::VideoPlayer().playFullscreen("movie.m4v", &observer);
	// The exit is noticed asynchronously: the queue is polled for up to 2000 rounds of 5 ms, about
	// ten seconds.
	for (int i = 0; i < 2000 && observer.ended == 0; ++i)
	{
		framework::MainQueue::runPending();
		if (observer.ended == 0)
			std::this_thread::sleep_for(std::chrono::milliseconds(5));
	}
	EXPECT_EQ(1, observer.ended);
}

TEST(MpvMoviePlayerTest, ThePathIsNeverReadAsAnOption)
{
	const std::vector<std::string> args = pf::MpvMoviePlayer::arguments("--fs=no");
	ASSERT_GE(args.size(), 2u);
	// What follows -- is taken as a file name, so the path must come last and directly after it.
	EXPECT_EQ("--", args[args.size() - 2]);
	EXPECT_EQ("--fs=no", args.back());
	EXPECT_NE(args.end(), std::find(args.begin(), args.end(), "--fs"));
	EXPECT_NE(args.end(), std::find(args.begin(), args.end(), "--no-osc"));
}
