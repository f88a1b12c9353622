#ifndef SHADERPLATFORMS_H
#define SHADERPLATFORMS_H

/**
 * What the rendering context's platform code (gr::Context::platform) says about the shaders the
 * game's 2D drawing needs. Codes 5 and 7 draw through the 2D shader set, which the game makes up
 * front and whose alpha-masked sprite shader draws masked images; codes 1 and 6 (the OpenGL ES
 * context is 1) draw masked images through the straight-alpha sprite shader. Other codes have
 * neither.
 */
struct ShaderPlatforms
{
	/** Whether the platform draws 2D through the 2D shader set. */
	static bool drawsWithShaders(int platform) { return platform == 5 || platform == 7; }

	/** Whether the platform draws masked images through the straight-alpha sprite shader. */
	static bool drawsStraightAlpha(int platform) { return platform == 1 || platform == 6; }
};

#endif
