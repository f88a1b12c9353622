/*
 * Checks that a scoped framebuffer binding takes effect, nests, and puts back what was bound
 * before. The first test asks a real headless context which framebuffer is bound, and the second
 * reads the recorded GL calls to see when a bind is issued at all.
 */
#include <gr/ogles/FramebufferBinding.h>
#include <support/GLRecorder.h>
#include <support/HeadlessGL.h>
#include <gtest/gtest.h>

using gr::gGL;

namespace
{

GLuint boundFramebuffer()
{
	GLint bound = 0;
	gGL.glGetIntegerv(GL_FRAMEBUFFER_BINDING_OES, &bound);
	return GLuint(bound);
}

} // namespace

TEST(FramebufferBindingTest, BindsForTheScopeAndPutsTheOldBindingBack)
{
	HeadlessGL gl(8, 8);
	GLuint other = 0;
	gGL.glGenFramebuffersOES(1, &other);
	ASSERT_EQ(gl.framebuffer(), boundFramebuffer());
	{
		gr::FramebufferBinding binding(gGL, other);
		EXPECT_EQ(other, boundFramebuffer());
		{
			gr::FramebufferBinding inner(gGL, 0);
			EXPECT_EQ(0u, boundFramebuffer());
		}
		EXPECT_EQ(other, boundFramebuffer());
	}
	EXPECT_EQ(gl.framebuffer(), boundFramebuffer());
	gGL.glDeleteFramebuffersOES(1, &other);
}

TEST(FramebufferBindingTest, AFramebufferBoundAlreadyIsNotBoundAgain)
{
	GLRecorder gl; // reports framebuffer 0 as bound
	{
		gr::FramebufferBinding same(gGL, 0);
	}
	// Neither entering nor leaving the scope may issue a bind when the wanted framebuffer is
	// current.
	EXPECT_TRUE(gl.calls({"glBindFramebufferOES"}).empty());
	{
		gr::FramebufferBinding other(gGL, 7);
	}
	EXPECT_EQ(gl.calls({"glBindFramebufferOES"}),
		(std::vector<std::string>{GLText::glBindFramebufferOES(GL_FRAMEBUFFER_OES, 7),
			GLText::glBindFramebufferOES(GL_FRAMEBUFFER_OES, 0)}));
}
