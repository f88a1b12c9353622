/*
 * Keeps an offscreen framebuffer with a texture as its colour buffer and hands that texture to the
 * GLSurface to show. The constructor makes no GL objects: layoutSubviews does, and has to be
 * called again after the content scale changes, since the backing size is computed there. GL names
 * of 0 mean that nothing has been created.
 */
#include <framework/GLSurface.h>
#include <framework/MyEAGLView.h>
#include <gr/ogles/EAGLBackbuffer.h>
#include <gr/ogles/GLDispatch.h>
#include <lang/Debug.h>

using gr::gGL;

namespace framework
{

MyEAGLView::MyEAGLView(float width, float height, int bits, bool useDepth, GLSurface* surface) :
	m_surface(surface),
	m_boundsWidth(width),
	m_boundsHeight(height),
	m_contentScaleFactor(1.0f),
	m_backingWidth(0),
	m_backingHeight(0),
	m_viewColorTexture(0),
	m_viewFramebuffer(0),
	m_depthRenderbuffer(0),
	m_useDepth(useDepth),
	m_bits32(bits == 32)
{
}

MyEAGLView::~MyEAGLView()
{
	// The GL objects can be deleted only while their context is current. If the surface cannot
	// provide it, they are left alone.
	if (m_viewFramebuffer != 0 && m_surface != nullptr && m_surface->makeCurrent())
		destroyFramebuffer();
}

bool MyEAGLView::layoutSubviews()
{
	if (m_surface == nullptr || !m_surface->makeCurrent())
		return false;
	// On the first layout the names are all 0, so this makes no GL call before createFramebuffer
	// has loaded the GL functions.
	destroyFramebuffer();
	return createFramebuffer();
}

bool MyEAGLView::createFramebuffer()
{
	gr::loadPlatformGL();
	// Points times scale, with fractions cut off: 320 points at scale 2 give 640 pixels, and 333
	// points at scale 1.5 give 499.
	m_backingWidth = GLint(m_boundsWidth * m_contentScaleFactor);
	m_backingHeight = GLint(m_boundsHeight * m_contentScaleFactor);

	gGL.glGenFramebuffersOES(1, &m_viewFramebuffer);
	// Published as the back buffer's framebuffer, so it must follow each new name made here.
	EAGLBackbufferFrameBuffer = m_viewFramebuffer;
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_viewFramebuffer);

	// The colour buffer is a texture so that the surface can show it turned and scaled. The
	// rendering context shadows the texture binding: put back what it believes is bound.
	GLint bound = 0;
	gGL.glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
	gGL.glGenTextures(1, &m_viewColorTexture);
	gGL.glBindTexture(GL_TEXTURE_2D, m_viewColorTexture);
	gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
	gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
	gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
	gGL.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
	// Any depth other than 32 bits gets RGB 5-6-5, which has no alpha channel.
	if (m_bits32)
		gGL.glTexImage2D(
			GL_TEXTURE_2D, 0, GL_RGBA, m_backingWidth, m_backingHeight, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
	else
		gGL.glTexImage2D(
			GL_TEXTURE_2D, 0, GL_RGB, m_backingWidth, m_backingHeight, 0, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, nullptr);
	gGL.glBindTexture(GL_TEXTURE_2D, GLuint(bound));
	gGL.glFramebufferTexture2DOES(GL_FRAMEBUFFER_OES, GL_COLOR_ATTACHMENT0_OES, GL_TEXTURE_2D, m_viewColorTexture, 0);

	if (m_useDepth)
	{
		gGL.glGenRenderbuffersOES(1, &m_depthRenderbuffer);
		gGL.glBindRenderbufferOES(GL_RENDERBUFFER_OES, m_depthRenderbuffer);
		// Depth must have the colour buffer's size: OES framebuffers are incomplete when their
		// attachments differ in size.
		gGL.glRenderbufferStorageOES(GL_RENDERBUFFER_OES, GL_DEPTH_COMPONENT16_OES, m_backingWidth, m_backingHeight);
		gGL.glFramebufferRenderbufferOES(
			GL_FRAMEBUFFER_OES, GL_DEPTH_ATTACHMENT_OES, GL_RENDERBUFFER_OES, m_depthRenderbuffer);
	}

	if (gGL.glCheckFramebufferStatusOES(GL_FRAMEBUFFER_OES) != GL_FRAMEBUFFER_COMPLETE_OES)
	{
		lang::Debug::printf("failed to make complete framebuffer object!\n");
		// The names stay in the members after a failure, so the next layout or the destructor
		// frees them.
		return false;
	}
	return true;
}

void MyEAGLView::destroyFramebuffer()
{
	if (m_viewFramebuffer != 0)
		gGL.glDeleteFramebuffersOES(1, &m_viewFramebuffer);
	// Back to 0, so that a second call deletes nothing.
	m_viewFramebuffer = 0;
	if (m_viewColorTexture != 0)
		gGL.glDeleteTextures(1, &m_viewColorTexture);
	m_viewColorTexture = 0;
	if (m_depthRenderbuffer != 0)
		gGL.glDeleteRenderbuffersOES(1, &m_depthRenderbuffer);
	m_depthRenderbuffer = 0;
}

void MyEAGLView::present()
{
	if (m_surface != nullptr)
		m_surface->present(m_viewColorTexture, m_backingWidth, m_backingHeight);
}

} // framework
