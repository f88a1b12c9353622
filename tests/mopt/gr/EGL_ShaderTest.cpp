/*
 * Checks the built-in shader templates of an EGL_Context and the GL calls their passes send, with
 * a GLRecorder standing in for a real GL. The fixture creates a context, createShader hands out
 * clones of its templates, and a test sets parameters on a clone, runs beginPass and compares the
 * recorded calls with GLText strings. Calls are filtered through the shared EGL_State::sm_current,
 * so what a pass sends depends on what ran before it. Tests therefore clear the recorder, and
 * where needed reset or prime that state, just before the pass they measure.
 */
#include <gr/ogles/EGL_Context.h>
#include <gr/ogles/EGL_Shader_Default.h>
#include <gr/ogles/EGL_State.h>
#include <gr/ogles/EGL_Texture.h>
#include <gr/GraphicsException.h>
#include <support/GLRecorder.h>
#include <gtest/gtest.h>

using gr::EGL_Context;
using gr::EGL_Shader_Default;
using gr::Shader;
using Calls = std::vector<std::string>;

namespace
{

void noPresent() {}

class EGL_ShaderTest : public ::testing::Test
{
protected:
	EGL_ShaderTest() : context(gr::EGL_createContext(320, 480, gr::Context::ORIENTATION_0, &noPresent)) {}

	// An unknown name leaves by exception. The unchecked downcast relies on the context's
	// templates being EGL_Shader_Default objects.
	lang::Ptr<EGL_Shader_Default> shader(const char* name)
	{
		Shader* s = context->createShader(lang::String(name), 0);
		return static_cast<EGL_Shader_Default*>(s);
	}

	// Declared before context, so the recorder exists when the constructor creates the context and
	// still exists when the context is destroyed. Keep this order.
	GLRecorder gl;
	lang::Ptr<EGL_Context> context;
};

std::string message(const gr::GraphicsException& e) { return e.getMessage().format().c_str(); }

} // namespace

TEST_F(EGL_ShaderTest, TwelveTemplatesInOrder)
{
	struct Row
	{
		const char* name;
		int flags, src, dst;
	};
	// Blend factors are raw GL values: 1 and 0 are GL_ONE and GL_ZERO, 770 and 771 are
	// GL_SRC_ALPHA and GL_ONE_MINUS_SRC_ALPHA. The row order matters, since templates are compared
	// by index.
	const Row rows[] = {{"unlit-plain", 0x1000, 1, 0}, {"unlit-tex", 0x4000, 1, 0},
		{"unlit-tex-alpha", 0xC000, 770, 771}, {"diff-plain", 0x3000, 1, 0}, {"diff-tex", 0x6000, 1, 0},
		{"diff-tex-alpha", 0xB000, 770, 771}, {"sprite", 0x1C000, 1, 0}, {"sprite-alpha", 0x1C000, 1, 771},
		{"sprite-straightalpha", 0x1C000, 770, 771}, {"sprite-plain", 0x19000, 1, 0},
		{"sprite-alphaplain", 0x19000, 770, 771}, {"lines-debug", 0x9000, 1, 0}};
	const auto& templates = context->shaderTemplates();
	// An ASSERT, because the loop below indexes twelve entries and must not run on a shorter list.
	ASSERT_EQ(templates.size(), 12u);
	for (size_t i = 0; i < 12; ++i)
	{
		const auto* t = static_cast<const EGL_Shader_Default*>(templates[i].ptr());
		EXPECT_TRUE(t->name() == rows[i].name) << i;
		EXPECT_EQ(t->flags(), rows[i].flags) << rows[i].name;
		EXPECT_EQ(t->sourceBlend(), rows[i].src) << rows[i].name;
		EXPECT_EQ(t->destinationBlend(), rows[i].dst) << rows[i].name;
	}
}

TEST_F(EGL_ShaderTest, NamesSelectTemplatesByBaseName)
{
	lang::Ptr<EGL_Shader_Default> a = shader("shaders/sprite-alpha");
	// The directory in the first name and the extension in this one are both ignored in the
	// lookup, so both requests reach the sprite-alpha template, yet they return separate objects.
	lang::Ptr<EGL_Shader_Default> b = static_cast<EGL_Shader_Default*>(context->createShader("sprite-alpha.fx", 7));
	EXPECT_NE(a.ptr(), b.ptr());
	EXPECT_EQ(a->flags(), 0x1C000);
	EXPECT_EQ(b->sourceBlend(), 1);
	EXPECT_EQ(b->destinationBlend(), 771);

	// The lookup is case-sensitive, wants the whole base name rather than a part of it, and finds
	// nothing for an empty one. The error text quotes the name as it was passed, directory
	// included.
	const char* unknown[] = {"Sprite", "shaders/2d-sprite-alpha-masked", "shaders/"};
	for (const char* name : unknown)
	{
		try
		{
			context->createShader(name, 0);
			ADD_FAILURE() << name;
		}
		catch (const gr::GraphicsException& e)
		{
			EXPECT_EQ(message(e), std::string("Shader template ") + name + " not found");
		}
	}
	// A later template under an existing name is never found: the first one matches.
	EGL_Shader_Default* late = new EGL_Shader_Default(context, "sprite", 0x1000);
	context->addShaderTemplate(late);
	EXPECT_EQ(shader("sprite")->flags(), 0x1C000);
}

TEST_F(EGL_ShaderTest, ClonesShareFixedStateButNotParameters)
{
	lang::Ptr<EGL_Shader_Default> a = shader("sprite-plain");
	lang::Ptr<EGL_Shader_Default> b = shader("sprite-plain");
	// The blend pair belongs to the state shared between a template and its clones: setting it
	// through a changes b and the template at index 9 too. The pair 1, 0 is put back afterwards.
	a->setBlend(770, 771);
	EXPECT_EQ(b->sourceBlend(), 770);
	EXPECT_EQ(static_cast<const EGL_Shader_Default*>(context->shaderTemplates()[9].ptr())->sourceBlend(), 770);
	a->setBlend(1, 0);

	a->setVector("DIFFUSEC", math::float4(1, 0, 0, 1));
	// The vector given to a has y 0, so reading 1 from b shows that b keeps a diffuse colour of
	// its own.
	EXPECT_EQ(b->diffuse().y, 1.0f);
	a->setVector(Shader::PARAM_LIGHTP3, math::float4(3, 0, 0, 1));
	a->setVector(Shader::PARAM_LIGHTP0, math::float4(4, 0, 0, 1));
	// The position reads 4, from the LIGHTP0 call made last, and not the 3 sent for LIGHTP3 before
	// it.
	EXPECT_EQ(a->lightPosition().x, 4.0f);
	a->setVector(Shader::PARAM_LIGHTC7, math::float4(0, 0, 1, 1));
	EXPECT_EQ(a->lightColor().z, 1.0f);
	a->setFloat("LINE_WIDTH", 3);
	a->setFloat(Shader::PARAM_TIME, 9); // by type: no parameter of this shader has that name
	EXPECT_EQ(a->lineWidth(), 3.0f);

	// CAMERAP reaches the context only while the shared sort order sorts.
	context->cameraPosition = math::float4(0, 0, 0, 0);
	a->setVector(Shader::PARAM_CAMERAP, math::float4(1, 2, 3, 1));
	EXPECT_EQ(context->cameraPosition.x, 0.0f);
	b->setSort(Shader::SORT_BACKTOFRONT);
	EXPECT_EQ(a->sort(), Shader::SORT_BACKTOFRONT);
	a->setVector(Shader::PARAM_CAMERAP, math::float4(1, 2, 3, 1));
	EXPECT_EQ(context->cameraPosition.y, 2.0f);
	a->setSort(Shader::SORT_NONE);

	// A clone outlives its template.
	lang::Ptr<Shader> c = a->clone();
	a = nullptr;
	b = nullptr;
	EXPECT_EQ(c->flags(), 0x19000);
	EXPECT_TRUE(c->name() == "sprite-plain");
	EXPECT_TRUE(c->hasTechnique("x"));
	EXPECT_TRUE(c->enabled());
	EXPECT_EQ(c->getTexture("BASEMAP"), nullptr);
	// The getter answers 0 although LINE_WIDTH was set to 3 on a before the cloning; lineWidth()
	// is what reads that value back.
	EXPECT_EQ(c->getFloat("LINE_WIDTH"), 0.0f);
	EXPECT_EQ(c->getMatrix("WORLDTM").m[0][0], 0.0f);
}

TEST_F(EGL_ShaderTest, BlendPairPerTemplate)
{
	for (const auto& t : context->shaderTemplates())
	{
		const auto* tpl = static_cast<const EGL_Shader_Default*>(t.ptr());
		lang::Ptr<Shader> s = tpl->clone();
		// Without the reset, a template with the same pair as an earlier one, such as
		// diff-tex-alpha after unlit-tex-alpha, would find blending already set in the shadow and
		// send nothing.
		gr::EGL_State::sm_current.reset();
		gl.clear();
		s->beginPass(0);
		const Calls blend = gl.calls({"glEnable", "glDisable", "glBlendFunc"});
		// GL_ONE with GL_ZERO writes the source unchanged, the same result as no blending, so such
		// a template must not touch blending at all.
		const bool blended = tpl->sourceBlend() != 1 || tpl->destinationBlend() != 0;
		const std::string enableBlend = GLText::glEnable(GL_BLEND);
		const std::string pair = GLText::glBlendFunc(GLenum(tpl->sourceBlend()), GLenum(tpl->destinationBlend()));
		EXPECT_EQ(std::count(blend.begin(), blend.end(), enableBlend), blended ? 1 : 0) << tpl->name().c_str();
		EXPECT_EQ(std::count(blend.begin(), blend.end(), pair), blended ? 1 : 0) << tpl->name().c_str();
	}
}

TEST_F(EGL_ShaderTest, SpriteAlphaPassSequence)
{
	lang::Ptr<gr::Texture> texture = context->createTexture(8, 8, 0, gr::SurfaceFormat::A8B8G8R8, nullptr, 0);
	const GLuint name = static_cast<gr::EGL_Texture*>(texture.ptr())->textureName();
	lang::Ptr<Shader> s = shader("sprite-alpha");
	s->setTexture("BASEMAP", texture);
	s->setFloat("ALPHA_FACTOR", 0.5f); // no effect on this shader
	gl.clear();
	EXPECT_EQ(s->begin(), 1);
	s->beginPass(0);
	s->endPass();
	s->end();
	const math::float4x4 identity(1.0f);
	// Compares the complete call list, so an extra call or a changed order fails too. No
	// glActiveTexture is expected, as unit 0 is already current.
	EXPECT_EQ(gl.calls(),
		(Calls{GLText::glColor4f(1, 1, 1, 1), GLText::glEnable(GL_TEXTURE_2D),
			GLText::glBindTexture(GL_TEXTURE_2D, name), GLText::glEnable(GL_NORMALIZE), GLText::glEnable(GL_BLEND),
			GLText::glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA), GLText::glDisable(GL_DEPTH_TEST),
			GLText::glDepthMask(GL_FALSE)}));

	// Again: only the uncached colour call goes out.
	gl.clear();
	s->beginPass(0);
	EXPECT_EQ(gl.calls(), Calls{GLText::glColor4f(1, 1, 1, 1)});

	// Once unit 1 was textured, an untextured pass turns it off, and then leaves it alone.
	lang::Ptr<Shader> two = shader("sprite");
	two->setTexture("BASEMAP", texture);
	two->setTexture("BASEMAP1", texture);
	two->beginPass(0);
	// This unrecorded pass switches unit 1 off and leaves it active. The next pass therefore has
	// to send glActiveTexture(GL_TEXTURE0), and the one after that finds unit 0 already selected.
	s->beginPass(0);
	gl.clear();
	s->beginPass(0);
	EXPECT_EQ(gl.calls(), (Calls{GLText::glColor4f(1, 1, 1, 1), GLText::glActiveTexture(GL_TEXTURE0)}));
	gl.clear();
	s->beginPass(0);
	EXPECT_EQ(gl.calls(), Calls{GLText::glColor4f(1, 1, 1, 1)});
}

TEST_F(EGL_ShaderTest, TexturedWithoutBaseMapDrawsUntextured)
{
	lang::Ptr<Shader> s = shader("unlit-tex");
	// Primes unit 0 with texturing on and texture 3 bound. From a clean state the unbind and the
	// disable would match the shadow and no call would be recorded.
	gr::EGL_State::sm_current.activeTexture(GL_TEXTURE0);
	gr::EGL_State::sm_current.enable(GL_TEXTURE_2D);
	gr::EGL_State::sm_current.bindTexture(3);
	gl.clear();
	s->beginPass(0);
	const Calls texturing = gl.calls({"glBindTexture", "glDisable"});
	EXPECT_EQ(texturing[0], GLText::glBindTexture(GL_TEXTURE_2D, 0));
	EXPECT_EQ(texturing[1], GLText::glDisable(GL_TEXTURE_2D));
	EXPECT_FALSE(gr::EGL_State::sm_current.m_capabilities[0x0DE1]);
}

TEST_F(EGL_ShaderTest, SecondTextureAndLighting)
{
	lang::Ptr<gr::Texture> t0 = context->createTexture(8, 8, 0, gr::SurfaceFormat::A8B8G8R8, nullptr, 0);
	lang::Ptr<gr::Texture> t1 = context->createTexture(8, 8, 0, gr::SurfaceFormat::A8B8G8R8, nullptr, 0);
	lang::Ptr<Shader> s = shader("diff-tex");
	s->setTexture("BASEMAP", t0);
	s->setTexture("BASEMAP1", t1);
	s->setVector("SPECULARC", math::float4(0.5f, 0.5f, 0.5f, 1));
	// A matrix other than the identity, so that loading it differs from the shadow and is really
	// sent.
	s->setMatrix(Shader::PARAM_VIEWTM, math::float4x4(2.0f));
	gl.clear();
	s->beginPass(0);
	const Calls env = gl.calls({"glTexEnvi"});
	// With GL_REPLACE the combiner outputs its first argument, here the colour from the previous
	// unit, so unit 1 passes that colour through.
	EXPECT_EQ(env,
		(Calls{GLText::glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE),
			GLText::glTexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_REPLACE),
			GLText::glTexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_PREVIOUS),
			GLText::glTexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR)}));
	EXPECT_EQ(gr::EGL_State::sm_current.m_activeTexture, GLenum(GL_TEXTURE1));
	const float specular[4] = {0.5f, 0.5f, 0.5f, 1};
	const float zero[4] = {0, 0, 0, 0};
	EXPECT_EQ(gl.calls({"glLightfv", "glMaterialfv"}).size(), 5u);
	EXPECT_EQ(gl.calls({"glMaterialfv"}), Calls{GLText::glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, specular)});
	// Five calls less one glMaterialfv leave four glLightfv, so index 3 is the last. SPECULARC
	// goes to the material while the light's own specular stays zero.
	EXPECT_EQ(gl.calls({"glLightfv"})[3], GLText::glLightfv(GL_LIGHT0, GL_SPECULAR, zero));
	// The light is placed under the view matrix, then the model-view matrix follows.
	const Calls loads = gl.calls({"glLoadMatrixf", "glLightfv"});
	// rfind with position 0 tests for a prefix. GL transforms a light position by the model-view
	// matrix current at the glLightfv call, so a matrix load has to come first.
	EXPECT_EQ(loads.front().rfind("glLoadMatrixf", 0), 0u);
	EXPECT_EQ(gl.calls({"glEnable"}).back(), GLText::glEnable(GL_LIGHT0));
}
