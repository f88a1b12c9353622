/*
 * Each frame is drawn purely with clears through the context's clip rectangle: background, ticker,
 * then the touches in list order, so later squares cover earlier ones. That rectangle is shared
 * state, so update saves it first and restores it before presenting.
 */
#include "TouchDemoApp.h"
#include <gr/RenderState2D.h>
#include <cmath>

using framework::App;
using framework::OSInterface;
using framework::TouchEvent;

namespace fwtest
{

TouchDemoApp::TouchDemoApp(OSInterface* os, gr::Context*) : App(os) { setDataPath("data_iphone"); }

void TouchDemoApp::configure(Configuration& config, OSInterface&)
{
	config.orientation = 3;
	config.fullscreen = true;
}

App* TouchDemoApp::init(OSInterface* os, gr::Context* context) { return new TouchDemoApp(os, context); }

void TouchDemoApp::update(float, gr::Context* context, int)
{
	gr::Context::RenderScene scene(context);
	gr::RenderState2D* state = context->getRenderState2D();
	const gr::Rect all = state->clipRect;
	const int width = context->width();
	const int height = context->height();
	// Squares are cleared through a clip rectangle: nothing here needs textures or shaders.
	state->clipRect = gr::Rect(0, 0, width, height);
	context->clear(BACKGROUND, true, true, false);

	// A quarter of the time, modulo 1, is the fraction of the width: time 1 at width 960 gives
	// 240.
	const int ticker = int(std::fmod(context->time() * 0.25f, 1.0f) * float(width));
	state->clipRect = gr::Rect(ticker, 0, ticker + 2 * MARK, MARK);
	context->clear(TICKER, true, false, false);

	const lang::Array<TouchEvent>& list = touches();
	for (int i = 0; i < list.size(); ++i)
	{
		const TouchEvent& t = list[i];
		// The extra 1 centres the square on the touch: x 100 gives edges 90 and 111.
		state->clipRect = gr::Rect(t.x - MARK, t.y - MARK, t.x + MARK + 1, t.y + MARK + 1);
		context->clear(i == 0 ? FIRST_TOUCH : OTHER_TOUCH, true, false, false);
	}
	state->clipRect = all;
	context->present();
}

} // fwtest
