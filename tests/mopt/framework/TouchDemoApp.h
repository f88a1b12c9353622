#ifndef TESTS_FRAMEWORK_TOUCHDEMOAPP_H
#define TESTS_FRAMEWORK_TOUCHDEMOAPP_H

#include <framework/App.h>

namespace fwtest
{

/**
 * A small application for the shell's tests: it clears the screen,
 * marks every active touch with a square (the first touch white, the others yellow) and runs a
 * small block along the top edge so that running frames show.
 */
class TouchDemoApp : public framework::App
{
public:
	static constexpr unsigned int BACKGROUND = 0xFF203040u;
	static constexpr unsigned int FIRST_TOUCH = 0xFFFFFFFFu;
	static constexpr unsigned int OTHER_TOUCH = 0xFFFFD000u;
	static constexpr unsigned int TICKER = 0xFF40C040u;
	/** Half the side of a touch's square, in pixels. */
	static constexpr int MARK = 10;

	TouchDemoApp(framework::OSInterface* os, gr::Context* context);

	void update(float dt, gr::Context* context, int) override;

	/** The configuration it asks for: landscape (3), full screen. */
	static void configure(Configuration& config, framework::OSInterface& os);
	static framework::App* init(framework::OSInterface* os, gr::Context* context);
};

} // fwtest

#endif
