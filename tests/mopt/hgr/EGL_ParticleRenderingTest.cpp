// A particle system loaded from a description file and drawn through the OpenGL ES context,
// once into the recording GL and once into a real (headless) GL whose frame is read back.
// The OpenGL ES context has no particle renderer of its own (platform 1); these contexts report
// the numbers of the platforms whose renderers the system carries.
#include "DescriptionText.h"
#include <gr/ogles/EGL_Context.h>
#include <hgr/Camera.h>
#include <hgr/DefaultResourceManager.h>
#include <hgr/ParticleSystemDescription.h>
#include <support/GLRecorder.h>
#include <support/HeadlessGL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using hgr::ParticleSystem;

namespace
{

void noPresent() {}

class PlatformContext : public gr::EGL_Context
{
public:
	PlatformContext(int w, int h, int platform) : gr::EGL_Context(w, h, ORIENTATION_0, &noPresent), m_platform(platform)
	{
		gr::createShaders(this);
	}
	int platform() const override { return m_platform; }

private:
	int m_platform;
};

/** Hands out one white 4 by 4 texture for every name: the test needs no image files. */
class WhiteTextureManager : public hgr::DefaultResourceManager
{
public:
	explicit WhiteTextureManager(gr::Context* context) : hgr::DefaultResourceManager(context), m_context(context) {}

	gr::Texture* getTexture(const lang::String& name) override
	{
		names.push_back(name.c_str());
		if (!m_white)
		{
			m_white = m_context->createTexture(4, 4, 0, gr::SurfaceFormat::A8B8G8R8, nullptr, 0);
			const std::vector<unsigned char> texels(4 * 4 * 4, 0xFF);
			m_white->blt(0, 0, texels.data(), 16, 0, 4, 4, gr::SurfaceFormat::A8B8G8R8, nullptr, gr::SurfaceFormat());
		}
		return m_white;
	}

	std::vector<std::string> names;

private:
	gr::Context* m_context;
	lang::Ptr<gr::Texture> m_white;
};

std::string descriptionFile(const char* name)
{
	return DescriptionText::valid().set("shadername", "unlit-tex").write(ownTestFolder() + "/" + name);
}

ParticleSystem::Particle particle(float x, float y, float z, float size)
{
	ParticleSystem::Particle p;
	p.position = math::float3(x, y, z);
	p.size = size;
	p.red = p.green = p.blue = p.alpha = 1.f;
	return p;
}

} // namespace

TEST(EGL_ParticleRenderingTest, FixedPointQuadsReachTheRecordingGL)
{
	GLRecorder gl;
	lang::Ptr<PlatformContext> context = new PlatformContext(320, 480, 4);
	lang::Ptr<WhiteTextureManager> manager = new WhiteTextureManager(context);
	const std::string file = descriptionFile("recorded.prt");
	lang::Ptr<ParticleSystem> ps = new ParticleSystem(context, file.c_str(), manager, "", "shaders");
	ASSERT_EQ(manager->names.size(), 1u);
	EXPECT_EQ(manager->names[0], ownTestFolder() + "/spark.png");
	EXPECT_STREQ(ps->description()->shader->name().c_str(), "unlit-tex");

	ps->emissions().resize(2);
	ps->emissions()[0].particles.add(particle(10, 20, 100, 4));
	ps->emissions()[1].particles.add(particle(-10, 5, 50, 2));
	lang::Ptr<hgr::Camera> camera = new hgr::Camera;
	gl.clear();
	ps->render(context, camera, 0);

	const std::vector<std::string> draws = gl.calls({"glDrawElements", "glDrawArrays"});
	ASSERT_EQ(draws.size(), 1u);
	EXPECT_EQ(draws[0].rfind(GLText::glDrawElements(GL_TRIANGLES, 12, GL_UNSIGNED_SHORT, nullptr).substr(0, 35), 0), 0u)
		<< draws[0];
	const std::vector<std::string> pointers = gl.calls({"glVertexPointer"});
	ASSERT_FALSE(pointers.empty());
	EXPECT_NE(pointers.back().find(GLText::arg("glVertexPointer", GLenum(GL_SHORT))), std::string::npos)
		<< pointers.back();
	EXPECT_EQ(ps->primitive()->vertexRangeEnd(), 8);
}

TEST(EGL_ParticleRenderingTest, ClipSpaceQuadIsDrawnWhereTheParticleIs)
{
	const int W = 64, H = 64;
	HeadlessGL gl(W, H);
	lang::Ptr<PlatformContext> context = new PlatformContext(W, H, 5);
	lang::Ptr<WhiteTextureManager> manager = new WhiteTextureManager(context);
	const std::string file = descriptionFile("headless.prt");
	lang::Ptr<ParticleSystem> ps = new ParticleSystem(context, file.c_str(), manager, "", "shaders");
	lang::Ptr<hgr::Camera> camera = new hgr::Camera;
	camera->setFront(0.f);
	context->setOrthographicProjection();
	context->clear(0xFF000000, true, true, false);

	// Half side 0.25 of the clip square: a quad over pixels 24 to 39 of the 64.
	ps->emissions().resize(1);
	ps->emissions()[0].particles.add(particle(0, 0, 0.5f, 0.5f));
	ps->render(context, camera, 0);
	context->present();

	EXPECT_EQ(gl.pixel(32, 32), 0xFFFFFFFFu);
	EXPECT_EQ(gl.pixel(25, 25), 0xFFFFFFFFu);
	EXPECT_EQ(gl.pixel(38, 38), 0xFFFFFFFFu);
	EXPECT_EQ(gl.pixel(22, 32), 0xFF000000u);
	EXPECT_EQ(gl.pixel(32, 41), 0xFF000000u);
	EXPECT_EQ(gl.pixel(5, 5), 0xFF000000u);
}
