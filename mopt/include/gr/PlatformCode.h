#ifndef GR_PLATFORMCODE_H
#define GR_PLATFORMCODE_H

namespace gr
{

/**
 * The codes a context's platform() answers. Scene and game code choose their renderers and shaders
 * by them. This system's only context is the OpenGL ES one; the other codes name the renderers and
 * shaders kept for contexts that report them.
 */
enum PlatformCode : int
{
	/** Particles drawn as screen-space pixel quads with a reciprocal-w term. */
	PLATFORM_SCREEN_SPACE = 0,
	/** The OpenGL ES context: fixed-function drawing, masked sprites through the straight-alpha shader. */
	PLATFORM_OPENGL_ES = 1,
	/** Particles drawn as view-space quads in 16-bit fixed point. */
	PLATFORM_FIXED_POINT = 4,
	/** Programmable shaders: the 2D shaders made up front, particles projected to clip space. */
	PLATFORM_PROGRAMMABLE = 5,
	/** Fixed-function drawing as on the OpenGL ES context. */
	PLATFORM_FIXED_FUNCTION = 6,
	/** Programmable shaders for 2D drawing, without a particle renderer. */
	PLATFORM_PROGRAMMABLE_2D = 7
};

} // gr

#endif
