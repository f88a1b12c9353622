/*
 * Binds a framebuffer for as long as the object lives and then restores the previous one, skipping
 * both calls when it was already bound.
 */
#include <gr/ogles/FramebufferBinding.h>

namespace gr
{

FramebufferBinding::FramebufferBinding(const GLDispatch& gl, GLuint framebuffer) :
	m_gl(gl), m_previous(0), m_changed(false)
{
	GLint bound = 0;
	m_gl.glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
	m_previous = GLuint(bound);
	m_changed = m_previous != framebuffer;
	if (m_changed)
		m_gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, framebuffer);
}

FramebufferBinding::~FramebufferBinding()
{
	if (m_changed)
		m_gl.glBindFramebufferOES(GL_FRAMEBUFFER_OES, m_previous);
}

} // gr
