#ifndef FRAMEPAUSE_H
#define FRAMEPAUSE_H

namespace framework
{
class App;
}
namespace gr
{
class Context;
}

/**
 * The frame loop's pause while a screen of an outside service (a leaderboard view, an ad's
 * action) covers the game, and the shell's screen as those services see it.
 */
class FramePause
{
public:
	/** Stops the frames through the application's operating-system interface. */
	static void stop(framework::App* app);

	/**
	 * Resumes the frames, then turns the status bar back to the game's landscape orientation:
	 * context orientation 1 gives status-bar orientation 3, 3 gives 4, others leave it as it is.
	 * A null context means the shell's own.
	 */
	static void resume(framework::App* app, gr::Context* context);

	/** The shell's rendering context, or null without a running shell. */
	static gr::Context* shellContext();

	/** The shell's screen size in points (0 by 0 without a running shell). */
	static void screenBounds(float& width, float& height);
};

#endif
