/*
 * Drives a local EGL_State and checks which requests get through to the recording GL. The class
 * shadows GL state and drops a request that matches its shadow, so the expected lists are shorter
 * than the sequences of requests. Texturing, texture bindings, texture coordinate arrays and
 * texture matrices are kept per unit, which makes the unit selected beforehand part of each such
 * request. Deleting an object or forgetting state must clear the shadow, or a later request that
 * GL needs would be dropped.
 */
#include <gr/ogles/EGL_State.h>
#include <gr/GraphicsException.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>

using gr::EGL_State;

namespace
{

class EGL_StateTest : public ::testing::Test
{
protected:
	// reset() records no GL call, so tests can compare the full call list without clearing it
	// first.
	EGL_StateTest() { state.reset(); }
	GLRecorder gl;
	EGL_State state;
};

// Element [0][3] is row 0, column 3. GL takes matrices column by column, so x arrives at index 12
// of the sixteen floats.
math::float4x4 translation(float x)
{
	math::float4x4 m(1.0f);
	m.m[0][3] = x;
	return m;
}

} // namespace

TEST_F(EGL_StateTest, CapabilityReachesGLOnlyOnChange)
{
	state.enable(GL_BLEND);
	state.enable(GL_BLEND);
	state.disable(GL_BLEND);
	state.disable(GL_BLEND);
	// Dithering starts off in the shadow: disabling it sends nothing until it was enabled.
	state.disable(GL_DITHER);
	// Multisampling starts on.
	state.enable(GL_MULTISAMPLE);
	EXPECT_EQ(gl.calls(), (std::vector<std::string>{GLText::glEnable(GL_BLEND), GLText::glDisable(GL_BLEND)}));
	// A capability never asked for reads disabled.
	EXPECT_FALSE(state.isEnabled(GL_FOG + 1000));
}

TEST_F(EGL_StateTest, TexturingIsKeptPerUnit)
{
	state.activeTexture(GL_TEXTURE1);
	state.enable(GL_TEXTURE_2D);
	// The key is GL_TEXTURE_2D plus the unit index: 0x0DE1 for unit 0 and 0x0DE2 for unit 1.
	EXPECT_TRUE(state.m_capabilities[0x0DE2]);
	EXPECT_FALSE(state.m_capabilities[0x0DE1]);
	state.activeTexture(GL_TEXTURE0);
	state.enable(GL_TEXTURE_2D);
	state.enable(GL_TEXTURE_2D);
	EXPECT_EQ(gl.calls(),
		(std::vector<std::string>{GLText::glActiveTexture(GL_TEXTURE1), GLText::glEnable(GL_TEXTURE_2D),
			GLText::glActiveTexture(GL_TEXTURE0), GLText::glEnable(GL_TEXTURE_2D)}));
}

TEST_F(EGL_StateTest, TextureBindingIsKeptPerUnit)
{
	state.bindTexture(5);
	state.bindTexture(5);
	state.activeTexture(GL_TEXTURE1);
	// Texture 5 is already bound on unit 0, but unit 1 has its own slot, so this bind is sent.
	// Unbinding is a bind of 0, and the second one is dropped.
	state.bindTexture(5);
	state.unbindTexture();
	state.unbindTexture();
	EXPECT_EQ(gl.calls(),
		(std::vector<std::string>{GLText::glBindTexture(GL_TEXTURE_2D, 5), GLText::glActiveTexture(GL_TEXTURE1),
			GLText::glBindTexture(GL_TEXTURE_2D, 5), GLText::glBindTexture(GL_TEXTURE_2D, 0)}));
	EXPECT_THROW(state.activeTexture(GL_TEXTURE0 + 8), gr::GraphicsException);
}

TEST_F(EGL_StateTest, DeletingATextureClearsEverySlotHoldingItsName)
{
	state.bindTexture(3);
	state.activeTexture(GL_TEXTURE1);
	state.bindTexture(3);
	// Both units hold the name 3 at this point. A slot left stale would make the bind of the new
	// texture look like a repeat and skip it.
	state.deleteTexture(3);
	gl.clear();
	// The driver hands the name 3 out again: binding the new texture must reach GL on both units.
	state.bindTexture(3);
	state.activeTexture(GL_TEXTURE0);
	state.bindTexture(3);
	EXPECT_EQ(gl.calls({"glBindTexture"}).size(), 2u);
}

TEST_F(EGL_StateTest, DeletingABufferClearsItsBindings)
{
	GLuint first = 0, second = 0;
	gr::gGL.glGenBuffers(1, &first);
	state.bindArrayBuffer(first);
	state.bindElementArrayBuffer(first);
	state.deleteBuffer(first);
	gr::gGL.glGenBuffers(1, &second);
	ASSERT_EQ(second, first); // the recording GL reuses names as drivers do
	gl.clear();
	state.bindArrayBuffer(second);
	state.bindElementArrayBuffer(second);
	// A repeat: three binds after the clear, two calls expected.
	state.bindElementArrayBuffer(second);
	EXPECT_EQ(gl.calls(),
		(std::vector<std::string>{
			GLText::glBindBuffer(GL_ARRAY_BUFFER, second), GLText::glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, second)}));
}

TEST_F(EGL_StateTest, SimpleItemsSkipRepeatedValues)
{
	// The second round repeats the nine requests of the first with the same values, so nine calls
	// are expected instead of eighteen.
	for (int i = 0; i < 2; ++i)
	{
		state.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		state.depthFunc(GL_LESS);
		state.depthMask(false);
		state.frontFace(GL_CW);
		state.lineWidth(2.0f);
		state.clearColor(1, 0, 1, 1);
		state.clientActiveTexture(GL_TEXTURE1);
		state.texCoordArray(true);
		state.clientArray(GL_VERTEX_ARRAY, true);
	}
	// Initial values send nothing.
	state.blendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
	EXPECT_EQ(gl.calls(),
		(std::vector<std::string>{GLText::glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA),
			GLText::glDepthFunc(GL_LESS), GLText::glDepthMask(GL_FALSE), GLText::glFrontFace(GL_CW),
			GLText::glLineWidth(2.0f), GLText::glClearColor(1, 0, 1, 1), GLText::glClientActiveTexture(GL_TEXTURE1),
			GLText::glEnableClientState(GL_TEXTURE_COORD_ARRAY), GLText::glEnableClientState(GL_VERTEX_ARRAY)}));
	// The array flag belongs to the client unit, and clientActiveTexture had selected unit 1
	// before it was set.
	EXPECT_TRUE(state.m_texCoordArray[1]);
	EXPECT_FALSE(state.m_texCoordArray[0]);
}

TEST_F(EGL_StateTest, ViewportAndScissorBoxes)
{
	// The unset box equals x -10000, y -10000, 20000 by 20000: that request is skipped.
	state.viewport(-10000, -10000, 20000, 20000);
	state.viewport(0, 0, 320, 480);
	state.viewport(0, 0, 320, 480);
	// One changed coordinate is enough to send the whole box again.
	state.viewport(0, 10, 320, 480);
	state.scissor(5, 5, -3, 10);
	state.scissor(5, 5, -3, 10); // stored with width 0, compared as asked: sent again
	EXPECT_EQ(gl.calls(),
		(std::vector<std::string>{GLText::glViewport(0, 0, 320, 480), GLText::glViewport(0, 10, 320, 480),
			GLText::glScissor(5, 5, 0, 10), GLText::glScissor(5, 5, 0, 10)}));
	// The Rect holds edges, not sizes: right is 5 + 0 with the clamped width, bottom is 5 + 10 =
	// 15.
	EXPECT_TRUE(state.m_scissor == gr::Rect(5, 5, 5, 15));
}

TEST_F(EGL_StateTest, MatrixLoadsSendModeOnlyWithAChange)
{
	state.loadMatrix(GL_MODELVIEW, math::float4x4(1.0f)); // equal to the shadow: nothing
	state.loadMatrix(GL_PROJECTION, translation(2));
	state.loadMatrix(GL_PROJECTION, translation(2));
	state.loadMatrix(GL_MODELVIEW, math::float4x4(1.0f)); // mode wanted changes, no call
	// The wanted mode is only noted here. GL is still in projection mode, so the next load that
	// differs must send glMatrixMode(GL_MODELVIEW) before its matrix.
	EXPECT_EQ(state.m_targetMatrixMode, GLenum(GL_MODELVIEW));
	state.loadMatrix(GL_MODELVIEW, translation(3));
	const float projection[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 2, 0, 0, 1};
	const float modelView[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 3, 0, 0, 1};
	EXPECT_EQ(gl.calls(),
		(std::vector<std::string>{GLText::glMatrixMode(GL_PROJECTION), GLText::glLoadMatrixf(projection),
			GLText::glMatrixMode(GL_MODELVIEW), GLText::glLoadMatrixf(modelView)}));
	// The texture matrix of unit 1 has its own slot.
	state.activeTexture(GL_TEXTURE1);
	// matrixSlot depends on the active unit for GL_TEXTURE, so the unit must be selected before
	// the slot is asked for.
	EXPECT_EQ(state.matrixSlot(GL_TEXTURE), 3);
}

TEST_F(EGL_StateTest, ResetAndForgettingCapabilities)
{
	state.enable(GL_DEPTH_TEST);
	state.forgetCapabilities();
	state.enable(GL_DEPTH_TEST); // GL may still have it on, but the shadow forgot: sent again
	state.bindTexture(4);
	state.blendFunc(GL_ONE, GL_ONE);
	state.reset();
	state.bindTexture(4);
	state.blendFunc(GL_ONE, GL_ONE);
	// Two of each kind: the second glEnable follows forgetCapabilities, the second bind and blend
	// function follow reset.
	EXPECT_EQ(gl.calls({"glEnable", "glBindTexture", "glBlendFunc"}).size(), 6u);
	EXPECT_TRUE(state.m_capabilities[GL_MULTISAMPLE]);
}
