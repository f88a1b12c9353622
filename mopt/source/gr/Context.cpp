/*
 * Holds the parts of a drawing context that need no device: clearing statistics, pairing
 * beginScene with endScene through RenderScene's lifetime, and turning points to the screen's
 * orientation.
 */
#include <gr/Context.h>

namespace gr
{

void Context::Statistics::reset()
{
	renderedFrames = 0;
	renderedLines = 0;
	renderedPoints = 0;
	renderedTriangles = 0;
	renderedPrimitives = 0;
	renderedImages = 0;
	renderedImageFlushes = 0;
	allocatedTextureMemory = 0;
	allocatedTextures = 0;
	allocatedImageMemory = 0;
	allocatedImages = 0;
}

Context::RenderScene::RenderScene(Context* context) : m_context(context) { m_context->beginScene(); }

Context::RenderScene::~RenderScene()
{
	// endScene runs while our reference still holds the context; the Ptr drops it afterwards.
	m_context->endScene();
}

Context::Context() : m_textureShadowing(false) {}

Context::~Context() {}

void Context::transformPointToScreen(int& x, int& y) const
{
	// Copies are needed because x is overwritten before y is computed. In ORIENTATION_1 with
	// height 480, (10, 20) becomes (20, 470).
	const int px = x;
	const int py = y;
	switch (orientation())
	{
	case ORIENTATION_1:
		x = py;
		y = height() - px;
		break;
	case ORIENTATION_2:
		x = width() - px;
		y = height() - py;
		break;
	case ORIENTATION_3:
		x = width() - py;
		y = px;
		break;
	default: break;
	}
}

void Context::hibernateContext() {}

void Context::resumeContext() {}

} // gr
