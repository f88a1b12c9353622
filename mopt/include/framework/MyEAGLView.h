#ifndef FRAMEWORK_MYEAGLVIEW_H
#define FRAMEWORK_MYEAGLVIEW_H

#include <GLES/gl.h>

namespace framework
{

class GLSurface;

/**
 * The game's one view: builds the framebuffer that the rendering context draws into (a colour
 * texture and, when asked, a 16-bit depth renderbuffer) at the view's size in points times its
 * content scale, publishes its name as EAGLBackbufferFrameBuffer, and presents the colour buffer
 * through the platform surface.
 */
class MyEAGLView
{
public:
	/**
	 * A view of width by height points. bits 32 gives an 8-bit RGBA colour buffer, any other value
	 * RGB 565. No framebuffer exists until the first layoutSubviews.
	 */
	MyEAGLView(float width, float height, int bits, bool useDepth, GLSurface* surface);
	~MyEAGLView();

	/** Rebuilds the framebuffer at the current size; false when it is not complete. */
	bool layoutSubviews();
	bool createFramebuffer();
	void destroyFramebuffer();
	void present();

	float contentScaleFactor() const { return m_contentScaleFactor; }
	void setContentScaleFactor(float scale) { m_contentScaleFactor = scale; }
	float boundsWidth() const { return m_boundsWidth; }
	float boundsHeight() const { return m_boundsHeight; }

	GLint backingWidth() const { return m_backingWidth; }
	GLint backingHeight() const { return m_backingHeight; }
	GLuint framebuffer() const { return m_viewFramebuffer; }
	GLuint colorTexture() const { return m_viewColorTexture; }
	GLuint depthRenderbuffer() const { return m_depthRenderbuffer; }
	bool is32Bit() const { return m_bits32; }

private:
	GLSurface* m_surface;
	float m_boundsWidth;
	float m_boundsHeight;
	float m_contentScaleFactor;
	GLint m_backingWidth;
	GLint m_backingHeight;
	GLuint m_viewColorTexture;
	GLuint m_viewFramebuffer;
	GLuint m_depthRenderbuffer;
	bool m_useDepth;
	bool m_bits32;

	MyEAGLView(const MyEAGLView&) = delete;
	MyEAGLView& operator=(const MyEAGLView&) = delete;
};

} // framework

#endif
