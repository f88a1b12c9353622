#include "GameTestSupport.h"
#include <cmath>
#include <cstring>

namespace
{

typedef GameLua::RenderObjectData Record;

const float s_step = 1.f / 30.f;
const float s_pi = 3.14159265358979323846f;

/**
 * A game object whose scripts keep the tables the frame needs, count their "update" and
 * "removeBlocks" calls, and remove what "deadBlocks" holds after every step.
 */
class GameFrameTest : public gametest::GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
		run("objects.world = {} objects.joints = {} deadBlocks = {}\n"
			"scoreTable = {blocks = {score = 0}}\n"
			"updates, steps = 0, 0\n"
			"function update(dt, dt2) updates = updates + 1 lastDt = dt lastDt2 = dt2 end\n"
			"function removeBlocks()\n"
			"  steps = steps + 1\n"
			"  for name in _G.pairs(deadBlocks) do removeObject(name) deadBlocks[name] = nil end\n"
			"end\n"
			"setPhysicsEnabled(true)");
	}

	Record* record(const char* name) { return game->getObject(name); }
	lua::LuaTable table(const char* name) { return game->getTable("objects").getTable("world").getTable(name); }
	float number(const char* name) { return game->getNumber(name); }

	std::string errorOf(const std::string& script)
	{
		try
		{
			run(script);
		}
		catch (const lang::Exception& e)
		{
			return e.getMessage().format().c_str();
		}
		return "";
	}

	/** n frames of one fixed step each. */
	void frames(int n)
	{
		for (int i = 0; i < n; ++i)
			game->update(s_step);
	}
};

} // namespace

TEST_F(GameFrameTest, FramesStepTheWorldAndHandTheTimeStepToTheScripts)
{
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	game->update(0.1f);
	// In floats 0.1 s is two steps and a remainder just short of a third.
	EXPECT_EQ(2.f, number("steps"));
	EXPECT_NEAR(s_step, game->stepAccumulator(), 1e-6);
	EXPECT_EQ(1.f, number("updates"));
	EXPECT_FLOAT_EQ(0.1f, number("lastDt"));
	EXPECT_FLOAT_EQ(0.1f, number("lastDt2"));
	EXPECT_GT(record("box")->body->GetPosition().y, 0.f);
	EXPECT_GT(table("box").getNumber("y"), 0.f);
	EXPECT_TRUE(game->getBoolean("hasAwakeObjects"));
	// Falling, but not yet faster than 3 units per second.
	EXPECT_FALSE(game->getBoolean("hasMovingObjects"));
	EXPECT_TRUE(game->getBoolean("hasMovingObjectsZeroTolerance"));
	frames(10);
	EXPECT_TRUE(game->getBoolean("hasMovingObjects"));
	EXPECT_EQ(12.f, number("steps"));
	EXPECT_EQ(11.f, number("updates"));
	EXPECT_FLOAT_EQ(640.f, number("screenWidth"));
	EXPECT_EQ(0.f, number("touchcount"));
}
