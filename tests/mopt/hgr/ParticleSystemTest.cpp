/*
 * Loads particle systems from files that the tests write, and checks their state after
 * construction, clone, restart, a refresh of the frame table and calls of render. Construction
 * reads and checks the description and gets its texture and shader through a resource manager; the
 * context's log shows the texture created first, then the shader, then the binding of one to the
 * other. A failure in reading, checking or opening reaches the caller as an io::IOException.
 */
#include "DescriptionText.h"
#include "TestContext.h"
#include <hgr/Camera.h>
#include <hgr/DefaultResourceManager.h>
#include <hgr/Globals.h>
#include <hgr/ParticleSystemDescription.h>
#include <io/IOException.h>
#include <lang/Float.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using hgr::ParticleSystem;

namespace
{

class ParticleSystemTest : public ::testing::Test
{
protected:
	lang::Ptr<TestContext> context = new TestContext;
	lang::Ptr<hgr::DefaultResourceManager> manager = new hgr::DefaultResourceManager(context);
	std::string folder;

	void SetUp() override { folder = ownTestFolder(); }

	// Drops the global default manager while the fixture's context still exists, since TearDown
	// runs before the members are destroyed.
	void TearDown() override { hgr::Globals::cleanup(); }

	// A null m stands for the fixture's manager, so a test that wants the constructor to receive
	// null has to call the constructor itself. Each call writes to the same file path.
	lang::Ptr<ParticleSystem> load(const DescriptionText& text, const char* texturePath = "",
		const char* shaderPath = "", hgr::ResourceManager* m = nullptr)
	{
		const std::string file = text.write(folder + "/fire.prt");
		return new ParticleSystem(context, file.c_str(), m != nullptr ? m : manager.ptr(), texturePath, shaderPath);
	}

	std::string loadError(const DescriptionText& text)
	{
		try
		{
			load(text);
		}
		catch (const io::IOException& e)
		{
			return e.getMessage().format().c_str();
		}
		return "";
	}
};

} // namespace

TEST_F(ParticleSystemTest, LoadingBindsTextureAndShaderFromTheFilesFolder)
{
	lang::Ptr<ParticleSystem> ps = load(DescriptionText::valid().set("systemstoptime", "RANGE 1 2"));
	EXPECT_EQ(ps->flags(), 0x0091);
	EXPECT_STREQ(ps->name().c_str(), (folder + "/fire.prt").c_str());
	EXPECT_EQ(context->log,
		(std::vector<std::string>{"createTexture " + folder + "/spark.png", "createShader " + folder + "/additive 0",
			"shader " + folder + "/additive setTexture BASEMAP"}));
	ParticleSystem::Description* d = ps->description();
	ASSERT_TRUE(d->texture);
	ASSERT_TRUE(d->shader);
	EXPECT_EQ(static_cast<TestShader*>(d->shader.ptr())->baseMap, d->texture.ptr());

	EXPECT_EQ(ps->emissions().size(), 0);
	// The lowest float marks a system that has not been rendered yet.
	EXPECT_EQ(ps->renderMark(), -lang::Float::MAX_VALUE);
	// The stop time is picked from RANGE 1 2, so only its bounds can be tested.
	EXPECT_GE(ps->systemStopTime(), 1.f);
	EXPECT_LE(ps->systemStopTime(), 2.f);
	EXPECT_EQ(ps->systemLifeTime(), 5.f);
	EXPECT_EQ(ps->primitive(), nullptr);
	// The basis has the user normal (0, 1, 0) as its third column.
	EXPECT_TRUE(ps->userNormalBasis().getColumn(2) == math::float3(0, 1, 0));
}

TEST_F(ParticleSystemTest, TextureAndShaderPathsReplaceTheFilesFolder)
{
	// One path ends in a slash and the other does not; both give a single slash before the name.
	load(DescriptionText::valid(), "textures/", "shaders");
	EXPECT_EQ(context->log[0], "createTexture textures/spark.png");
	EXPECT_EQ(context->log[1], "createShader shaders/additive 0");
}

TEST_F(ParticleSystemTest, WithoutManagerTheDefaultOneIsUsed)
{
	// This load writes the file, but its system uses the fixture's manager and is replaced below.
	// The cleanup after it makes sure that the instance found later comes from the constructor
	// that got null.
	lang::Ptr<ParticleSystem> ps = load(DescriptionText::valid(), "", "", nullptr);
	hgr::Globals::cleanup();
	const std::string file = folder + "/fire.prt";
	ps = new ParticleSystem(context, file.c_str(), nullptr, "", "");
	ASSERT_NE(hgr::Globals::instance(), nullptr);
	hgr::ResourceManager* m = hgr::DefaultResourceManager::get(context);
	// Getting the same texture pointer back shows that the default manager is the one that loaded
	// it.
	EXPECT_EQ(m->getTexture((folder + "/spark.png").c_str()), ps->description()->texture.ptr());
}

TEST_F(ParticleSystemTest, FrameTable)
{
	struct Case
	{
		int frames;
		float cell;
		int frame;
		float u, v;
	};
	// The frames form an n x n grid with cells of 1 / n, numbered row by row: frame 5 of 16 is
	// column 1, row 1, at (0.25, 0.25). u is stored at 2 x frame and v right after it.
	const Case cases[] = {{1, 1.f, 0, 0, 0}, {4, 0.5f, 3, 0.5f, 0.5f}, {4, 0.5f, 1, 0.5f, 0}, {4, 0.5f, 2, 0, 0.5f},
		{16, 0.25f, 5, 0.25f, 0.25f}, {25, 0.2f, 24, 0.8f, 0.8f}};
	lang::Ptr<ParticleSystem> ps = load(DescriptionText::valid());
	for (const Case& c : cases)
	{
		ps->description()->textureFrames = c.frames;
		// A change to textureFrames reaches the cell size and the offsets through this call.
		ps->refreshCachedValues();
		const lang::Array<float>& offsets = ps->description()->frameOffsets;
		ASSERT_EQ(offsets.size(), 2 * c.frames);
		EXPECT_FLOAT_EQ(ps->description()->frameCellSize, c.cell) << c.frames;
		EXPECT_FLOAT_EQ(offsets[2 * c.frame], c.u) << c.frames << " frame " << c.frame;
		EXPECT_FLOAT_EQ(offsets[2 * c.frame + 1], c.v) << c.frames << " frame " << c.frame;
	}
}

TEST_F(ParticleSystemTest, RestartAndCopyStartEmpty)
{
	lang::Ptr<ParticleSystem> ps = load(DescriptionText::valid().set("particleusernormal", "0 0 2"));
	EXPECT_TRUE(ps->userNormalBasis().getColumn(2) == math::float3(0, 0, 2));
	ps->emissions().resize(1);
	ps->emissions()[0].particles.resize(3);
	lang::Ptr<hgr::Node> child = new hgr::Node;
	child->setName("child");
	child->linkTo(ps);

	lang::Ptr<ParticleSystem> copy = static_cast<ParticleSystem*>(ps->clone());
	// The description is shared, so a change to it shows in both systems, while the emissions are
	// not copied.
	EXPECT_EQ(copy->description(), ps->description());
	EXPECT_EQ(copy->emissions().size(), 0);
	EXPECT_EQ(copy->flags(), ps->flags());
	ASSERT_NE(copy->firstChild(), nullptr);
	EXPECT_STREQ(copy->firstChild()->name().c_str(), "child");
	EXPECT_EQ(copy->renderMark(), -lang::Float::MAX_VALUE);
	EXPECT_TRUE(copy->userNormalBasis().getColumn(2) == math::float3(0, 0, 2));

	EXPECT_EQ(ps->emissions().size(), 1);
	ps->restart();
	EXPECT_EQ(ps->emissions().size(), 0);
}

TEST_F(ParticleSystemTest, RenderNeedsThePassAndAnEmission)
{
	context->shaderPriority = 2;
	lang::Ptr<ParticleSystem> ps = load(DescriptionText::valid());
	context->log.clear();
	hgr::Camera camera;

	context->platformNumber = 7;
	ps->render(context, &camera, 2); // no emissions
	EXPECT_EQ(ps->renderMark(), -lang::Float::MAX_VALUE);
	ps->emissions().resize(1);
	ps->emissions()[0].particles.resize(1);
	ps->render(context, &camera, 0); // another pass
	EXPECT_EQ(ps->renderMark(), -lang::Float::MAX_VALUE);
	// The mark is set although nothing is drawn. In the two calls above, with no emissions and
	// with another pass, render left it alone.
	ps->render(context, &camera, 2); // no renderer on this platform
	EXPECT_EQ(ps->renderMark(), 0.f);
	EXPECT_TRUE(context->log.empty());
	EXPECT_EQ(ps->primitive(), nullptr);
}

TEST_F(ParticleSystemTest, GetShadersAppendsTheSystemsShader)
{
	lang::Ptr<ParticleSystem> ps = load(DescriptionText::valid());
	lang::Ptr<gr::Shader> a = context->createShader("a", 0), b = context->createShader("b", 0);
	lang::Array<gr::Shader*> shaders;
	shaders.add(a);
	shaders.add(b);
	ps->getShaders(shaders);
	ASSERT_EQ(shaders.size(), 3);
	EXPECT_EQ(shaders[2], ps->description()->shader.ptr());
}

TEST_F(ParticleSystemTest, LoadingErrorsPassThrough)
{
	// A count of 3 reads without error and is refused by the check; the missing key below already
	// fails in reading.
	EXPECT_EQ(loadError(DescriptionText::valid().set("textureframes", "3")),
		"Invalid value in \"" + folder + "/fire.prt\": TextureFrames=3 (not square of integer)");
	EXPECT_EQ(loadError(DescriptionText::valid().remove("wind")),
		"Failed to parse value, no key wind in \"" + folder + "/fire.prt\"");
	context->missingFiles = {folder + "/spark.png"};
	EXPECT_EQ(loadError(DescriptionText::valid()), "Failed to open " + folder + "/spark.png");
	try
	{
		// When the constructor throws, the language frees the memory of the new expression, so
		// nothing has to be deleted here.
		new ParticleSystem(context, (folder + "/absent.prt").c_str(), manager, "", "");
		FAIL() << "no exception";
	}
	catch (const io::IOException& e)
	{
		EXPECT_NE(std::string(e.getMessage().format().c_str()).find("absent.prt"), std::string::npos);
	}
}
