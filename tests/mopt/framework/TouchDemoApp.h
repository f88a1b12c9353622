#ifndef FRAMEWORK_LINUX_TOUCHDEMOAPP_H
#define FRAMEWORK_LINUX_TOUCHDEMOAPP_H

#include <framework/App.h>

namespace framework
{
namespace desktop
{

/**
 * The stand-in application that the program runs while there is no game: it clears the screen,
 * marks every active touch with a square (the first touch white, the others yellow) and runs a
 * small block along the top edge so that running frames show.
 */
class TouchDemoApp : public App
{
public:
	static constexpr unsigned int BACKGROUND = 0xFF203040u;
	static constexpr unsigned int FIRST_TOUCH = 0xFFFFFFFFu;
	static constexpr unsigned int OTHER_TOUCH = 0xFFFFD000u;
	static constexpr unsigned int TICKER = 0xFF40C040u;
	/** Half the side of a touch's square, in pixels. */
	static constexpr int MARK = 10;

	TouchDemoApp(OSInterface* os, gr::Context* context);

	void update(float dt, gr::Context* context, int) override;

	/** The configuration the stand-in asks for: landscape (3), full screen. */
	static void configure(Configuration& config, OSInterface& os);
	static App* init(OSInterface* os, gr::Context* context);
};

} // desktop
} // framework

#endif
