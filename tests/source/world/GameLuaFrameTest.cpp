/*
 * Drives whole frames through `game->update` and checks what each leaves in the Box2D world, in
 * the object records and in the Lua tables. The fixture sets up the tables and callbacks first,
 * then a test builds a scene by script, runs frames and reads the results back. Time given to a
 * frame collects in an accumulator that pays for fixed steps, so a frame may make none, one or
 * several; the remainder decides how the drawn pose is blended. The sound tests reuse the same
 * helpers but build the game object around an audio registry.
 */
#include "GameTestSupport.h"
#include <lang/Math.h>
#include <world/GameWorld.h>
#include <world/RollingSounds.h>
#include <mopt/game/RegistryTestFiles.h>
#include <game/Resources.h>
#include <cmath>
#include <cstring>

namespace
{

typedef GameLua::RenderObjectData Record;

// Starting from an empty accumulator, a frame of exactly this length makes one step and leaves
// nothing over, which is what lets the tests count steps by counting frames.
const float s_step = GameWorld::FIXED_STEP;

/**
 * A game object whose scripts keep the tables the frame needs, count their "update" and
 * "removeBlocks" calls, and remove what "deadBlocks" holds after every step.
 */
class GameFrameTest : public gametest::GameTest
{
protected:
	// The order matters: the game object must exist before the script runs, and the tables must
	// exist before a test creates objects in them. Physics is switched on last, once the callbacks
	// are defined.
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
		// `removeBlocks` is called once per physics step and `update` once per frame, so `steps`
		// and `updates` tell the two rates apart. Clearing the current key while `pairs` walks the
		// table is allowed in Lua; adding a new one would not be.
		run("objects.world = {} objects.joints = {} deadBlocks = {}\n"
			"scoreTable = {blocks = {score = 0}}\n"
			"updates, steps = 0, 0\n"
			"function update(dt, dt2) updates = updates + 1 lastDt = dt lastDt2 = dt2 end\n"
			"function blockCollision() end function flyerCollision() end\n"
			"function removeBlocks()\n"
			"  steps = steps + 1\n"
			"  for name in _G.pairs(deadBlocks) do removeObject(name) deadBlocks[name] = nil end\n"
			"end\n"
			"setPhysicsEnabled(true)");
	}

	Record* record(const char* name) { return game->getObject(name); }
	// Reads the script's side of an object, `objects.world[name]`, while `record` gives the C++
	// side. The tests compare the two to see what a frame has published.
	lua::LuaTable table(const char* name) { return game->getTable("objects").getTable("world").getTable(name); }
	float number(const char* name) { return game->getNumber(name); }

	/** Runs script text; an error fails the test with its message. */
	void run(const std::string& text)
	{
		try
		{
			// The qualifier is needed: a plain `run(text)` would call this method again without
			// end.
			GameTest::run(text);
		}
		catch (const lang::Throwable& e)
		{
			// `FAIL` returns from this helper alone. The test goes on with the statement after the
			// call, so later expectations may fail as a consequence of the first error.
			FAIL() << e.getMessage().format().c_str();
		}
	}

	/** n frames of one fixed step each; an error fails the test with its message. */
	void frames(int n)
	{
		try
		{
			// One try block surrounds the whole loop, so the first error also drops the remaining
			// frames.
			for (int i = 0; i < n; ++i)
				game->update(s_step);
		}
		catch (const lang::Throwable& e)
		{
			FAIL() << e.getMessage().format().c_str();
		}
	}
};

} // namespace

// One long frame is split into steps, yet the scripts get the undivided frame time. Gravity is 20
// units per second squared along positive y, so two steps of 1/30 s give a speed of about 1.33,
// below the limit of 3 for `hasMovingObjects`.
TEST_F(GameFrameTest, FramesStepTheWorldAndHandTheTimeStepToTheScripts)
{
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	game->update(0.1f);
	// In floats 0.1 s is two steps and a remainder just short of a third.
	EXPECT_EQ(2.f, number("steps"));
	// The third step falls just short, so almost a whole step stays in the accumulator for the
	// next frame.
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
	// Ten frames add one step each: 2 + 10 = 12 steps, and 1 + 10 = 11 updates. After 12 steps the
	// box falls at about 8 units per second, which passes the limit of 3.
	frames(10);
	EXPECT_TRUE(game->getBoolean("hasMovingObjects"));
	EXPECT_EQ(12.f, number("steps"));
	EXPECT_EQ(11.f, number("updates"));
	EXPECT_FLOAT_EQ(640.f, number("screenWidth"));
	EXPECT_EQ(0.f, number("touchcount"));
}

TEST_F(GameFrameTest, WithPhysicsOffNothingStepsButTheScriptsStillRun)
{
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	// 0.02 s is less than a step of 1/30 s, so this frame just fills the accumulator and gives the
	// test a remainder to watch.
	game->update(0.02f);
	// Clearing the flag shows whether a frame writes it: it must still be missing after the frame
	// with physics off.
	run("setPhysicsEnabled(false) hasAwakeObjects = nil");
	const b2Vec2 before = record("box")->body->GetPosition();
	// Had this time been counted, 0.02 + 0.05 = 0.07 s would have paid for two steps. The
	// accumulator must stay at 0.02 instead.
	game->update(0.05f);
	EXPECT_EQ(0.f, number("steps"));
	EXPECT_FLOAT_EQ(0.02f, game->stepAccumulator());
	EXPECT_EQ(before, record("box")->body->GetPosition());
	EXPECT_FALSE(game->isBoolean("hasAwakeObjects"));
	EXPECT_EQ(2.f, number("updates"));
}

// The record keeps the body's pose after the last two steps in `snapshots`, and the drawn pose is
// blended between them by the share of a step left over. Drawing therefore runs up to one step
// behind the body.
TEST_F(GameFrameTest, AShortFrameStepsNothingButMovesTheDrawnPose)
{
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	frames(3);
	Record* box = record("box");
	const Record::Snapshot first = box->snapshots[0], second = box->snapshots[1];
	EXPECT_NE(first.y, second.y);
	// The test does not rely on which slot holds the newer pose. The box falls towards larger y,
	// so the larger value is the later one.
	const float later = std::max(first.y, second.y), earlier = std::min(first.y, second.y);
	// No time left over: the drawn pose is the earlier of the two, one step behind the body.
	EXPECT_FLOAT_EQ(earlier, box->y);

	// Half a step pays for no step, so `steps` stays at 3 and both snapshots must keep their
	// values; the blend weight alone changes.
	game->update(s_step * 0.5f);
	EXPECT_EQ(3.f, number("steps"));
	EXPECT_EQ(first.y, box->snapshots[0].y);
	EXPECT_EQ(second.y, box->snapshots[1].y);
	// Half a step of time left over: halfway between the last two steps' poses.
	EXPECT_NEAR(0.5f * later + 0.5f * earlier, box->y, 1e-5);
	EXPECT_NEAR(box->y, table("box").getNumber("y"), 1e-6);
}

// From 3 to -3 the short way crosses pi and is 2 * pi - 6, about 0.28 radians. Halfway along it
// lies 3.14, whereas a plain average would give 0 and turn the object the wrong way round.
TEST_F(GameFrameTest, AnglesBlendTheShortWayRound)
{
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	Record* box = record("box");
	// Whichever snapshot is the newer one, the blend passes near pi, never near 0.
	box->snapshots[0].angle = 3.f;
	box->snapshots[1].angle = -3.f;
	// Half a step makes no physics step, so the angles set by hand are not overwritten before they
	// are blended.
	game->update(s_step * 0.5f);
	// The sign is dropped because pi and -pi are the same direction and the blend may end on
	// either.
	EXPECT_NEAR(lang::Math::PI, std::fabs(box->angle), 1e-4);
}

TEST_F(GameFrameTest, AnObjectFallingAsleepIsPublishedOnceMoreThenKeepsItsPose)
{
	// A density of 0 makes a body static, as for the ground and the wall. The box starts 0.1 above
	// the ground: its lower edge is at 3.9 + 0.5 = 4.4 and the ground's upper edge at 5 - 0.5 =
	// 4.5.
	run("createBox('ground', '', 0, 5, 20, 1, 0, 0.5, 0, true, false, 0)\n"
		"createBox('box', '', 0, 3.9, 1, 1, 1, 0.5, 0, true, false, 0)\n"
		"createBox('wall', '', 5, 25, 1, 1, 0, 0.5, 0, true, false, 0)");
	Record* box = record("box");
	int frame = 0;
	// The cap of 200 frames keeps a box that never comes to rest from hanging the test; the
	// assertion after the loop then reports it.
	while (box->body->IsAwake() && frame < 200)
	{
		frames(1);
		++frame;
	}
	ASSERT_FALSE(box->body->IsAwake());
	// The frame in which it fell asleep still counts it.
	EXPECT_TRUE(game->getBoolean("hasAwakeObjects"));
	// The value 99 is a marker. A frame that published the sleeping box would overwrite it with
	// the real position, so finding it later proves that the box was skipped.
	run("objects.world.box.y = 99");
	const float x = box->x, y = box->y;
	frames(2);
	EXPECT_FALSE(game->getBoolean("hasAwakeObjects"));
	EXPECT_EQ(99.f, table("box").getNumber("y"));
	EXPECT_EQ(x, box->x);
	EXPECT_EQ(y, box->y);
	// Static bodies are never published, even below the fall limit.
	EXPECT_EQ(25.f, table("wall").getNumber("y"));
	EXPECT_FALSE(table("wall").isBoolean("frozen"));
	EXPECT_FALSE(table("ground").isBoolean("frozen"));
}

TEST_F(GameFrameTest, FallingOutOfTheLevelFreezesForGood)
{
	// After one step the box has moved by about 0.02, after sixteen by 20 / 900 * (1 + 2 + ... +
	// 16), about 3 units, which takes it from 19.5 to about 22.5 and past the fall limit.
	run("createBox('box', '', 0, 19.5, 1, 1, 1, 0, 0, true, false, 0)");
	frames(1);
	EXPECT_FALSE(table("box").isBoolean("frozen"));
	frames(15);
	EXPECT_TRUE(table("box").getBoolean("frozen"));
	// Moving the object back up does not clear `frozen`: the flag must still be set after a
	// further frame near the top.
	run("setPosition('box', 0, 0)");
	frames(1);
	EXPECT_LT(table("box").getNumber("y"), 1.f);
	EXPECT_TRUE(table("box").getBoolean("frozen"));
}

TEST_F(GameFrameTest, TouchesAndTheZoomStepArePublishedEveryFrame)
{
	app->touch(3, 10, 20);
	app->touch(7, 30, 40);
	app->state.scale = 2.f;
	app->state.previousScale = 1.5f;
	frames(2);
	EXPECT_EQ(2.f, number("touchcount"));
	lua::LuaTable touches = game->getTable("touches");
	EXPECT_EQ(2, touches.size());
	// The `touches` table is keyed by the touch's id as a string, and each entry is an array with
	// x at index 1 and y at index 2.
	EXPECT_EQ(10.f, touches.getTable("3").getNumber(1));
	EXPECT_EQ(20.f, touches.getTable("3").getNumber(2));
	EXPECT_EQ(40.f, touches.getTable("7").getNumber(2));
	// Half the difference, every frame while the scales differ.
	EXPECT_FLOAT_EQ(0.5f, number("zoomLevel"));

	run("setWorldScale(3)");
	// The touch is found by its id: the event carries 0, 0 and not the 10, 20 where touch 3 began,
	// and the entry must still go.
	app->touchEnded(framework::TouchEvent(3, 0, 0));
	frames(1);
	EXPECT_FLOAT_EQ(0.5f, number("zoomLevel"));
	EXPECT_EQ(1.f, number("touchcount"));
	EXPECT_FALSE(game->getTable("touches").isTable("3"));
}

TEST_F(GameFrameTest, PendingVelocitiesAreAppliedAfterTheStep)
{
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createBox('wall', '', 5, 0, 1, 1, 0, 0, 0, true, false, 0)");
	Record* box = record("box");
	box->hasPendingVelocity = true;
	box->pendingVelocityX = 4;
	box->pendingVelocityY = -2;
	record("wall")->hasPendingVelocity = true;
	record("wall")->pendingVelocityX = 4;
	frames(1);
	// The exact -2 shows the order. Had the velocity been set before the step, gravity would have
	// added 20 / 30 and left about -1.33.
	EXPECT_EQ(b2Vec2(4, -2), box->body->GetLinearVelocity());
	EXPECT_FALSE(box->hasPendingVelocity);
	// A static body takes no velocity, but its request must be used up all the same, or it would
	// stay pending.
	EXPECT_EQ(b2Vec2(0, 0), record("wall")->body->GetLinearVelocity());
	EXPECT_FALSE(record("wall")->hasPendingVelocity);
}

TEST_F(GameFrameTest, AForceActsForTheStepsOfItsFrameOnly)
{
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	b2Body* box = record("box")->body;
	// Gravity 20 down against 60 up on 1 kg: 40 up, for both steps of a frame of two.
	run("applyForce('box', 0, -60, 0, 0)");
	// The extra quarter step is a margin, so that rounding cannot cost the frame its second step.
	// The expected speed is -40 * 2 / 30, about -2.67.
	game->update(2 * s_step + s_step / 4);
	EXPECT_NEAR(-80.f / 30.f, box->GetLinearVelocity().y, 1e-4);
	// The frames after it feel gravity alone.
	frames(2);
	// Two steps of gravity give back 20 * 2 / 30: from -80 / 30 the speed must come to -40 / 30. A
	// force still acting would have made it more negative.
	EXPECT_NEAR(-40.f / 30.f, box->GetLinearVelocity().y, 1e-4);
}

// Removing `a` starts the countdown of 0.25 s on its partner. Seven frames make 0.233 s and eight
// make 0.267 s, so it ends in the eighth.
TEST_F(GameFrameTest, APartnerOfARemovedObjectBreaksWhenItsCountdownEnds)
{
	run("createBox('a', '', 0, 0, 1, 1, 0, 0, 0, true, false, 0)\n"
		"createBox('b', '', 3, 0, 1, 1, 0, 0, 0, true, false, 0)\n"
		"objects.world.b.strength = 4\n"
		"createJoint({type = 5, name = 'fuse', end1 = 'a', end2 = 'b', destroyTimer = 0.25})\n"
		"removeObject('a')");
	frames(7);
	ASSERT_NE(nullptr, record("b"));
	EXPECT_EQ(4.f, table("b").getNumber("strength"));
	// The eighth frame ends the countdown; "removeBlocks" takes the block in the frame after.
	frames(1);
	EXPECT_EQ(0.f, table("b").getNumber("strength"));
	EXPECT_TRUE(game->getTable("deadBlocks").isTable("b"));
	// `b` outlives its own countdown by a frame, because `removeBlocks` runs with the steps and
	// the countdown ends after them. The next step finds the name in `deadBlocks`.
	frames(1);
	EXPECT_EQ(nullptr, record("b"));
}

TEST_F(GameFrameTest, JointAnchorsFollowTheBodiesUnlessTheyAreLocal)
{
	run("createBox('a', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createBox('b', '', 3, 4, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createJoint({type = 1, name = 'centres', end1 = 'a', end2 = 'b'})\n"
		"createJoint({type = 1, name = 'local', end1 = 'a', end2 = 'b', coordType = 2, x1 = 0.5, x2 = -0.5})");
	frames(3);
	lua::LuaTable joints = game->getTable("objects").getTable("joints");
	// The anchors are compared with the bodies, not with the drawn poses, which are a step behind
	// when no time is left over.
	const b2Vec2 a = record("a")->body->GetPosition(), b = record("b")->body->GetPosition();
	EXPECT_GT(a.y, 0.f);
	lua::LuaTable centres = joints.getTable("centres");
	EXPECT_FLOAT_EQ(a.x, centres.getNumber("x1"));
	EXPECT_FLOAT_EQ(a.y, centres.getNumber("y1"));
	EXPECT_FLOAT_EQ(b.x, centres.getNumber("x2"));
	EXPECT_FLOAT_EQ(b.y, centres.getNumber("y2"));
	lua::LuaTable local = joints.getTable("local");
	// Local anchors are offsets within each body, so they stay valid while it moves and must keep
	// the described values; the missing `y1` reads as 0.
	EXPECT_EQ(0.5f, local.getNumber("x1"));
	EXPECT_EQ(0.f, local.getNumber("y1"));
	EXPECT_EQ(-0.5f, local.getNumber("x2"));
}

TEST_F(GameFrameTest, AutoFlipFollowsHorizontalMotion)
{
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"setObjectParameter('box', 9, 1) setVelocity('box', -5, 0)");
	frames(1);
	EXPECT_FALSE(record("box")->flipped);
	run("setVelocity('box', 5, 0)");
	frames(1);
	EXPECT_TRUE(record("box")->flipped);
	// Slow horizontal motion leaves it as it is.
	run("setVelocity('box', -2, 0)");
	// At -2 the box moves left, the direction that cleared the flag at -5. That `flipped` stays
	// true shows the speed falls short of what a change needs.
	frames(1);
	EXPECT_TRUE(record("box")->flipped);
}

TEST_F(GameFrameTest, ACreatureOnItsSideGetsUpOnceUnlessAJointHoldsIt)
{
	run("calls = ''\n"
		"function setAnimationByName(name, animation) calls = calls .. name .. ':' .. animation .. ' ' end\n"
		"createBox('ground', '', 0, 6, 40, 1, 0, 0, 0, true, false, 0)\n"
		"createBox('grumbler', '', 0, 4.9, 2, 1, 1, 0, 0, true, false, 0)\n"
		"createBox('held', '', 8, 4.9, 2, 1, 1, 0, 0, true, false, 0)\n"
		"createBox('post', '', 8, 2, 1, 1, 0, 0, 0, true, false, 0)\n"
		"createJoint({type = 1, name = 'rope', end1 = 'post', end2 = 'held'})\n");
	// Both boxes get the same quarter turn and the same parameters, so the rope is what sets
	// `held` apart.
	for (const char* name : {"grumbler", "held"})
	{
		run(std::string("setRotation('") + name +
			"', 1.5707963)\n"
			"setObjectParameter('" +
			name + "', 1, 1) setObjectParameter('" + name + "', 14, 1)");
	}
	Record* grumbler = record("grumbler");
	frames(1);
	EXPECT_EQ("grumbler:getting_up ", std::string(game->getString("calls").c_str()));
	EXPECT_TRUE(grumbler->gettingUp);
	EXPECT_FALSE(record("held")->gettingUp);
	int frame = 0;
	// Allows up to 90 frames, or 3 s, for the turn back upright.
	while (grumbler->gettingUp && frame < 90)
	{
		frames(1);
		++frame;
	}
	EXPECT_FALSE(grumbler->gettingUp);
	// Adding two full turns makes a small negative angle positive before `fmod`, so the result
	// lies between 0 and 2 * pi. Upright may then read just above 0 or just below 6.283, hence the
	// two ranges.
	const float angle = std::fmod(grumbler->body->GetAngle() + 4 * lang::Math::PI, 2 * lang::Math::PI);
	EXPECT_TRUE(angle < 0.1f || angle > 6.183f) << angle;
	// The text still holds one entry, so the animation was started once and not in each frame of
	// the turn.
	EXPECT_EQ("grumbler:getting_up ", std::string(game->getString("calls").c_str()));
}

TEST_F(GameFrameTest, AnimatedObjectsChooseTheirAnimationWithSpeedAndDirection)
{
	run("function selectObjectAnimation(name, speed, direction, dt)\n"
		"  picked = name speed_ = speed direction_ = direction dt_ = dt\n"
		"end\n"
		"createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"setObjectParameter('box', 13, 1)");
	game->update(s_step);
	const b2Vec2 v = record("box")->body->GetLinearVelocity();
	EXPECT_STREQ("box", game->getString("picked").c_str());
	EXPECT_FLOAT_EQ(v.Length(), number("speed_"));
	// The direction is passed in degrees; 57.29578 is 180 / pi. For this falling box it is 90, as
	// y grows downwards.
	EXPECT_FLOAT_EQ(std::atan2(v.y, v.x) * 57.29578f, number("direction_"));
	EXPECT_FLOAT_EQ(s_step, number("dt_"));
}

// The callback changes the object collection while the frame is walking it. The pass must neither
// visit a removed record nor lose count, whichever objects the calls take away.
TEST_F(GameFrameTest, ScriptsCalledFromTheObjectPassMayRemoveAndCreateObjects)
{
	// Each animation choice removes its own object and one other, and creates a new one.
	run("n = 0\n"
		"function selectObjectAnimation(name)\n"
		"  n = n + 1\n"
		"  removeObject(name) removeObject('o' .. (n * 7 % 20))\n"
		"  createBox('new' .. n, '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"end\n"
		"for i = 0, 19 do\n"
		"  createBox('o' .. i, '', i * 2, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"  setObjectParameter('o' .. i, 13, 1)\n"
		"end");
	frames(1);
	const float calls = number("n");
	EXPECT_GT(calls, 0.f);
	EXPECT_LE(calls, 20.f);
	// Every record visited still existed when it was reached; the new ones wait for the next frame.
	int originals = 0;
	for (int i = 0; i < 20; ++i)
		originals += record(("o" + std::to_string(i)).c_str()) != nullptr;
	// Each call creates exactly one object, so the total must be the surviving originals plus the
	// number of calls. The body count must match it, or a removal has left a body behind or taken
	// one too many.
	EXPECT_EQ(game->objects().size(), originals + int(calls));
	EXPECT_EQ(game->world()->GetBodyCount(), game->objects().size());
	frames(2);
}

TEST_F(GameFrameTest, TheSameSceneSteppedTwiceEndsBitForBitAlike)
{
	// The stack has rows of 7 down to 1 blocks, 28 in all, each row centred on x = 0 by its
	// offset: row 0 runs from -3.15 to 3.15. The gaps of 0.05 and 0.01 keep blocks from
	// overlapping at the start.
	const std::string scene =
		"createBox('ground', '', 0, 10, 40, 1, 0, 0.6, 0, true, false, 0)\n"
		"for row = 0, 6 do for i = 0, 6 - row do\n"
		"  local name = 'b' .. row .. '_' .. i\n"
		"  createBox(name, '', i * 1.05 - (6 - row) * 0.525, 9 - row * 1.01, 1, 1, 2, 0.6, 0.1, true, false, 1)\n"
		"  objects.world[name].strength = 3\n"
		"end end\n"
		"createCircle('marble', '', -12, 4, 0.5, 3, 0.5, 0.2, true, true, 2)\n"
		"objects.world.marble.damageFactors = 'marble'\n"
		"blockTable.damageFactors = {marble = {damageMultiplier = {}, velocityMultiplier = {}}}\n"
		"setVelocity('marble', 25, -4)\n"
		"function blockCollision() end function flyerCollision() end";
	auto poses = [&](std::vector<float>& out) {
		// A fresh game object for each run, so no contacts, time or score carry over from the
		// first to the second.
		makeGame();
		run("objects.world = {} objects.joints = {} deadBlocks = {} scoreTable = {blocks = {score = 0}}\n"
			"function update() end\n"
			"function removeBlocks() for name in _G.pairs(deadBlocks) do removeObject(name) deadBlocks[name] = nil end "
			"end\n"
			"setPhysicsEnabled(true)");
		// The scene writes `blockTable.damageFactors` through the global name, so the table has to
		// be published before the scene runs.
		game->setTable("blockTable", game->blockTable());
		run(scene);
		frames(300);
		for (b2Body* b = game->world()->GetBodyList(); b; b = b->GetNext())
		{
			out.push_back(b->GetPosition().x);
			out.push_back(b->GetPosition().y);
			out.push_back(b->GetAngle());
		}
		out.push_back(game->getTable("scoreTable").getTable("blocks").getNumber("score"));
	};
	std::vector<float> first, second;
	poses(first);
	poses(second);
	// Must stop the test on a mismatch: `memcmp` reads the length of `first` from both arrays and
	// would run past a shorter `second`.
	ASSERT_EQ(first.size(), second.size());
	// Compares bits rather than values, so no tolerance hides a difference that would grow over
	// later steps.
	EXPECT_EQ(0, std::memcmp(first.data(), second.data(), first.size() * sizeof(float)));
	EXPECT_GT(first.back(), 0.f); // the marble broke into the stack
}

TEST(RollingSoundTest, LouderTheFasterALargerHeavierCircleTurns)
{
	// 20 gives half volume, so in proportion 50 would give 1.25; the result is capped at 1.
	EXPECT_FLOAT_EQ(0.5f, rollingVolume(1, 10, 20));
	EXPECT_FLOAT_EQ(1.f, rollingVolume(1, 10, 50));
	EXPECT_FLOAT_EQ(0.f, rollingVolume(1, 10, 0));
}

namespace
{

/** A frame test whose game object has a registry with an audio output and the rolling sounds. */
class GameFrameSoundTest : public GameFrameTest
{
protected:
	// Declared before `resources`, which takes its address: members are built in this order and
	// destroyed in reverse.
	fixture::RegistryTestContext graphics;
	game::Resources resources{&graphics};

	void SetUp() override
	{
		// Skips `GameFrameTest::SetUp`, which would make a game object without these resources.
		// The tables and callbacks it would have defined are therefore set up again below.
		GameTest::SetUp();
		resources.setPath(fixture::resourceTestFolder().c_str());
		ASSERT_NE(nullptr, resources.createAudioOutput(audio::AudioConfiguration(2, 16, 22050)));
		fixture::writeResourceFile("tone.wav", fixture::wavFile({1, 2, 3, 4, 5, 6, 7, 8}));
		for (const char* name : {"wood_rolling", "rock_rolling", "light_rolling"})
			resources.createAudio("tone.wav", name, false);
		game = new GameLua(app.get(), app->state, &resources, &lua, &context);
		GameFrameTest::run("objects.world = {} objects.joints = {} deadBlocks = {}\n"
						   "function update() end function removeBlocks() end\n"
						   "setPhysicsEnabled(true)");
	}

	bool playing(const char* name) { return resources.isAudioPlaying(name); }
};

} // namespace

// Follows one clip through its whole life: started by turning, kept over a second frame, stopped
// when the circle rests, started again, and stopped by switching physics off.
TEST_F(GameFrameSoundTest, TurningCirclesRollWithTheSoundOfTheirMaterial)
{
	// Clips play only on a running output.
	resources.startAudioOutput();
	run("createCircle('log', '', 0, 0, 1, 1, 0, 0, true, false, 0) setMaterial('log', 'wood')\n"
		"createCircle('marble', '', 5, 0, 1, 1, 0, 0, true, true, 0) setMaterial('marble', 'rock')\n"
		"setAngularVelocity('log', 20) setAngularVelocity('marble', 20)");
	frames(1);
	EXPECT_TRUE(playing("wood_rolling"));
	EXPECT_FALSE(playing("rock_rolling")); // flyers make no rolling sound
	EXPECT_FALSE(playing("light_rolling"));
	frames(1);
	EXPECT_TRUE(playing("wood_rolling"));

	// The circle is stopped and also put to sleep, so it reaches the next frame as neither turning
	// nor awake.
	run("setAngularVelocity('log', 0) setSleeping('log', true)");
	frames(1);
	EXPECT_FALSE(playing("wood_rolling"));

	run("setSleeping('log', false) setAngularVelocity('log', 20)");
	frames(1);
	EXPECT_TRUE(playing("wood_rolling"));
	run("setPhysicsEnabled(false)");
	frames(1);
	EXPECT_FALSE(playing("wood_rolling"));
}

TEST_F(GameFrameSoundTest, AudioStartsWhenTheApplicationAndTheSettingsAllowIt)
{
	// A new output's gain stays unset (-1) until it first starts. Only a saved "audioEnabled" =
	// false keeps the sound off; a player without the setting hears the game.
	struct Case
	{
		bool audioActive;
		const char* settings;
		bool starts;
	} cases[] = {{true, "settings = {audioEnabled = false}", false}, {false, "settings = {audioEnabled = true}", false},
		{true, "settings = {audioEnabled = true}", true}, {true, "settings = {}", true}};
	for (const Case& c : cases)
	{
		// Each case needs a new output. Otherwise the gain set by the third case would remain, and
		// the fourth would pass without starting anything.
		resources.createAudioOutput(audio::AudioConfiguration(2, 16, 22050));
		app->state.audioActive = c.audioActive;
		run(c.settings);
		frames(1);
		EXPECT_EQ(c.starts, resources.getAudioOutput()->getMasterVolume() != -1.f) << c.settings;
	}
}

TEST_F(GameFrameSoundTest, WithoutAnAudioOutputThereIsNothingToStop)
{
	// A registry that never had an output: stopping its clips would be an error every frame.
	game::Resources silent(&graphics);
	// Replaces the fixture's game object, whose registry does have an output.
	game = new GameLua(app.get(), app->state, &silent, &lua, &context);
	run("objects.world = {} deadBlocks = {} function update() end function removeBlocks() end\n"
		"createCircle('log', '', 0, 0, 1, 1, 0, 0, true, false, 0) setMaterial('log', 'wood')\n"
		"setPhysicsEnabled(true)");
	// A still log (volume 0) and physics switched off both stop the rolling sounds: no error.
	frames(2);
	EXPECT_EQ(0.f, game->getObject("log")->body->GetAngularVelocity());
	run("setPhysicsEnabled(false)");
	frames(1);
}
