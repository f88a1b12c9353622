/*
 * Manages the state of an OpenGL ES context: surface size, orientation, viewport, clipping, render
 * target, matrices, clearing and presenting. Callers work in logical coordinates with a top-left
 * origin; toSurfaceBox turns rectangles into GL boxes, while setProjection turns the geometry to
 * match. GL state mostly passes through the shadow EGL_State::sm_current, which is shared by all
 * contexts. Primitives wait in m_batcher, so the methods that change the viewport, target or
 * winding, clear or present flush it first.
 */
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Shader.h>
#include <gr/ogles/EGL_State.h>
#include <gr/ogles/EGL_Texture.h>
#include <gr/GraphicsException.h>
#include <lang/Format.h>
#include <lang/Math.h>
#include <lang/throwError.h>
#include <math/float3.h>
#include <math/float3x3.h>

namespace gr
{

namespace
{

math::float4x4 rotationAboutZ(float angle)
{
	return math::float4x4(math::float3x3(math::float3(0, 0, 1), angle), math::float3(0, 0, 0));
}

EGL_State& state() { return EGL_State::sm_current; }

/**
 * The GL box (x0, y0, x1, y1) of edges worked out in double, where no int rectangle overflows,
 * each kept within +-1e9: far beyond any surface, and near enough that the box's width and
 * height (differences of two edges) fit an int.
 */
Rect boxOf(double x0, double y0, double x1, double y1)
{
	const auto edge = [](double v) { return static_cast<int>(v < -1e9 ? -1e9 : (v > 1e9 ? 1e9 : v)); };
	return Rect(edge(x0), edge(y0), edge(x1), edge(y1));
}

} // namespace

// Multiplied onto the left of the projection by setProjection, these turn the finished clip-space
// image. ORIENTATION_1 and ORIENTATION_3 use opposite quarter turns.
const math::float4x4 rot90 = rotationAboutZ(-lang::Math::PI / 2);
const math::float4x4 rot180 = rotationAboutZ(lang::Math::PI);
const math::float4x4 rot270 = rotationAboutZ(lang::Math::PI / 2);

EGL_Context::EGL_Context(int width, int height, OrientationType orientation, PresentCallback presentCallback) :
	cameraPosition(0, 0, 0, 0),
	m_batcher(this),
	m_worldTransform(1.0f),
	m_viewTransform(1.0f),
	m_projection(1.0f),
	m_modelViewTransform(1.0f),
	m_customModelTransform(1.0f),
	m_viewport(-32000, -32000, 32000, 32000),
	m_surfaceWidth(0),
	m_surfaceHeight(0),
	m_nativeWidth(width),
	m_nativeHeight(height),
	m_frontFace(GL_CW),
	m_customModelTransformEnabled(false),
	m_modelViewStale(false),
	m_hasPVRTC(false),
	m_hasETC1(false),
	m_orientation(ORIENTATION_0),
	m_renderTarget(nullptr),
	m_time(0),
	m_fovScaleBias(1, 0),
	m_presentCallback(presentCallback)
{
	// Has to come first: the extension queries and state calls below need the GL functions loaded.
	loadPlatformGL();
	// A new GL context starts in GL's initial state: so does the shadow, whatever an earlier
	// context left in it.
	state().reset();
	m_hasPVRTC = hasGLExtension("GL_IMG_texture_compression_pvrtc");
	m_hasETC1 = hasGLExtension("GL_OES_compressed_ETC1_RGB8_texture");
	state().frontFace(GL_CW);
	state().enable(GL_DEPTH_TEST);
	// Sets the surface size while the orientation is still ORIENTATION_0; setOrientation then
	// redoes the viewport if another one was asked for.
	reset(width, height);
	setOrientation(orientation);
}

EGL_Context::~EGL_Context()
{
	m_batcher.reset();
	m_plainShader = nullptr;
	m_alphaPlainShader = nullptr;
	m_spriteShader = nullptr;
	m_spriteAlphaShader = nullptr;
	m_dynamicPrimitives.clear();
	m_shaderTemplates.clear();
	// A context made later issues every glEnable afresh.
	state().forgetCapabilities();
	// Textures that outlive the context must not call back into it.
	for (EGL_Texture* texture : m_textures)
		texture->detachContext();
	m_textures.clear();
}

// Logical width: the quarter-turn orientations swap the sides, so a 320 x 480 surface in
// ORIENTATION_1 is 480 wide and 320 high.
int EGL_Context::width() const
{
	return m_orientation == ORIENTATION_1 || m_orientation == ORIENTATION_3 ? m_surfaceHeight : m_surfaceWidth;
}

int EGL_Context::height() const
{
	return m_orientation == ORIENTATION_1 || m_orientation == ORIENTATION_3 ? m_surfaceWidth : m_surfaceHeight;
}

void EGL_Context::setNativeSize(int width, int height)
{
	m_nativeWidth = width;
	m_nativeHeight = height;
}

void EGL_Context::reset(int width, int height)
{
	// An unchanged size keeps the current viewport, even one narrower than the surface.
	if (width == m_surfaceWidth && height == m_surfaceHeight)
		return;
	m_surfaceWidth = width;
	m_surfaceHeight = height;
	setViewport(Rect(0, 0, this->width(), this->height()));
}

// Resets the viewport to the full logical surface, but a projection loaded earlier keeps its old
// rotation until setProjection is called again.
void EGL_Context::setOrientation(OrientationType orientation)
{
	if (orientation == m_orientation)
		return;
	m_orientation = orientation;
	setViewport(Rect(0, 0, width(), height()));
}

Rect EGL_Context::toSurfaceBox(const Rect& r) const
{
	// Any int rectangle may arrive (scripts choose clip rectangles): the edges are turned in double.
	const double left = r.left, top = r.top, right = r.right, bottom = r.bottom;
	if (m_renderTarget != nullptr)
	{
		// Render targets ignore the orientation and only flip vertically: in a target 256 high,
		// rows 0 to 64 become y 192 to 256.
		const double h = m_renderTarget->rect().bottom;
		return boxOf(left, h - bottom, right, h - top);
	}
	const double w = width();
	const double h = height();
	double sLeft = left, sTop = top, sRight = right, sBottom = bottom;
	switch (m_orientation)
	{
	// On a 320 x 480 surface, (0, 0, 100, 50) turns into (270, 0, 320, 100) here, and the flip
	// below makes it the box (270, 380, 320, 480).
	case ORIENTATION_1: sLeft = h - bottom, sTop = left, sRight = h - top, sBottom = right; break;
	case ORIENTATION_2: sLeft = w - right, sTop = h - bottom, sRight = w - left, sBottom = h - top; break;
	case ORIENTATION_3: sLeft = top, sTop = w - right, sRight = bottom, sBottom = w - left; break;
	default: break;
	}
	// GL's origin is the bottom left: the box is x, y, x + width, y + height.
	const double surfaceHeight = m_surfaceHeight;
	return boxOf(sLeft, surfaceHeight - sBottom, sRight, surfaceHeight - sTop);
}

void EGL_Context::setViewport(const Rect& rect)
{
	// Primitives already queued belong to the old viewport, so they are drawn before it changes.
	m_batcher.flush();
	m_viewport = rect;
	const Rect box = toSurfaceBox(rect);
	state().viewport(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

// Leaves the scissor test enabled and does not flush, so a caller with queued primitives must
// flush first, as clear does.
void EGL_Context::setClipRect(const Rect& rect)
{
	state().enable(GL_SCISSOR_TEST);
	const Rect box = toSurfaceBox(rect);
	state().scissor(box.left, box.top, box.right - box.left, box.bottom - box.top);
}

GLuint EGL_Context::currentFramebuffer() const
{
	// The static_cast relies on setRenderTarget, which accepts only an EGL_Texture that has a
	// framebuffer.
	if (m_renderTarget != nullptr)
		return static_cast<EGL_Texture*>(m_renderTarget)->framebuffer();
	return EAGLBackbufferFrameBuffer;
}

void EGL_Context::setRenderTarget(Texture* target)
{
	// Null selects the backbuffer. A texture of another type or without a framebuffer is refused
	// before any state changes.
	EGL_Texture* texture = dynamic_cast<EGL_Texture*>(target);
	if (target != nullptr && (texture == nullptr || texture->framebuffer() == 0))
		lang::throwError(GraphicsException(lang::Format("Texture {0} is not a render target", target->getName())));
	// The order matters: queued primitives go to the old framebuffer, then m_renderTarget changes,
	// because currentFramebuffer and setViewport both read it.
	m_batcher.flush();
	m_renderTarget = target;
	gGL.glBindFramebufferOES(GL_FRAMEBUFFER_OES, currentFramebuffer());
	if (texture != nullptr)
		setViewport(Rect(0, 0, texture->width(), texture->height()));
	else
		setViewport(Rect(0, 0, width(), height()));
}

void EGL_Context::setProjection(const math::float4x4& proj)
{
	state().targetMatrixMode(GL_PROJECTION);
	m_projection = proj;
	// Only the backbuffer is rotated. The choice is made at the time of the call, so the
	// projection has to be set again after switching between a render target and the backbuffer.
	if (m_renderTarget == nullptr)
	{
		switch (m_orientation)
		{
		case ORIENTATION_1: m_projection = rot90 * proj; break;
		case ORIENTATION_2: m_projection = rot180 * proj; break;
		case ORIENTATION_3: m_projection = rot270 * proj; break;
		default: break;
		}
	}
	state().loadMatrix(GL_PROJECTION, m_projection);
}

// The identity matrix: model-view output is taken as clip coordinates, still subject to the
// orientation's rotation.
void EGL_Context::setOrthographicProjection() { setProjection(math::float4x4(1.0f)); }

void EGL_Context::setPerspectiveProjection(float fov, float front, float back, float aspect)
{
	math::float4x4 m;
	m.setPerspectiveProjection(fov, front, back, aspect);
	setProjection(m);
}

// Only records the matrix; GL sees it at the next applyModelViewMatrix, which multiplies once
// however many changes came before.
void EGL_Context::setWorldMatrix(const math::float4x4& tm)
{
	m_worldTransform = tm;
	m_modelViewStale = true;
}

void EGL_Context::setViewMatrix(const math::float4x4& tm)
{
	m_viewTransform = tm;
	m_modelViewStale = true;
}

// Loads the view matrix alone and leaves the cached model-view product and its stale flag as they
// are.
void EGL_Context::applyViewMatrix() { state().loadMatrix(GL_MODELVIEW, m_viewTransform); }

// scaleBias holds the scale in x and the offset in y, z and w. The cached product stays free of
// it, so draws with different packing can share that product.
void EGL_Context::applyModelViewMatrix(const math::float4& scaleBias)
{
	if (m_modelViewStale)
	{
		m_modelViewTransform = m_viewTransform * m_worldTransform;
		m_modelViewStale = false;
	}
	// M times a translation by the bias times a uniform scale: packed positions decoded in the matrix.
	const math::float4x4& m = m_modelViewTransform;
	const float s = scaleBias.x;
	math::float4x4 r;
	for (int i = 0; i < 4; ++i)
	{
		for (int j = 0; j < 3; ++j)
			r.m[i][j] = s * m.m[i][j];
		// A position p ends up as M * (s * p + bias): with M the identity, scale 0.5 and x bias
		// 10, a packed x of 4 becomes 12.
		r.m[i][3] = m.m[i][3] + scaleBias.y * m.m[i][0] + scaleBias.z * m.m[i][1] + scaleBias.w * m.m[i][2];
	}
	state().loadMatrix(GL_MODELVIEW, r);
}

void EGL_Context::getColorF(int argb, float* rgba)
{
	// Unsigned, so that shifting down the alpha byte brings in no sign bits. 0x80FF0000 gives red
	// 1, green 0, blue 0 and alpha 128 / 255, about 0.5.
	const unsigned int c = static_cast<unsigned int>(argb);
	rgba[0] = float((c >> 16) & 0xFF) / 255.0f;
	rgba[1] = float((c >> 8) & 0xFF) / 255.0f;
	rgba[2] = float(c & 0xFF) / 255.0f;
	rgba[3] = float(c >> 24) / 255.0f;
}

void EGL_Context::clear(unsigned int argb, bool colour, bool depth, bool stencil)
{
	m_batcher.flush();
	// glClear obeys the scissor box, so only the 2D state's clip rectangle is cleared.
	setClipRect(m_renderState2D.clipRect);
	GLbitfield mask = 0;
	if (colour)
	{
		float c[4];
		getColorF(int(argb), c);
		state().clearColor(c[0], c[1], c[2], c[3]);
		mask |= GL_COLOR_BUFFER_BIT;
	}
	if (depth)
	{
		// glClear leaves the depth buffer alone while depth writes are masked off.
		state().depthMask(true);
		mask |= GL_DEPTH_BUFFER_BIT;
	}
	if (stencil)
		mask |= GL_STENCIL_BUFFER_BIT;
	if (mask != 0)
		gGL.glClear(mask);
	// Depth writes stay off after a clear; the shaders switch them on where they need them.
	if (depth)
		state().depthMask(false);
}

void EGL_Context::present()
{
	// Without this, primitives still queued would miss the frame being presented.
	m_batcher.flush();
	m_presentCallback();
}

void EGL_Context::flipWindingOrder()
{
	// Queued primitives were built for the old winding and must be drawn under it. A second call
	// restores the first order.
	m_batcher.flush();
	m_frontFace = m_frontFace == GL_CCW ? GL_CW : GL_CCW;
	state().frontFace(m_frontFace);
}

} // gr
