#ifndef FRAMEWORK_TOUCHEVENT_H
#define FRAMEWORK_TOUCHEVENT_H

#include <cstdint>

namespace framework
{

/** One touch as the application sees it: the finger's identity and its position in screen pixels. */
struct TouchEvent
{
	/** The same for the whole life of one finger's touch, unique among the touches active at once. */
	uint32_t id;
	/** Position after the rendering context's orientation transform. */
	int x;
	int y;

	TouchEvent() : id(0), x(0), y(0) {}
	TouchEvent(uint32_t id, int x, int y) : id(id), x(x), y(y) {}
};

} // framework

#endif
