/*
 * Runs a context on a GL recorder and compares the text of the GL calls it makes with the calls
 * expected. The tests set up the recorder before the context, usually clear the log of what
 * construction recorded, then call the context and read the log. Several make the same call twice
 * and expect a single GL call, because state that is already set is filtered out through a shadow
 * copy shared by all contexts. Between them they follow rectangles through orientation and render
 * targets, matrices on their way to GL, clearing, presenting and the teardown of contexts and
 * textures.
 */
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_State.h>
#include <gr/ogles/EGL_Texture.h>
#include <gr/GraphicsException.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>
#include <climits>
#include <string.h>

using gr::Context;
using gr::EGL_Context;
using gr::Rect;
using Calls = std::vector<std::string>;

namespace
{

// Shared by all tests of the file and never set back to zero, so a test has to compare it with the
// value it read beforehand.
int s_presents = 0;
void onPresent() { ++s_presents; }

lang::Ptr<EGL_Context> makeContext(int w = 320, int h = 480, int orientation = 0)
{
	// The orientation comes in as a plain int so that tests can loop over 0 to 3 and keep it in
	// tables.
	return gr::EGL_createContext(w, h, Context::OrientationType(orientation), &onPresent);
}

bool sameMatrix(const math::float4x4& a, const math::float4x4& b)
{
	// Compares element by element with a small tolerance, since rotation matrices may carry
	// rounding errors where an exact 0 or 1 is meant.
	for (int r = 0; r < 4; ++r)
		for (int c = 0; c < 4; ++c)
			if (fabsf(a.m[r][c] - b.m[r][c]) > 1e-6f)
				return false;
	return true;
}

std::string loadOf(const math::float4x4& m)
{
	// The matrices keep translation in the last column, m[r][3], with rows stored one after
	// another, whereas glLoadMatrixf reads columns. Transposing moves an x translation from
	// element 3 to element 12, where GL looks for it.
	const math::float4x4 t = m.transpose();
	return GLText::glLoadMatrixf(t.data());
}

} // namespace

TEST(EGL_ContextTest, ConstructionSetsWindingDepthTestAndViewport)
{
	GLRecorder gl;
	lang::Ptr<EGL_Context> c = makeContext(320, 480, 1);
	EXPECT_EQ(c->width(), 480);
	EXPECT_EQ(c->height(), 320);
	EXPECT_EQ(c->nativeWidth(), 320);
	EXPECT_EQ(c->nativeHeight(), 480);
	EXPECT_TRUE(c->viewport() == Rect(0, 0, 480, 320));
	// The logical surface is turned to 480 by 320, yet GL gets the native box of 320 by 480.
	EXPECT_EQ(gl.calls({"glFrontFace", "glEnable", "glViewport"}),
		(Calls{GLText::glFrontFace(GL_CW), GLText::glEnable(GL_DEPTH_TEST), GLText::glViewport(0, 0, 320, 480)}));
	c->setNativeSize(640, 960);
	EXPECT_EQ(c->nativeWidth(), 640);
	EXPECT_EQ(c->surfaceFormat(), gr::SurfaceFormat::R5G6B5);
	EXPECT_EQ(c->platform(), 1);
	EXPECT_TRUE(c->ready());
}

TEST(EGL_ContextTest, ViewportIsTurnedWithTheOrientation)
{
	struct Case
	{
		int orientation;
		int x, y, w, h;
	};
	// The logical top-left corner moves round the native surface: top left for 0, top right for 1,
	// bottom right for 2 and bottom left for 3. GL counts y from the bottom, so orientation 0
	// gives 480 - 50 = 430. Orientation 1 swaps width and height and gives x = 320 - 50 = 270 and
	// y = 480 - 100 = 380.
	const Case cases[] = {{1, 270, 380, 50, 100}, {2, 220, 0, 100, 50}, {3, 0, 0, 50, 100}, {0, 0, 430, 100, 50}};
	for (const Case& k : cases)
	{
		GLRecorder gl;
		lang::Ptr<EGL_Context> c = makeContext(320, 480, k.orientation);
		gl.clear();
		c->setViewport(Rect(0, 0, 100, 50));
		c->setViewport(Rect(0, 0, 100, 50));
		EXPECT_EQ(gl.calls(), Calls{GLText::glViewport(k.x, k.y, k.w, k.h)}) << "orientation " << k.orientation;
		EXPECT_TRUE(c->viewport() == Rect(0, 0, 100, 50));
	}
}

TEST(EGL_ContextTest, SameSizeOrOrientationChangesNothing)
{
	GLRecorder gl;
	lang::Ptr<EGL_Context> c = makeContext(320, 480, 0);
	gl.clear();
	c->reset(320, 480);
	c->setOrientation(Context::ORIENTATION_0);
	EXPECT_TRUE(gl.calls().empty());
	c->setOrientation(Context::ORIENTATION_3);
	c->reset(480, 320);
	// Turned to 3, the whole logical surface is the same GL box again: only the new size reaches GL.
	EXPECT_EQ(gl.calls(), (Calls{GLText::glViewport(0, 0, 480, 320)}));
	// The native size is now 480 by 320, and orientation 3 swaps the sides, which makes the
	// logical width 320.
	EXPECT_EQ(c->width(), 320);
}

TEST(EGL_ContextTest, ClipRectBecomesTheScissorBox)
{
	GLRecorder gl;
	lang::Ptr<EGL_Context> c = makeContext(320, 480, 0);
	gl.clear();
	c->setClipRect(Rect(10, 20, 110, 70));
	// The right edge lies left of the left one. The width becomes 0 because glScissor rejects
	// negative sizes, and the scissor test is not enabled a second time.
	c->setClipRect(Rect(10, 20, 5, 70));
	EXPECT_EQ(gl.calls(),
		(Calls{GLText::glEnable(GL_SCISSOR_TEST), GLText::glScissor(10, 410, 100, 50),
			GLText::glScissor(10, 410, 0, 50)}));
}

TEST(EGL_ContextTest, ClipRectsOfAnyIntsGiveBoxesInsideTheIntRange)
{
	// A script's clip rectangle (16, 0) sized (-18, -infinity) arrives as the edges below; the
	// whole int range is the other extreme. Every orientation and a render target turn them
	// without overflow; box edges stop at +-1e9, so that widths and heights fit an int.
	const int M = INT_MIN, X = INT_MAX, L = 1000000000;
	const Rect script(16, 0, -2, M), everything(M, M, X, X);
	// The bottom edge is INT_MIN, so 480 - bottom or 320 - bottom would overflow an int and stops
	// at 1000000000 instead. The small edges stay exact: orientation 1 gives y = 480 - (-2) = 482,
	// orientation 2 gives x = 320 - (-2) = 322. The last row has orientation 1 but draws to a
	// target, so its box is the same as in the unturned first row.
	const struct
	{
		int orientation;
		bool target;
		std::string scriptBox;
	} cases[] = {
		{0, false, GLText::glScissor(16, L, 0, 0)},
		{1, false, GLText::glScissor(L, 482, 0, 0)},
		{2, false, GLText::glScissor(322, 0, 0, 0)},
		{3, false, GLText::glScissor(0, 16, 0, 0)},
		{1, true, GLText::glScissor(16, L, 0, 0)},
	};
	for (const auto& c : cases)
	{
		SCOPED_TRACE(c.scriptBox);
		GLRecorder gl;
		lang::Ptr<EGL_Context> context = makeContext(320, 480, c.orientation);
		lang::Ptr<gr::Texture> target = context->createTexture(256, 256, 0, gr::SurfaceFormat::A8B8G8R8, nullptr, 8);
		if (c.target)
			context->setRenderTarget(target);
		gl.clear();
		context->setClipRect(script);
		context->setClipRect(everything);
		context->setViewport(everything);
		EXPECT_EQ(gl.calls({"glScissor", "glViewport"}),
			(Calls{c.scriptBox, GLText::glScissor(-L, -L, 2 * L, 2 * L), GLText::glViewport(-L, -L, 2 * L, 2 * L)}));
		context->setRenderTarget(nullptr);
	}
}

TEST(EGL_ContextTest, RenderTargetViewportIgnoresOrientation)
{
	GLRecorder gl;
	lang::Ptr<EGL_Context> c = makeContext(320, 480, 1);
	lang::Ptr<gr::Texture> target = c->createTexture(256, 256, 0, gr::SurfaceFormat::A8B8G8R8, nullptr, 8);
	// A global that names the framebuffer to bind when drawing returns to the screen. The value 7
	// makes that call distinguishable from a plain bind of 0, and the test puts 0 back at its end
	// for those that follow.
	EAGLBackbufferFrameBuffer = 7;
	gl.clear();
	c->setRenderTarget(target);
	c->setViewport(Rect(0, 0, 128, 64));
	c->setOrthographicProjection();
	// On the screen, orientation 1 would put rot90 into the projection. On a target it stays the
	// identity.
	EXPECT_TRUE(sameMatrix(c->projectionTransform(), math::float4x4(1.0f)));
	c->setRenderTarget(nullptr);
	const GLuint fbo = static_cast<gr::EGL_Texture*>(target.ptr())->framebuffer();
	// Changing the target also resets the viewport to the whole new surface. In between, the
	// smaller box sits at y = 256 - 64 = 192 with its sides not swapped, despite orientation 1.
	EXPECT_EQ(gl.calls({"glBindFramebufferOES", "glViewport"}),
		(Calls{GLText::glBindFramebufferOES(GL_FRAMEBUFFER_OES, fbo), GLText::glViewport(0, 0, 256, 256),
			GLText::glViewport(0, 192, 128, 64), GLText::glBindFramebufferOES(GL_FRAMEBUFFER_OES, 7),
			GLText::glViewport(0, 0, 320, 480)}));
	// A texture that is not a render target is refused.
	lang::Ptr<gr::Texture> plain = c->createTexture(16, 16, 0, gr::SurfaceFormat::A8B8G8R8, nullptr, 0);
	EXPECT_THROW(c->setRenderTarget(plain), gr::GraphicsException);
	// Destroying the current target returns drawing to the screen.
	c->setRenderTarget(target);
	// This handle has to be the last reference. If the context held a counted one, the texture
	// would live on and remain the current target.
	target = nullptr;
	EXPECT_EQ(c->renderTarget(), nullptr);
	EAGLBackbufferFrameBuffer = 0;
}

TEST(EGL_ContextTest, ProjectionCarriesTheOrientationRotation)
{
	GLRecorder gl;
	// Indexed by orientation. Entry 0 is null because that orientation has no rotation, and the
	// loop compares it with the identity instead.
	const math::float4x4* rotations[] = {nullptr, &gr::rot90, &gr::rot180, &gr::rot270};
	for (int o = 0; o < 4; ++o)
	{
		lang::Ptr<EGL_Context> c = makeContext(320, 480, o);
		c->setOrthographicProjection();
		EXPECT_TRUE(sameMatrix(c->projectionTransform(), o ? *rotations[o] : math::float4x4(1.0f))) << o;
	}
	// rot90 turns (x, y) into (y, -x).
	EXPECT_FLOAT_EQ((gr::rot90 * math::float4(1, 0, 0, 1)).y, -1.0f);
	EXPECT_NEAR((gr::rot90 * math::float4(0, 1, 0, 1)).x, 1.0f, 1e-6f);

	lang::Ptr<EGL_Context> c = makeContext(320, 480, 2);
	gl.clear();
	c->setOrthographicProjection();
	c->setOrthographicProjection();
	// Setting the same projection again loads nothing, and the matrix mode is switched once, on
	// leaving the model-view mode GL starts in.
	EXPECT_EQ(gl.calls(), (Calls{GLText::glMatrixMode(GL_PROJECTION), loadOf(gr::rot180)}));
}

TEST(EGL_ContextTest, ModelViewMatrixDecodesScaleAndBias)
{
	GLRecorder gl;
	lang::Ptr<EGL_Context> c = makeContext();
	math::float4x4 world(1.0f), view(1.0f);
	world.m[0][3] = 5;
	view.m[1][1] = 2;
	c->setWorldMatrix(world);
	c->setViewMatrix(view);
	gl.clear();
	// The vector holds a scale in x and a bias in y, z and w. Scale 1 with bias 0 leaves the
	// product as view times world, in that order.
	c->applyModelViewMatrix(math::float4(1, 0, 0, 0));
	c->applyModelViewMatrix(math::float4(1, 0, 0, 0));
	EXPECT_EQ(gl.calls(), Calls{loadOf(view * world)});

	c->setWorldMatrix(math::float4x4(1.0f));
	c->setViewMatrix(math::float4x4(1.0f));
	gl.clear();
	c->applyModelViewMatrix(math::float4(2, 1, 0, 0));
	math::float4x4 expected(2.0f);
	// The constructor puts 2 on the whole diagonal, but the scale covers x, y and z only, so the
	// last element goes back to 1. The bias of 1 becomes the x translation.
	expected.m[3][3] = 1;
	expected.m[0][3] = 1;
	EXPECT_EQ(gl.calls(), Calls{loadOf(expected)});
	c->applyViewMatrix();
	EXPECT_EQ(gl.calls().back(), loadOf(math::float4x4(1.0f)));
}

TEST(EGL_ContextTest, ClearIsClippedAndLeavesDepthWritesOff)
{
	GLRecorder gl;
	lang::Ptr<EGL_Context> c = makeContext(320, 480, 0);
	c->getRenderState2D()->clipRect = Rect(10, 20, 110, 70);
	gl.clear();
	// The flags select colour, depth and stencil in that order. The clip rectangle of the 2D state
	// reaches GL as a scissor box first, as glClear respects the scissor. Depth writes are on
	// initially, which clearing depth requires, and are turned off afterwards. The second clear
	// leaves depth out and so does not touch the mask, and the third selects nothing and makes no
	// call.
	c->clear(0xFF000000, true, true, false);
	c->clear(0x80FF0000, true, false, true);
	c->clear(0, false, false, false);
	EXPECT_EQ(gl.calls(),
		(Calls{GLText::glEnable(GL_SCISSOR_TEST), GLText::glScissor(10, 410, 100, 50), GLText::glClearColor(0, 0, 0, 1),
			GLText::glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT), GLText::glDepthMask(GL_FALSE),
			GLText::glClearColor(1, 0, 0, 128 / 255.0f),
			GLText::glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT)}));
}

TEST(EGL_ContextTest, WindingPresentAndStoredValues)
{
	GLRecorder gl;
	lang::Ptr<EGL_Context> c = makeContext();
	gl.clear();
	c->flipWindingOrder();
	c->flipWindingOrder();
	EXPECT_EQ(c->frontFace(), GLenum(GL_CW));
	EXPECT_EQ(gl.calls(), (Calls{GLText::glFrontFace(GL_CCW), GLText::glFrontFace(GL_CW)}));
	const int before = s_presents;
	c->present();
	EXPECT_EQ(s_presents, before + 1);
	c->setTime(1.5f);
	c->setShaderPath("shaders/");
	c->setFovScaleBias(math::float2(2, 3));
	EXPECT_EQ(c->time(), 1.5f);
	EXPECT_TRUE(c->shaderPath() == "shaders/");
	EXPECT_EQ(c->getFovScaleBias().y, 3.0f);
	float rgba[4];
	// The colour has its top bit set and is negative as an int, yet alpha must come out as 128 /
	// 255. The result is ordered red, green, blue, alpha, although alpha is the highest byte of
	// the input.
	EGL_Context::getColorF(int(0x80FF4000u), rgba);
	EXPECT_EQ(rgba[0], 1.0f);
	EXPECT_EQ(rgba[1], 64 / 255.0f);
	EXPECT_EQ(rgba[3], 128 / 255.0f);
	EXPECT_THROW(c->createCubeTexture("x.dds"), gr::GraphicsException);
}

TEST(EGL_ContextTest, EachNewContextStartsFromGLsInitialState)
{
	GLRecorder gl;
	for (int i = 0; i < 50; ++i)
	{
		gl.clear();
		lang::Ptr<EGL_Context> c = makeContext();
		// Whatever the previous context left in the shadow, a new one sets its state afresh.
		EXPECT_EQ(gl.calls({"glFrontFace", "glEnable"}),
			(Calls{GLText::glFrontFace(GL_CW), GLText::glEnable(GL_DEPTH_TEST)}));
		lang::Ptr<gr::Texture> t = c->createTexture(64, 64, 6, gr::SurfaceFormat::A8B8G8R8, nullptr, 8);
		lang::Ptr<gr::Texture> kept = c->createTexture(8, 8, 0, gr::SurfaceFormat::R5G6B5, nullptr, 0);
		// Leaves unusual values in the shadow shared by all contexts. If they survived, the next
		// context could wrongly take its own calls for redundant and skip them.
		gr::EGL_State::sm_current.blendFunc(GL_ONE, GL_ONE);
		gr::EGL_State::sm_current.bindTexture(9);
		// The context goes before its textures here, so their destructors run without one and must
		// still free the GL objects, as the live counts below show.
		c = nullptr;
		// A texture that outlives its context is destroyed safely.
		kept = nullptr;
		t = nullptr;
		EXPECT_EQ(gl.liveTextures() + gl.liveFramebuffers() + gl.liveRenderbuffers(), 0);
	}
	// After the last context is gone, the shared shadow holds no capabilities either.
	EXPECT_EQ(gr::EGL_State::sm_current.m_capabilities.size(), 0);
}
