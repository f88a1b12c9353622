#ifndef GR_OGLES_EGL_RENDERBATCHER_H
#define GR_OGLES_EGL_RENDERBATCHER_H

namespace gr
{

class Context;

/**
 * Collects the context's 2D drawing into batches. The context flushes it before every change
 * that a pending batch depends on (viewport, clip, render target, winding, clear, present) and
 * drops its batch when the context goes away.
 */
class EGL_RenderBatcher
{
public:
	explicit EGL_RenderBatcher(Context* context);

	/** Draws and empties the pending batch; returns at once while a flush or reset runs. */
	void flush();

	/** Empties the pending batch without drawing. */
	void reset();

private:
	Context* m_context;
	bool m_flushEnabled;
};

} // gr

#endif
