#ifndef TESTS_SUPPORT_HEADLESSGL_H
#define TESTS_SUPPORT_HEADLESSGL_H

#include <GLES/gl.h>
#include <stdint.h>
#include <vector>

/**
 * A real OpenGL ES 1.1 context with no window: a surfaceless EGL context (Mesa's software
 * renderer) made current, and a framebuffer object with a colour and a 16-bit depth
 * renderbuffer that stands for the view's backbuffer. The framebuffer is bound and published
 * as EAGLBackbufferFrameBuffer, and gr::gGL holds the platform GL. Frames are read back with
 * glReadPixels. One fixture at a time.
 */
class HeadlessGL
{
public:
	enum ColorFormat
	{
		RGBA8,
		RGB565
	};

	HeadlessGL(int width, int height, ColorFormat format = RGBA8);
	~HeadlessGL();
	HeadlessGL(const HeadlessGL&) = delete;
	HeadlessGL& operator=(const HeadlessGL&) = delete;

	int width() const { return m_width; }
	int height() const { return m_height; }
	GLuint framebuffer() const { return m_framebuffer; }

	/** The whole frame, top row first (y downwards), each pixel packed as 0xAARRGGBB. */
	std::vector<uint32_t> readPixels() const;

	/** One pixel of the frame, (0, 0) at the top left. */
	uint32_t pixel(int x, int y) const;

private:
	int m_width;
	int m_height;
	void* m_context;
	GLuint m_framebuffer;
	GLuint m_colorBuffer;
	GLuint m_depthBuffer;
};

#endif
