/*
 * Creates, changes and destroys joints through the script functions and checks three places
 * against each other: the game's own joint lists, the Box2D world, and the tables under
 * `objects.joints`. Joints of type 5 are kept apart in `timerJoints` and have no Box2D joint; the
 * other types used here have one. Apart from reversals made by `checkJointLimits`, nothing moves:
 * no test runs a frame, so bodies stay where they were created and lengths and anchors can be
 * worked out from the start positions.
 */
#include "GameTestSupport.h"
#include <lang/Math.h>
#include <cmath>

namespace
{

/** A game object with objects.world and objects.joints and two blocks, a at (0, 0) and b at (3, 4). */
class GameJointsTest : public gametest::GameTest
{
protected:
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
		// The offsets 3 and 4 give a centre distance of exactly 5, which the length checks build
		// on.
		run("objects.world = {} objects.joints = {}\n"
			"createBox('a', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
			"createBox('b', '', 3, 4, 1, 1, 1, 0, 0, true, false, 0)");
	}

	lua::LuaTable joints() { return game->getTable("objects").getTable("joints"); }
	bool hasTable(const char* name) { return joints().isTable(name); }
	// The index follows the order of creation and is not checked here, so tests assert the list's
	// size before they use it.
	b2Joint* joint(int i) { return game->joints()[i].joint; }
};

} // namespace

TEST_F(GameJointsTest, ADistanceJointBetweenBodyCentresHasTheirDistanceAndAConvertedSpring)
{
	// A `coordType` of 0.4 rounds to 0, which anchors the joint at the body centres; the table
	// gets the rounded value and the anchors found. Frequency 4 and damping ratio 0.5 are the
	// defaults, converted to the stiffness and damping that Box2D works with.
	run("createJoint({type = 1, name = 'j', end1 = 'a', end2 = 'b', coordType = 0.4})");
	ASSERT_EQ(1, game->joints().size());
	b2DistanceJoint* j = static_cast<b2DistanceJoint*>(joint(0));
	ASSERT_EQ(e_distanceJoint, j->GetType());
	EXPECT_FLOAT_EQ(5.f, j->GetLength());
	EXPECT_GT(j->GetStiffness(), 0.f); // 4 Hz spring
	EXPECT_GT(j->GetDamping(), 0.f);
	lua::LuaTable t = joints().getTable("j");
	EXPECT_EQ(0.f, t.getNumber("coordType"));
	EXPECT_EQ(3.f, t.getNumber("x2"));
	EXPECT_EQ(4.f, t.getNumber("y2"));
	EXPECT_EQ(4.f, t.getNumber("frequency"));
	EXPECT_EQ(0.5f, t.getNumber("dampingRatio"));
	// For a distance joint the default is stored as the number 0, not as a boolean as for the
	// slider further down, so a script has to compare it: in Lua the number 0 counts as true.
	EXPECT_TRUE(t.isNumber("collideConnected"));
	EXPECT_EQ(0.f, t.getNumber("collideConnected"));
	// Joined blocks stop counting as moving objects.
	EXPECT_TRUE(game->getObject("a")->motionExempt);
	EXPECT_TRUE(game->getObject("b")->motionExempt);

	// Frequency 0 holds the length rigid; a frequency again makes it a spring.
	run("setJointParameters({name = 'j', frequency = 0})");
	EXPECT_EQ(0.f, j->GetStiffness());
	// A minimum length equal to the length of 5 leaves the joint no room to shorten.
	EXPECT_FLOAT_EQ(5.f, j->GetMinLength());
	EXPECT_EQ(0.f, joints().getTable("j").getNumber("frequency"));
	run("setJointParameters({name = 'j', frequency = 2, dampingRatio = 1})");
	EXPECT_GT(j->GetStiffness(), 0.f);
	EXPECT_EQ(1.f, joints().getTable("j").getNumber("dampingRatio"));
}

TEST_F(GameJointsTest, DistanceAnchorsFollowTheCoordType)
{
	// coordType 2 (1.6 rounds up): local anchors, kept as given.
	run("createJoint({type = 1, name = 'local', end1 = 'a', end2 = 'b', coordType = 1.6, x1 = 0.5, y1 = 0, x2 = -0.5, "
		"y2 = 0})");
	b2DistanceJoint* j = static_cast<b2DistanceJoint*>(joint(0));
	EXPECT_FLOAT_EQ(0.5f, j->GetLocalAnchorA().x);
	// In world terms the anchors are (0.5, 0) and (3 - 0.5, 4) = (2.5, 4), which lie 2 and 4
	// apart: a length of about 4.47.
	EXPECT_FLOAT_EQ(std::sqrt(2.f * 2.f + 4.f * 4.f), j->GetLength());
	EXPECT_EQ(2.f, joints().getTable("local").getNumber("coordType"));
	EXPECT_EQ(-0.5f, joints().getTable("local").getNumber("x2"));

	// coordType 1: world points from the description, whether it comes alone or in a list.
	run("createJoint({type = 1, name = 'world', end1 = 'a', end2 = 'b', coordType = 1, x1 = 1, y1 = 0, x2 = 3, y2 = "
		"5})\n"
		"createJoints({{type = 1, name = 'listed', end1 = 'a', end2 = 'b', coordType = 1, x1 = 1, y1 = 0, x2 = 3, y2 = "
		"5}})");
	ASSERT_EQ(3, game->joints().size());
	// Index 0 is the local joint from above; 1 and 2 are the same description given alone and in a
	// list, and must come out alike.
	for (int i : {1, 2})
	{
		j = static_cast<b2DistanceJoint*>(joint(i));
		EXPECT_FLOAT_EQ(1.f, j->GetLocalAnchorA().x);
		// World point (3, 5) seen from `b` at (3, 4) is (0, 1). The distance from (1, 0) to (3, 5)
		// is the root of 4 + 25.
		EXPECT_FLOAT_EQ(1.f, j->GetLocalAnchorB().y);
		EXPECT_FLOAT_EQ(std::sqrt(4.f + 25.f), j->GetLength());
	}
	EXPECT_EQ(5.f, joints().getTable("world").getNumber("y2"));
	EXPECT_EQ(5.f, joints().getTable("listed").getNumber("y2"));
}

TEST_F(GameJointsTest, HingesAndSlidersTakeTheirDefaults)
{
	// The two types differ in their defaults: a hinge starts with motor and limit off, a slider
	// with both on, a range of 0 to 5 and a motor speed of 0, so it does not drive until given a
	// speed.
	run("createJoint({type = 3, name = 'hinge', end1 = 'a', end2 = 'b', x1 = 1})\n"
		"createJoint({type = 4, name = 'slider', end1 = 'a', end2 = 'b', worldAxisX = 1})\n"
		"createJoint({type = 2, name = 'weld', end1 = 'a', end2 = 'b', collideConnected = true})");
	ASSERT_EQ(3, game->joints().size());
	b2RevoluteJoint* hinge = static_cast<b2RevoluteJoint*>(joint(0));
	ASSERT_EQ(e_revoluteJoint, hinge->GetType());
	EXPECT_FLOAT_EQ(lang::Math::PI, hinge->GetUpperLimit());
	EXPECT_FALSE(hinge->IsMotorEnabled());
	EXPECT_FALSE(hinge->IsLimitEnabled());
	EXPECT_FLOAT_EQ(1.f, hinge->GetAnchorA().x);
	EXPECT_FALSE(joints().getTable("hinge").getBoolean("backAndForth"));

	b2PrismaticJoint* slider = static_cast<b2PrismaticJoint*>(joint(1));
	ASSERT_EQ(e_prismaticJoint, slider->GetType());
	EXPECT_TRUE(slider->IsLimitEnabled());
	EXPECT_TRUE(slider->IsMotorEnabled());
	EXPECT_EQ(0.f, slider->GetLowerLimit());
	EXPECT_EQ(5.f, slider->GetUpperLimit());
	EXPECT_EQ(0.f, slider->GetMotorSpeed());
	EXPECT_EQ(10000.f, slider->GetMaxMotorForce());
	lua::LuaTable t = joints().getTable("slider");
	EXPECT_TRUE(t.getBoolean("backAndForth"));
	EXPECT_TRUE(t.isBoolean("collideConnected"));

	EXPECT_EQ(e_weldJoint, joint(2)->GetType());
	EXPECT_TRUE(joint(2)->GetCollideConnected());
	EXPECT_TRUE(joints().getTable("weld").getBoolean("collideConnected"));
}

TEST_F(GameJointsTest, ParametersChangeTheJointAndItsTable)
{
	// The last call names a joint that does not exist and must pass without an error.
	run("createJoint({type = 3, name = 'hinge', end1 = 'a', end2 = 'b'})\n"
		"setJointParameters({name = 'hinge', motor = true, motorSpeed = 2, maxTorque = 7, limit = true, lowerLimit = "
		"-1, upperLimit = 1})\n"
		"setJointParameters({name = 'nobody', motor = false})");
	b2RevoluteJoint* hinge = static_cast<b2RevoluteJoint*>(joint(0));
	EXPECT_TRUE(hinge->IsMotorEnabled());
	EXPECT_EQ(2.f, hinge->GetMotorSpeed());
	EXPECT_EQ(7.f, hinge->GetMaxMotorTorque());
	EXPECT_TRUE(hinge->IsLimitEnabled());
	EXPECT_EQ(-1.f, hinge->GetLowerLimit());
	EXPECT_EQ(1.f, hinge->GetUpperLimit());
	lua::LuaTable t = joints().getTable("hinge");
	EXPECT_TRUE(t.getBoolean("motor"));
	EXPECT_EQ(7.f, t.getNumber("maxTorque"));
	EXPECT_EQ(-1.f, t.getNumber("lowerLimit"));
	// A key of the wrong type is ignored.
	run("setJointParameters({name = 'hinge', motor = 1, motorSpeed = true})");
	EXPECT_TRUE(hinge->IsMotorEnabled());
	EXPECT_EQ(2.f, hinge->GetMotorSpeed());
	// Both limits move past the old upper one in one call.
	run("setJointParameters({name = 'hinge', lowerLimit = 3, upperLimit = 5})");
	// The new lower limit of 3 lies above the old upper limit of 1. Set one at a time, the range
	// would be inverted for a moment, which Box2D asserts against, so both have to be applied
	// together.
	EXPECT_EQ(3.f, hinge->GetLowerLimit());
	EXPECT_EQ(5.f, hinge->GetUpperLimit());
	EXPECT_EQ(5.f, joints().getTable("hinge").getNumber("upperLimit"));
}

// A motor turns round if it is driving towards a limit it has already reached. A slider at 0 with
// speed -1 is at its lower limit and gets 1; with speed 1 it is moving away from that limit and
// keeps it.
TEST_F(GameJointsTest, MotorsReverseAtTheirLimits)
{
	struct Case
	{
		const char* description;
		float expectedSpeed;
	};
	// The slider starts at translation 0; the hinge at angle 0.
	const Case cases[] = {
		{"type = 4, motorSpeed = -1, motor = false", 1.f}, // at the lower limit, flags ignored
		{"type = 4, motorSpeed = 1, upperLimit = 0", -1.f},
		{"type = 4, motorSpeed = 1", 1.f}, // below the upper limit
		{"type = 3, motor = true, limit = true, motorSpeed = 1, upperLimit = 0", -1.f},
		{"type = 3, motor = true, limit = false, motorSpeed = 1, upperLimit = 0", 1.f},
		{"type = 3, motor = true, limit = true, motorSpeed = -1, lowerLimit = 0", 1.f},
	};
	int i = 0;
	for (const Case& c : cases)
	{
		const std::string name = "m" + std::to_string(i);
		// `checkJointLimits('other')` names no joint and must change nothing. The joints pile up
		// between the same two bodies, so case i is found at index i.
		run("createJoint({name = '" + name + "', end1 = 'a', end2 = 'b', worldAxisX = 1, " + c.description +
			"}) checkJointLimits('" + name + "') checkJointLimits('other')");
		// Stops the test if the joint was not made, since `joint(i)` would then read past the end
		// of the list.
		ASSERT_EQ(i + 1, game->joints().size()) << c.description;
		const float speed = joint(i)->GetType() == e_revoluteJoint
			? static_cast<b2RevoluteJoint*>(joint(i))->GetMotorSpeed()
			: static_cast<b2PrismaticJoint*>(joint(i))->GetMotorSpeed();
		++i;
		EXPECT_EQ(c.expectedSpeed, speed) << c.description;
	}
}

TEST_F(GameJointsTest, FlyersKeepTheirMotionFlagsAndBadDescriptionsAreRefused)
{
	// A joint with a flyer at one end sets `motionExempt` on neither body, unlike a joint between
	// two blocks.
	run("createCircle('marble', '', 8, 0, 0.5, 1, 0, 0, true, true, 1)\n"
		"createJoint({type = 2, name = 'w', end1 = 'a', end2 = 'marble'})");
	EXPECT_FALSE(game->getObject("a")->motionExempt);
	EXPECT_FALSE(game->getObject("marble")->motionExempt);

	// Unlike `coordType`, a fractional `type` is refused rather than rounded. The others name an
	// unknown type, a missing body, the same body twice, or give no table at all.
	const char* refused[] = {
		"createJoint({type = 6, name = 'x', end1 = 'a', end2 = 'b'})",
		"createJoint({type = 1.5, name = 'x', end1 = 'a', end2 = 'b'})",
		"createJoint({type = 2, name = 'x', end1 = 'a', end2 = 'ghost'})",
		"createJoint({type = 2, name = 'x', end1 = 'a', end2 = 'a'})",
		"createJoint('not a table')",
		"createJoint()",
	};
	for (const char* script : refused)
		EXPECT_NE("", errorOf(script)) << script;
	// A refused description must leave no trace: list, world and tables still hold just the joint
	// made before.
	EXPECT_EQ(1, game->joints().size());
	EXPECT_EQ(1, game->world()->GetJointCount());
	EXPECT_FALSE(hasTable("x"));
	// Without `objects.joints` there is nowhere to store the table. The call must fail without
	// leaving a joint in the world that the game does not know.
	EXPECT_NE("", errorOf("objects.joints = nil createJoint({type = 2, name = 'x', end1 = 'a', end2 = 'b'})"));
	EXPECT_EQ(1, game->world()->GetJointCount());
}

TEST_F(GameJointsTest, CreateJointsMakesEveryEntryAndDestroyJointPrefersRegularOnes)
{
	// Both joints share a name and so one entry in `objects.joints`. The first `destroyJoint`
	// takes the regular joint and that entry with it; the timer joint stays in its own list.
	run("createJoints({{type = 2, name = 'same', end1 = 'a', end2 = 'b'},\n"
		"              {type = 5, name = 'same', end1 = 'a', end2 = 'b', destroyTimer = 2.5}})");
	EXPECT_EQ(1, game->joints().size());
	EXPECT_EQ(1, game->timerJoints().size());
	run("destroyJoint('same')");
	EXPECT_EQ(0, game->joints().size());
	EXPECT_EQ(0, game->world()->GetJointCount());
	EXPECT_EQ(1, game->timerJoints().size());
	EXPECT_FALSE(hasTable("same"));
	// The entry is put back because the first call removed it. The second call then finds the
	// timer joint, and the repeated and unknown names must do nothing.
	run("objects.joints.same = {} destroyJoint('same') destroyJoint('same') destroyJoint('unknown')");
	EXPECT_EQ(0, game->timerJoints().size());
}

TEST_F(GameJointsTest, RemovingAnObjectForgetsItsJointsAndStartsItsPartnersCountdown)
{
	run("createBox('c', '', 6, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createJoint({type = 3, name = 'hinge', end1 = 'a', end2 = 'b'})\n"
		"createJoint({type = 2, name = 'other', end1 = 'b', end2 = 'c'})\n"
		"createJoint({type = 5, name = 'fuse', end1 = 'c', end2 = 'a', destroyTimer = 2.5})");
	// Box2D destroys the joints of a body along with it, so the game has to drop `hinge` from its
	// list or keep a dangling pointer. The joint between `b` and `c` is untouched.
	run("removeObject('a')");
	ASSERT_EQ(1, game->joints().size());
	EXPECT_EQ(lang::String("other"), game->joints()[0].name);
	EXPECT_EQ(1, game->world()->GetJointCount());
	EXPECT_FALSE(hasTable("hinge"));
	EXPECT_FALSE(hasTable("fuse"));
	EXPECT_EQ(0, game->timerJoints().size());
	GameLua::RenderObjectData* c = game->getObject("c");
	// The timer joint is gone, but its 2.5 s pass to the surviving partner `c`, whose own
	// countdown now runs.
	EXPECT_TRUE(c->destroyTimerOn);
	EXPECT_EQ(2.5f, c->destroyTimer);

	// Removing joints by object destroys them in the world too.
	run("removeJointsFromObject('c') removeJointsFromObject('nobody')");
	// Here both bodies live on, so the Box2D joint has to be destroyed explicitly; no body takes
	// it along.
	EXPECT_EQ(0, game->joints().size());
	EXPECT_EQ(0, game->world()->GetJointCount());
	EXPECT_FALSE(hasTable("other"));
	EXPECT_TRUE(game->getObject("b")->motionExempt); // stays set
}
