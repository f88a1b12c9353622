// The particle manager without drawing: how many particles a request makes, what the updates
// move, age and remove, how systems are read and cached, and the script functions around it.
#include "GameTestSupport.h"
#include <particles/Particles.h>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace
{

const float NaN = std::numeric_limits<float>::quiet_NaN();
const float INF = std::numeric_limits<float>::infinity();

class ParticlesTest : public gametest::GameTest
{
protected:
	Particles* particles = nullptr;

	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
		particles = game->particleManager();
		ASSERT_NE(nullptr, particles);
		// "still": born exactly where asked, at rest. "falling": 10 px/s along x, gravity 20
		// down, growing from 1 to 3 and turning 2 rad/s over 2 s. "flip": four frames over its life.
		run("particleTable = { particles = {"
			" still = { sprites = {'spark1'}, lifeTime = 5, minScaleBegin = 1, maxScaleBegin = 1, minScaleEnd = 1, "
			"maxScaleEnd = 1 },"
			" falling = { sprites = {'spark1'}, lifeTime = 2, minVel = 10, maxVel = 10, gravityY = 20,"
			"   minScaleBegin = 1, maxScaleBegin = 1, minScaleEnd = 3, maxScaleEnd = 3, minAngleVel = 2, maxAngleVel = "
			"2,"
			"   minAngle = 90, maxAngle = 90 },"
			" flip = { sprites = {'spark1', 'spark2', 'spark3', 'spark4'}, animation = 'lifeTime', lifeTime = 2 },"
			" bare = { sprites = {}, lifeTime = 1 },"
			"} }");
	}

	void add(const char* system, float amount, float x, float y, bool level = false, bool noLimitCheck = false)
	{
		particles->addParticles(system, amount, x, y, 0, 0, 0, level, noLimitCheck);
	}
};

} // namespace

TEST_F(ParticlesTest, RequestsAreHalvedCappedAndSkippedOutsideTheLimits)
{
	struct Case
	{
		float minX, maxX;
		int before;
		float amount, x;
		bool noLimitCheck;
		int after;
	} const cases[] = {
		{0, 0, 0, 5, 0, false, 5}, // limits as constructed: only x = 0 exactly is inside
		{0, 0, 0, 5, 10, false, 0}, {0, 0, 0, 5, 10, true, 5},
		{0, 1000, 20, 30, 500, false, 35}, // 50 would pass 40: 15 of them
		{0, 1000, 0, 300, 500, false, 125}, // halved to 150, capped to 125
		{0, 1000, 0, 2.5f, 500, false, 3}, // a fraction counts as one more
		{0, 1000, 0, 0, 500, false, 0}, {0, 1000, 0, -1, 500, false, 0}, {0, 1000, 0, NaN, 500, false, 0},
		{0, 1000, 0, INF, 500, false, 125}, {0, 1000, 0, 4, 1200, false, 0}, // born beyond the right limit
		{0, 1000, 0, 4, 1200, true, 4}, {0, 1000, 125, 1, 500, false, 125}, // a full list stays full
	};
	for (const Case& c : cases)
	{
		particles->clearAll();
		particles->setLevelLimits(0, 1000);
		// 20 come as asked; 300 fill the list to its limit.
		if (c.before > 0)
			add("still", c.before == Particles::LIST_LIMIT ? 300.f : float(c.before), 500, -10);
		ASSERT_EQ(c.before, particles->particles().size());
		particles->setLevelLimits(c.minX, c.maxX);
		add("still", c.amount, c.x, -10, false, c.noLimitCheck);
		EXPECT_EQ(c.after, particles->particles().size()) << c.amount << " at " << c.x << " after " << c.before;
	}
	// Requests for the level list fill it alone.
	particles->clearAll();
	particles->setLevelLimits(0, 1000);
	add("still", 300, 500, -10, true);
	EXPECT_EQ(125, particles->levelParticles().size());
	EXPECT_EQ(0, particles->particles().size());
}

TEST_F(ParticlesTest, UpdatesDropParticlesThatAgeOutFallBelowTheGroundOrLeaveTheLevel)
{
	struct Case
	{
		float x, y;
		bool world;
		float dt;
		bool kept;
	} const cases[] = {
		{500, 0.5f, true, 0.1f, false}, // below the ground line
		{500, 0, true, 0.1f, true}, {500, -100, true, 0.1f, true},
		{500, 0.5f, false, 0.1f, true}, // menus have no ground
		{1200, -10, true, 0.1f, false}, // outside the limits
		{1200, -10, false, 0.1f, true}, {500, -10, true, 5.5f, false}, // older than its lifetime of 5
		{500, -10, false, 5.f, true}, // exactly its lifetime: still alive
	};
	for (const Case& c : cases)
	{
		particles->clearAll();
		particles->setLevelLimits(0, 1000);
		particles->addParticles("still", 1, c.x, c.y, 0, 0, 0, false, true);
		ASSERT_EQ(1, particles->particles().size());
		particles->update(c.dt, c.world, &context);
		EXPECT_EQ(c.kept ? 1 : 0, particles->particles().size())
			<< c.x << "," << c.y << (c.world ? " world" : " screen");
	}
}

TEST_F(ParticlesTest, ParticlesMoveGrowTurnAndPlayTheirFramesOverTheirLifetime)
{
	particles->setLevelLimits(0, 1000);
	add("falling", 1, 100, -100);
	ASSERT_EQ(1, particles->particles().size());
	const ParticleData& p = particles->particles()[0];
	EXPECT_FLOAT_EQ(10.f, p.velocityX);
	EXPECT_NEAR(0.f, p.velocityY, 1e-5f);
	EXPECT_NEAR(1.5707964f, p.angle, 1e-6f);

	// The new velocity moves the particle: vy = 20 * 0.5, y = -100 + 10 * 0.5.
	particles->update(0.5f, true, &context);
	EXPECT_FLOAT_EQ(105.f, p.x);
	EXPECT_FLOAT_EQ(-95.f, p.y);
	EXPECT_FLOAT_EQ(1.5f, p.scale);
	EXPECT_NEAR(2.5707964f, p.angle, 1e-5f);

	// Menus move by the screen's height over 768: this context is 960 high.
	particles->clearAll();
	add("falling", 1, 100, -100);
	particles->update(0.5f, false, &context);
	EXPECT_FLOAT_EQ(100.f + 5.f * 1.25f, particles->particles()[0].x);

	struct Frame
	{
		float age;
		int frame;
		const char* sprite;
	} const frames[] = {{0.1f, 1, "spark1"}, {0.6f, 2, "spark2"}, {1.9f, 4, "spark4"}};
	for (const Frame& f : frames)
	{
		particles->clearAll();
		add("flip", 1, 100, -100);
		ASSERT_EQ(1, particles->particles().size());
		EXPECT_STREQ("spark1", particles->particles()[0].spriteName.c_str());
		particles->update(f.age, true, &context);
		EXPECT_EQ(f.frame, particles->particles()[0].frame) << f.age;
		EXPECT_STREQ(f.sprite, particles->particles()[0].spriteName.c_str()) << f.age;
	}
}

TEST_F(ParticlesTest, SystemsAreReadOnceAndBadTablesAreScriptErrorsThatAddNothing)
{
	particles->setLevelLimits(0, 1000);
	// Read at the first request, even one for no particles, and not again until the cache is cleared.
	add("still", 0, 500, -10);
	ASSERT_NE(nullptr, particles->cachedSystem("still"));
	run("particleTable.particles.still.lifeTime = 0.25");
	add("still", 1, 500, -10);
	EXPECT_FLOAT_EQ(5.f, particles->particles()[0].lifeTime);
	particles->clearParticleCache();
	EXPECT_EQ(nullptr, particles->cachedSystem("still"));
	add("still", 1, 500, -10);
	EXPECT_FLOAT_EQ(0.25f, particles->particles()[1].lifeTime);
	// The particle made from the dropped record still has it.
	ASSERT_NE(nullptr, particles->particles()[0].system.ptr());
	EXPECT_FLOAT_EQ(5.f, particles->particles()[0].system->lifeTime);
	particles->update(0.5f, true, &context);
	EXPECT_EQ(1, particles->particles().size());

	particles->clearAll();
	struct Case
	{
		const char* script;
		const char* message;
	} const cases[] = {
		{"particles.addParticles('nothing', 3, 500, -10, 0, 0, 0, false, false)",
			"Tried to get value nothing from table, but type was NIL instead of TABLE"},
		{"particles.addParticles('bare', 3, 500, -10, 0, 0, 0, false, false)", "Particle system bare has no sprites"},
		{"particleTable = nil particles.addParticles('still', 3, 500, -10, 0, 0, 0, false, false)",
			"Tried to get value particleTable from table, but type was NIL instead of TABLE"},
	};
	for (const Case& c : cases)
	{
		particles->clearParticleCache();
		EXPECT_NE(std::string::npos, errorOf(c.script).find(c.message)) << c.script;
		EXPECT_EQ(0, particles->particles().size()) << c.script;
	}
	EXPECT_EQ(nullptr, particles->cachedSystem("bare"));
	EXPECT_EQ(nullptr, particles->cachedSystem("still"));
}

TEST_F(ParticlesTest, TheGameTableControlsTheManager)
{
	// "particles" is in the globals and in the game table; the game's scripts use either.
	EXPECT_TRUE(lua.globals().isTable("particles"));
	run("setLevelLimits(100, 0, 900, 600)");
	EXPECT_FLOAT_EQ(100.f, particles->minX());
	EXPECT_FLOAT_EQ(900.f, particles->maxX());
	run("setParticleSystemLimits(-50, 50)");
	EXPECT_FLOAT_EQ(-50.f, particles->minX());
	EXPECT_FLOAT_EQ(50.f, particles->maxX());
	run("setMenuParticlesScale(2.5)");
	EXPECT_FLOAT_EQ(2.5f, particles->menuScale());

	run("particles.addParticles('still', 4, 0, -10, 0, 0, 0, false, false)"
		" particles.addParticles('still', 2, 0, -10, 0, 0, 0, true, false)");
	EXPECT_EQ(4, particles->particles().size());
	EXPECT_EQ(2, particles->levelParticles().size());
	run("updateMenuParticlesNative(10)"); // older than 5 s
	EXPECT_EQ(0, particles->particles().size());
	run("particles.addParticles('still', 4, 0, -10, 0, 0, 0, false, false) clearParticlesNative()");
	EXPECT_EQ(0, particles->particles().size());
	EXPECT_EQ(0, particles->levelParticles().size());
}

TEST_F(ParticlesTest, TheFrameAdvancesParticlesOnlyWhileTheWorldRuns)
{
	run("function update() end function removeBlocks() end setLevelLimits(0, -1000, 1000, 0)");
	add("falling", 1, 100, -100);
	game->update(0.5f);
	EXPECT_FLOAT_EQ(100.f, particles->particles()[0].x);
	run("setPhysicsEnabled(true)");
	game->update(0.5f);
	EXPECT_FLOAT_EQ(105.f, particles->particles()[0].x);
	EXPECT_FLOAT_EQ(0.5f, particles->particles()[0].age);
}

TEST_F(ParticlesTest, EditingReadsTheSystemsAgain)
{
	add("still", 0, 500, -10);
	ASSERT_NE(nullptr, particles->cachedSystem("still"));
	for (const char* on : {"true", "false"})
	{
		add("still", 0, 500, -10);
		run(std::string("setEditing(") + on + ")");
		EXPECT_EQ(nullptr, particles->cachedSystem("still")) << on;
	}
}
