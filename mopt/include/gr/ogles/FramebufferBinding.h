#ifndef GR_OGLES_FRAMEBUFFERBINDING_H
#define GR_OGLES_FRAMEBUFFERBINDING_H

#include <gr/ogles/GLDispatch.h>

namespace gr
{

/**
 * Binds a framebuffer for the work of one scope and puts back the framebuffer bound before when
 * the scope ends. The rendering context does not shadow framebuffer bindings, so whatever binds
 * one behind its back must leave GL's binding as it found it. A framebuffer that is bound
 * already is neither bound nor put back again.
 */
class FramebufferBinding
{
public:
	/** Binds framebuffer through gl (the current context's functions). */
	FramebufferBinding(const GLDispatch& gl, GLuint framebuffer);
	/** Puts back the framebuffer bound at construction. */
	~FramebufferBinding();

	FramebufferBinding(const FramebufferBinding&) = delete;
	FramebufferBinding& operator=(const FramebufferBinding&) = delete;

private:
	const GLDispatch& m_gl;
	GLuint m_previous;
	bool m_changed;
};

} // gr

#endif
