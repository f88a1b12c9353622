#ifndef GAMERENDERSTATE_H
#define GAMERENDERSTATE_H

#include <gr/RenderState2D.h>
#include <cmath>

/**
 * The game's writes into the context's live 2D render state, which every later 2D draw uses.
 * Translation, scale, pivot and rotation are applied as each quad is added to the context's batch;
 * the fields a pending batch is drawn with (clip rectangle, alpha factor, the flags) are part of
 * the batcher's merge test, so writing them here ends a pending batch rather than changing it.
 */
struct GameRenderState
{
	/** The default state: no clipping, no rotation, no translation, scale 1, pivot 0, alpha 1. */
	static void reset(gr::RenderState2D& state) { state = gr::RenderState2D(); }

	/** Rotation by angle radians; angle 0 gives the identity matrix (m10 is -0). */
	static void setAngle(gr::RenderState2D& state, float angle)
	{
		const float c = std::cos(angle), s = std::sin(angle);
		state.transform[0] = c;
		state.transform[1] = s;
		state.transform[2] = -s;
		state.transform[3] = c;
		state.angle = angle;
	}

	static void setTranslation(gr::RenderState2D& state, float x, float y)
	{
		state.transform[4] = x;
		state.transform[5] = y;
	}

	static void setScale(gr::RenderState2D& state, float x, float y)
	{
		state.scale[0] = x;
		state.scale[1] = y;
	}

	static void setPivot(gr::RenderState2D& state, float x, float y)
	{
		state.pivot[0] = x;
		state.pivot[1] = y;
	}
};

#endif
