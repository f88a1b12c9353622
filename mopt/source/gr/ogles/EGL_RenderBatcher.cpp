#include <gr/ogles/EGL_RenderBatcher.h>

namespace gr
{

EGL_RenderBatcher::EGL_RenderBatcher(Context* context) : m_context(context), m_flushEnabled(true)
{
}

void EGL_RenderBatcher::flush()
{
	if (!m_flushEnabled)
		return;
	// Nothing is collected yet: there is no pending batch to draw.
}

void EGL_RenderBatcher::reset()
{
	m_flushEnabled = false;
	m_flushEnabled = true;
}

} // gr
