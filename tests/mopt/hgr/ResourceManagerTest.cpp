/*
 * Checks how the default resource manager caches, renames and shares resources by running it on a
 * context that writes each create request into a log. The tests compare that log with the exact
 * lines they expect, so a cache hit shows as an absent line and a repeated load as a second one.
 * Particle systems are read from real files written into the test's own folder. One test also uses
 * the process-wide global storage, which the fixture empties after each test.
 */
#include "DescriptionText.h"
#include "TestContext.h"
#include <hgr/DefaultResourceManager.h>
#include <hgr/Globals.h>
#include <hgr/ParticleSystemDescription.h>
#include <io/IOException.h>
#include <lang/GlobalStorage.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

using hgr::DefaultResourceManager;

namespace
{

class ResourceManagerTest : public ::testing::Test
{
protected:
	lang::Ptr<TestContext> context = new TestContext;
	// Takes the context declared above, so the two members must stay in this order.
	lang::Ptr<DefaultResourceManager> manager = new DefaultResourceManager(context);

	// Runs after a failed ASSERT too, so a manager left in the global storage can't reach the next
	// test.
	void TearDown() override { hgr::Globals::cleanup(); }
};

} // namespace

TEST_F(ResourceManagerTest, TexturesAreCachedByNameAndShadersAreNot)
{
	lang::Ptr<gr::Texture> t = manager->getTexture("a/b.png");
	EXPECT_EQ(manager->getTexture("a/b.png"), t.ptr());
	EXPECT_STREQ(t->getName().c_str(), "a/b.png");
	lang::Ptr<gr::Shader> s1 = manager->getShader("shaders/additive", 3);
	lang::Ptr<gr::Shader> s2 = manager->getShader("shaders/additive", 3);
	// Both shaders are still held here, so the second can't have reused the first one's address.
	EXPECT_NE(s1.ptr(), s2.ptr());
	lang::Ptr<gr::CubeTexture> cube = manager->getCubeTexture("sky.png");
	EXPECT_EQ(manager->getCubeTexture("sky.png"), cube.ptr());
	EXPECT_EQ(context->log,
		(std::vector<std::string>{"createTexture a/b.png", "createShader shaders/additive 3",
			"createShader shaders/additive 3", "createCubeTexture sky.png"}));
}

TEST_F(ResourceManagerTest, TextureSystemSuffixReplacesTheExtension)
{
	EXPECT_STREQ(manager->getTextureSystemFilename("a/b.png").c_str(), "a/b.png");
	manager->setTextureSystemSuffix(".pvr");
	struct Case
	{
		const char* name;
		const char* file;
	};
	// "x.pn" and "abc" are no longer than the four-character suffix and stay unchanged; "a.png",
	// one character longer, becomes "a.pvr".
	const Case cases[] = {{"a/b.png", "a/b.pvr"}, {"x.pn", "x.pn"}, {"abc", "abc"}, {"a.png", "a.pvr"}};
	for (const Case& c : cases)
		EXPECT_STREQ(manager->getTextureSystemFilename(c.name).c_str(), c.file) << c.name;
	manager->getTexture("a/b.png");
	manager->getCubeTexture("c/d.png");
	EXPECT_EQ(context->log, (std::vector<std::string>{"createTexture a/b.pvr", "createCubeTexture c/d.png"}));
}

TEST_F(ResourceManagerTest, FailedLoadIsTriedAgain)
{
	// The context logs before it throws, so the two attempts give two equal lines.
	context->missingFiles = {"gone.png"};
	EXPECT_THROW(manager->getTexture("gone.png"), io::IOException);
	context->missingFiles.clear();
	EXPECT_NE(manager->getTexture("gone.png"), nullptr);
	EXPECT_EQ(context->log, (std::vector<std::string>{"createTexture gone.png", "createTexture gone.png"}));
}

TEST_F(ResourceManagerTest, ParticleSystemsAreCachedByBaseName)
{
	const std::string folder = ownTestFolder();
	const std::string file = DescriptionText::valid().write(folder + "/fire.x");

	lang::Ptr<hgr::ParticleSystem> first = manager->getParticleSystem(file.c_str(), "", "");
	ASSERT_NE(first, nullptr);
	EXPECT_STREQ(first->name().c_str(), file.c_str());
	// The new name marks this very object: a copy called "renamed" can't come from a fresh load.
	first->setName("renamed");
	context->log.clear();
	// Another folder and suffix, a file that does not exist: the cached system is copied.
	lang::Ptr<hgr::ParticleSystem> second = manager->getParticleSystem("b/fire.y", "t", "s");
	ASSERT_NE(second, nullptr);
	EXPECT_NE(second.ptr(), first.ptr());
	EXPECT_STREQ(second->name().c_str(), "renamed");
	EXPECT_EQ(second->description(), first->description());
	EXPECT_TRUE(context->log.empty());

	// A failed load leaves the name without a system.
	EXPECT_THROW(manager->getParticleSystem("b/smoke.x", "", ""), io::IOException);
	DescriptionText::valid().write(folder + "/smoke.x");
	EXPECT_NE(manager->getParticleSystem((folder + "/smoke.x").c_str(), "", ""), nullptr);
}

TEST_F(ResourceManagerTest, DefaultManagerLivesInGlobalStorage)
{
	EXPECT_EQ(lang::GlobalStorage::sm_instance[0], nullptr);
	DefaultResourceManager::set(manager);
	ASSERT_NE(lang::GlobalStorage::sm_instance[0], nullptr);
	lang::Ptr<TestContext> other = new TestContext;
	// A manager that is already set wins, and the context passed here is ignored.
	EXPECT_EQ(DefaultResourceManager::get(other), manager.ptr());

	hgr::Globals::cleanup();
	EXPECT_EQ(lang::GlobalStorage::sm_instance[0], nullptr);
	hgr::ResourceManager* created = DefaultResourceManager::get(other);
	// The fixture still holds the old manager after the cleanup, so a different address proves a
	// new object.
	EXPECT_NE(created, manager.ptr());
	EXPECT_EQ(DefaultResourceManager::get(context), created);
	created->getTexture("x.png");
	// The line lands in the log of the context given to the first get, not of the later one.
	EXPECT_EQ(other->log, (std::vector<std::string>{"createTexture x.png"}));

	hgr::Globals::init();
	EXPECT_EQ(hgr::Globals::instance()->defaultResourceManager, nullptr);
}
