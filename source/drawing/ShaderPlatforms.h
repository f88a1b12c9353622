#ifndef SHADERPLATFORMS_H
#define SHADERPLATFORMS_H

#include <gr/PlatformCode.h>

/**
 * What the rendering context's platform code (gr::Context::platform) says about the shaders the
 * game's 2D drawing needs. Programmable platforms draw through the 2D shader set, which the game
 * makes up front and whose alpha-masked sprite shader draws masked images; the OpenGL ES and
 * fixed-function platforms draw masked images through the straight-alpha sprite shader. Other
 * codes have neither.
 */
struct ShaderPlatforms
{
	/** Whether the platform draws 2D through the 2D shader set. */
	static bool drawsWithShaders(int platform)
	{
		return platform == gr::PLATFORM_PROGRAMMABLE || platform == gr::PLATFORM_PROGRAMMABLE_2D;
	}

	/** Whether the platform draws masked images through the straight-alpha sprite shader. */
	static bool drawsStraightAlpha(int platform)
	{
		return platform == gr::PLATFORM_OPENGL_ES || platform == gr::PLATFORM_FIXED_FUNCTION;
	}
};

#endif
