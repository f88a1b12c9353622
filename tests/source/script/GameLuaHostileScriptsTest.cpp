/*
 * Drives the game's script functions with bad numbers, vanished tables and random calls, and
 * checks that the physics world and the game's own records still agree. A script goes in through
 * run when it must work and through errorOf when its error text matters; frameError and update
 * then let the world step over the result. Three tests pin down single rules: removing objects
 * with their joints, refusing numbers and turning numbers into ints. The last mixes about thirty
 * kinds of operations in random order. The shared consistency check compares objects and joints
 * with Box2D's own lists.
 */
#include "GameTestSupport.h"
#include <world/GameWorld.h>
#include <climits>
#include <random>

namespace
{

const float s_step = GameWorld::FIXED_STEP;

/**
 * A game object with the level tables, three dynamic boxes "a", "b", "c" in a row and a static
 * "post"; scripts here act as a hostile script would.
 */
class GameHostileScriptsTest : public gametest::GameTest
{
protected:
	// The tables and callbacks must exist before physics is switched on at the end, since frames
	// call update, removeBlocks and the collision functions by name. Clearing the current key
	// while pairs runs is allowed in Lua, so removeBlocks can empty deadBlocks as it goes.
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
		run("objects.world = {} objects.joints = {} deadBlocks = {} scoreTable = {blocks = {score = 0}}\n"
			"function update() end function blockCollision() end function flyerCollision() end\n"
			"function removeBlocks() for name in _G.pairs(deadBlocks) do removeObject(name) deadBlocks[name] = nil end "
			"end\n"
			"createBox('a', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
			"createBox('b', '', 3, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
			"createBox('c', '', 6, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
			"createBox('post', '', 3, -5, 1, 1, 0, 0, 0, true, false, 0)\n"
			"setPhysicsEnabled(true)");
	}

	/**
	 * Every registered object has its body in the world and every regular joint record holds a
	 * joint of the world between two registered objects' bodies.
	 */
	void expectConsistentWorld(const std::string& context)
	{
		b2World* world = game->world();
		// Box2D locks the world during a step and refuses to create or destroy bodies then; a lock
		// left behind would block every later change.
		EXPECT_FALSE(world->IsLocked()) << context;
		// Equal counts reveal a body without an object; the walk below reveals an object whose
		// body is gone. Neither check is enough alone.
		EXPECT_EQ(game->objects().size(), world->GetBodyCount()) << context;
		for (lang::HashtableIterator<lang::String, GameLua::RenderObjectData*> it(game->objects()); it.valid();
			 it.next())
		{
			bool found = false;
			// Compares addresses without reading through the object's pointer, so a dangling body
			// is reported as not found instead of being used.
			for (b2Body* b = world->GetBodyList(); b && !found; b = b->GetNext())
				found = b == it.value()->body;
			EXPECT_TRUE(found) << context << ": " << it.key().c_str();
		}
		EXPECT_EQ(game->joints().size(), world->GetJointCount()) << context;
		for (int i = 0; i < game->joints().size(); ++i)
		{
			const GameLua::jointData& joint = game->joints()[i];
			bool found = false;
			for (b2Joint* j = world->GetJointList(); j && !found; j = j->GetNext())
				found = j == joint.joint;
			// Fatal, because the lines below read through joint.joint, which is valid only if the
			// world still lists it. It ends this helper, not the calling test.
			ASSERT_TRUE(found) << context << ": " << joint.name.c_str();
			GameLua::RenderObjectData* end1 = game->getObject(joint.end1);
			GameLua::RenderObjectData* end2 = game->getObject(joint.end2);
			ASSERT_TRUE(end1 && end2) << context << ": " << joint.name.c_str();
			// The order counts as well: end1 must be body A and end2 body B, so a joint attached
			// the wrong way round fails too.
			EXPECT_EQ(end1->body, joint.joint->GetBodyA()) << context;
			EXPECT_EQ(end2->body, joint.joint->GetBodyB()) << context;
		}
	}
};

} // namespace

TEST_F(GameHostileScriptsTest, RemovalLeavesNoJointWithoutItsBody)
{
	// Two timer links of one name share their table: the second used to find it gone after the
	// body was already destroyed, leaving the hinge's record behind.
	run("createJoints({{type = 5, name = 'fuse', end1 = 'a', end2 = 'b', destroyTimer = 2},\n"
		"              {type = 5, name = 'fuse', end1 = 'c', end2 = 'a', destroyTimer = 2}})\n"
		"createJoint({type = 3, name = 'hinge', end1 = 'a', end2 = 'post'})");
	// Box a is an end of all three links, as end2 of the second, so its removal has to take the
	// timer links and the hinge together.
	EXPECT_EQ("", errorOf("removeObject('a')"));
	EXPECT_EQ(nullptr, game->getObject("a"));
	// Losing a starts the countdown on the object at the other end of each timer link: b through
	// the first, c through the second.
	EXPECT_TRUE(game->getObject("b")->destroyTimerOn);
	EXPECT_TRUE(game->getObject("c")->destroyTimerOn);
	EXPECT_EQ(0, game->joints().size());
	EXPECT_EQ(0, game->timerJoints().size());
	// Scripts may still hold the name of a joint that went with its object; these three calls must
	// pass over it without an error.
	EXPECT_EQ("",
		errorOf("checkJointLimits('hinge') destroyJoint('hinge') setJointParameters({name = 'hinge', motor = true})"));
	expectConsistentWorld("timer links");

	// Without objects.joints the removal fails before anything is destroyed.
	run("createJoint({type = 3, name = 'hinge2', end1 = 'b', end2 = 'post'}) saved = objects.joints objects.joints = "
		"nil");
	// The error has to come before the first change, so b and its hinge are both still there and
	// the same call can succeed once the table is back.
	EXPECT_NE("", errorOf("removeObject('b')"));
	EXPECT_NE("", errorOf("removeJointsFromObject('b')"));
	EXPECT_NE(nullptr, game->getObject("b"));
	EXPECT_EQ(1, game->joints().size());
	expectConsistentWorld("no joints table");
	// Checking limits works without the joints table, unlike removal. The name is checked again
	// after the removal, when the joint is gone.
	EXPECT_EQ(
		"", errorOf("checkJointLimits('hinge2') objects.joints = saved removeObject('b') checkJointLimits('hinge2')"));
	EXPECT_EQ(0, game->joints().size());
	// The script's own entry must go with the joint, or scripts would see a hinge the world no
	// longer has.
	EXPECT_FALSE(game->getTable("objects").getTable("joints").isTable("hinge2"));
	expectConsistentWorld("after removal");
}

TEST_F(GameHostileScriptsTest, NumbersBox2DCannotTakeAreRefusedBeforeAnythingChanges)
{
	// A box of density 100 does not move, so it may have no size, until it is made to move.
	run("createBox('zero', '', 10, 0, 0, 0, 100, 0, 0, true, false, 0)\n"
		"createJoint({type = 3, name = 'hinge', end1 = 'a', end2 = 'b'})\n"
		"clearVertices() addVertex(0, 0) addVertex(1, 0) addVertex(0, 1)");
	// In Lua 0/0 gives NaN and 1/0 infinity without an error, so such values really reach the
	// functions; 1e30 is finite but far out of range. The box with sides of 1e-4 has positive
	// sides, yet its area of about 1e-8 lies below the float epsilon of about 1.2e-7 that Box2D
	// needs for a mass. A lower limit of 1 with an upper limit of 0 is a reversed range, which
	// Box2D does not accept either.
	const char* const refused[] = {
		"createBox('x', '', 0/0, 0, 1, 1, 1, 0, 0, true, false, 0)",
		"createBox('x', '', 0, 1/0, 1, 1, 1, 0, 0, true, false, 0)",
		"createCircle('x', '', 1e30, 0, 1, 1, 0, 0, true, false, 0)",
		"createBox('x', '', 0, 0, 0, 1, 1, 0, 0, true, false, 0)",
		"createBox('x', '', 0, 0, -1, 1, 1, 0, 0, true, false, 0)",
		"createBox('x', '', 0, 0, 1, 0/0, 1, 0, 0, true, false, 0)",
		"createBox('x', '', 0, 0, 1e-4, 1e-4, 1, 0, 0, true, false, 0)",
		"createBox('x', '', 0, 0, 1, 1, -1, 0, 0, true, false, 0)",
		"createBox('x', '', 0, 0, 1, 1, 0/0, 0, 0, true, false, 0)",
		"createBox('x', '', 0, 0, 1, 1, 1, -1, 0, true, false, 0)",
		"createCircle('x', '', 0, 0, 1e30, 1, 0, 0, true, false, 0)",
		"createCircle('x', '', 0, 0, 0/0, 1, 0, 0, true, false, 0)",
		"createCircle('x', '', 0, 0, -1, 1, 0, 0, true, false, 0)",
		"createPolygon('x', '', 0, 0, 0/0, 1, 1, 0, 0, true, false, 0)",
		"addVertex(1/0, 0)",
		"addVertex(0, 0/0)",
		"addVertex(1e30, 1)",
		"setPosition('a', 0/0, 0)",
		"setPosition('a', 0, 1e30)",
		"setRotation('a', 1/0)",
		"setVelocity('a', 0/0, 0)",
		"setAngularVelocity('a', -1/0)",
		"applyImpulse('a', 1/0, 0, 0, 0)",
		"applyForce('a', 1e30, 0, 0, 0)",
		"applyForce('a', 1, 0, 0/0, 0)",
		"setObjectParameter('zero', 2, 1)",
		"createJoint({type = 3, name = 'j', end1 = 'a', end2 = 'c', lowerLimit = 1, upperLimit = 0})",
		"createJoint({type = 4, name = 'j', end1 = 'a', end2 = 'c', lowerLimit = 6})",
		"createJoint({type = 4, name = 'j', end1 = 'a', end2 = 'c', upperLimit = 0/0})",
		"createJoint({type = 2, name = 'j', end1 = 'a', end2 = 'c', x1 = 1/0})",
		"createJoint({type = 1, name = 'j', end1 = 'a', end2 = 'c', frequency = 0/0})",
		"createJoint({type = 1, name = 'j', end1 = 'a', end2 = 'c', coordType = 1, x1 = 1/0})",
		"setJointParameters({name = 'hinge', limit = true, lowerLimit = 4})",
		"setJointParameters({name = 'hinge', upperLimit = -1})",
		"setJointParameters({name = 'hinge', motorSpeed = 0/0})",
	};
	// Limit and motor speed belong to the revolute type and not to b2Joint, hence the cast. The
	// pointer stays good through the loop because no refused script may remove the joint.
	b2RevoluteJoint* hinge = static_cast<b2RevoluteJoint*>(game->joints()[0].joint);
	// One game serves all rows, so the state is compared after each script; a partial change is
	// then blamed on the script that made it and not on a later one.
	for (const char* script : refused)
	{
		EXPECT_NE("", errorOf(script)) << script;
		EXPECT_EQ(nullptr, game->getObject("x")) << script;
		EXPECT_EQ(1, game->joints().size()) << script;
		// Switching zero to a moving body must fail before the type changes, since a moving body
		// without area would have no usable mass.
		EXPECT_EQ(b2_staticBody, game->getObject("zero")->body->GetType()) << script;
		EXPECT_EQ(b2Vec2(0, 0), game->getObject("a")->body->GetPosition()) << script;
		EXPECT_EQ(b2Vec2(0, 0), game->getObject("a")->body->GetLinearVelocity()) << script;
		EXPECT_FALSE(hinge->IsLimitEnabled()) << script;
		EXPECT_EQ(0.f, hinge->GetMotorSpeed()) << script;
	}
	// These two check the wording, because the message should tell the script's author which
	// object or argument was refused and, for a number, the permitted range.
	EXPECT_EQ("Object zero cannot move: its shape has no area or no usable mass",
		errorOf("setObjectParameter('zero', 2, 1)"));
	EXPECT_EQ(
		"setPosition: x must be a number between -100000 and 100000, not inf", errorOf("setPosition('a', 1/0, 0)"));
	// The good vertices are still there.
	EXPECT_EQ("", errorOf("createPolygon('p', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)"));
	expectConsistentWorld("refusals");
	// Runs the world after all the refusals, so a bad value that slipped into a body or joint
	// would have a chance to show.
	EXPECT_EQ("", frameError());
}

TEST_F(GameHostileScriptsTest, ScriptNumbersBecomeIntsWithoutOverflow)
{
	// Converting a float outside the int range is undefined in C++, so the values must be limited
	// first: 1e30 becomes INT_MAX, -1/0 becomes INT_MIN and NaN becomes 0. The same is tried for
	// drawing order, parameter numbers, parameter values and coordType.
	run("createBox('z1', '', 0, 9, 1, 1, 1, 0, 0, true, false, 1e30)\n"
		"createBox('z2', '', 2, 9, 1, 1, 1, 0, 0, true, false, 0/0)\n"
		"createBox('z3', '', 4, 9, 1, 1, 1, 0, 0, true, false, -1/0)\n"
		"setObjectParameter('a', 0/0, 1) setObjectParameter('a', 1e30, 1) setObjectParameter('a', -1/0, 1)\n"
		"setObjectParameter('a', 8, 0/0) setObjectParameter('b', 8, 1e30)\n"
		"createJoint({type = 2, name = 'j1', end1 = 'a', end2 = 'b', coordType = 0/0})\n"
		"createJoint({type = 2, name = 'j2', end1 = 'b', end2 = 'c', coordType = 1e30})");
	EXPECT_EQ(1, game->zOrderLists().get(INT_MAX).size());
	EXPECT_EQ(1, game->zOrderLists().get(INT_MIN).size());
	// The order NaN turned into 0, so z2 joins the list of the four fixture objects, which fill
	// places 0 to 3.
	EXPECT_STREQ("z2", game->zOrderLists().get(0)[4].c_str()); // after a, b, c and post
	// Neither NaN nor a huge number counts as a request to flip.
	EXPECT_FALSE(game->getObject("a")->flipped);
	EXPECT_FALSE(game->getObject("b")->flipped);
	EXPECT_EQ(0, game->joints()[0].coordType);
	EXPECT_EQ(INT_MAX, game->joints()[1].coordType);
	// Removal has to look in the list under the same limited number that creation used, or the
	// name would stay behind in it.
	run("removeObject('z1') removeObject('z3')");
	EXPECT_EQ(0, game->zOrderLists().get(INT_MAX).size());
	EXPECT_EQ("", frameError());
}

TEST_F(GameHostileScriptsTest, AThousandRandomOperationsLeaveAConsistentWorld)
{
	// The names mix fixture objects, two that exist only once an operation creates them and one
	// that none creates, so unknown names, duplicates and removed objects all turn up.
	const char* const names[] = {"a", "b", "c", "post", "n1", "n2", "nobody"};
	const char* const joints[] = {"j1", "j2", "j3"};
	// Kept as script text, so that expressions like 0/0 are worked out by Lua and a string or nil
	// can stand where a number belongs.
	const char* const numbers[] = {
		"0", "1", "-1", "0.5", "2", "3", "7.9", "100", "1e-30", "1e30", "-1e30", "1/0", "-1/0", "0/0", "'x'", "nil"};
	const char* const flags[] = {"true", "false", "1", "nil"};
	const char* const materials[] = {"'wood'", "'rock'", "'light'", "'immovable'", "'character'", "'none'"};
	// The fixed seed lets a failing run be repeated with the same build. Another compiler may give
	// other scripts, because distributions and the order in which the joined calls run are not
	// fixed by the language.
	std::mt19937 random(20261218);
	auto pick = [&random](const auto& list) {
		return std::string(list[std::uniform_int_distribution<size_t>(0, std::size(list) - 1)(random)]);
	};
	auto name = [&] { return "'" + pick(names) + "'"; };
	auto joint = [&] { return "'" + pick(joints) + "'"; };
	auto number = [&] { return pick(numbers); };
	auto small = [&] { return std::to_string(std::uniform_int_distribution<int>(-3, 3)(random)); };
	// Mostly arguments that work, now and then a hostile one.
	auto value = [&] { return random() % 8 == 0 ? number() : small(); };
	// Gives 0.5, 1.5 or 2.5 in seven of eight cases, so most shapes are valid and later operations
	// have something to work on.
	auto size = [&] { return random() % 8 == 0 ? number() : std::to_string(0.5 + random() % 3); };
	// Two of three ordinary densities are 1 and the rest 0, which gives both moving and static
	// bodies.
	auto density = [&] { return random() % 8 == 0 ? number() : std::string(random() % 3 ? "1" : "0"); };
	auto flag = [&] { return random() % 8 == 0 ? pick(flags) : std::string(random() % 2 ? "true" : "false"); };
	// Each entry builds a new script when called, drawing fresh arguments. They capture the
	// helpers above by reference, so they must not outlive this test.
	std::vector<std::function<std::string()>> operations = {
		[&] {
			return "createBox(" + name() + ", '', " + value() + ", " + value() + ", " + size() + ", " + size() + ", " +
				density() + ", " + size() + ", " + value() + ", " + flag() + ", " + flag() + ", " + value() + ")";
		},
		[&] {
			return "createCircle(" + name() + ", '', " + value() + ", " + value() + ", " + size() + ", " + density() +
				", " + size() + ", " + value() + ", " + flag() + ", " + flag() + ", " + value() + ")";
		},
		[&] { return "addVertex(" + value() + ", " + value() + ")"; },
		[&] { return "clearVertices()"; },
		[&] {
			return "createPolygon(" + name() + ", '', " + value() + ", " + value() + ", 1, 1, " + density() +
				", 0, 0, true, " + flag() + ", 0)";
		},
		[&] { return "removeObject(" + name() + ")"; },
		[&] { return "setObjectParameter(" + name() + ", " + value() + ", " + value() + ")"; },
		[&] { return "setObjectParameter(" + name() + ", 2, " + value() + ")"; },
		[&] { return "setCollisionEnabled(" + name() + ", " + flag() + ")"; },
		[&] { return "setVelocity(" + name() + ", " + value() + ", " + value() + ")"; },
		[&] { return "setAngularVelocity(" + name() + ", " + value() + ")"; },
		[&] { return "setPosition(" + name() + ", " + value() + ", " + value() + ")"; },
		[&] { return "setRotation(" + name() + ", " + value() + ")"; },
		[&] {
			return "applyImpulse(" + name() + ", " + value() + ", " + value() + ", " + value() + ", " + value() + ")";
		},
		[&] {
			return "applyForce(" + name() + ", " + value() + ", " + value() + ", " + value() + ", " + value() + ")";
		},
		[&] { return "setSleeping(" + name() + ", " + flag() + ")"; },
		[&] { return "setMaterial(" + name() + ", " + pick(materials) + ")"; },
		[&] {
			// With every field random, most of these joints are refused; the two forms below raise
			// the share that gets made.
			return "createJoint({type = " + value() + ", name = " + joint() + ", end1 = " + name() +
				", end2 = " + name() + ", coordType = " + value() + ", x1 = " + value() + ", y2 = " + value() +
				", lowerLimit = " + value() + ", upperLimit = " + value() + ", frequency = " + value() +
				", destroyTimer = " + value() + ", motor = " + flag() + ", motorSpeed = " + value() +
				", worldAxisX = " + value() + "})";
		},
		[&] {
			return "createJoint({type = " + std::to_string(1 + random() % 5) + ", name = " + joint() +
				", end1 = " + name() + ", end2 = " + name() + "})";
		},
		[&] {
			// Uses ends from the fixture, restores the joints table first and puts a minus before
			// the lower limit: ordinary sizes give for example -0.5 to 2.5, a range in the right
			// order.
			const char* const ends[] = {"a", "b", "c", "post"};
			return "objects.joints = objects.joints or {} createJoint({type = " + std::to_string(1 + random() % 4) +
				", name = " + joint() + ", end1 = '" + pick(ends) + "', end2 = '" + pick(ends) +
				"', motor = " + flag() + ", limit = " + flag() + ", lowerLimit = -" + size() +
				", upperLimit = " + size() + ", worldAxisX = 1})";
		},
		[&] { return "destroyJoint(" + joint() + ")"; },
		[&] { return "removeJointsFromObject(" + name() + ")"; },
		[&] { return "checkJointLimits(" + joint() + ")"; },
		[&] {
			return "setJointParameters({name = " + joint() + ", motor = " + flag() + ", motorSpeed = " + value() +
				", limit = " + flag() + ", lowerLimit = " + value() + ", upperLimit = " + value() +
				", frequency = " + value() + ", dampingRatio = " + value() + ", maxTorque = " + value() + "})";
		},
		[&] {
			return "getIntersectingObjects({x = " + value() + ", y = " + value() + ", left = " + value() +
				", right = " + value() + ", down = " + value() + ", up = " + value() + "})";
		},
		[&] {
			return "getRayCastedObjects({x1 = " + value() + ", y1 = " + value() + ", x2 = " + value() +
				", y2 = " + value() + "})";
		},
		[&] { return "getWorldPoint(" + name() + ", " + value() + ", " + value() + ")"; },
		[&] { return "deadBlocks[" + name() + "] = objects.world[" + name() + "]"; },
		[&] { return random() % 2 ? "objects.joints = nil" : "objects.joints = objects.joints or {}"; },
		[&] { return random() % 2 ? "objects.world[" + name() + "] = nil" : "objects.world = objects.world or {}"; },
		[&] { return "setPhysicsEnabled(" + flag() + ")"; },
		[&] { return "setEditing(" + flag() + ")"; },
		[&] { return "setBGColor(" + value() + ", " + value() + ", " + value() + ")"; },
	};
	// Some operations run inside the contacts of the next frame, where the world is locked.
	auto operation = [&] { return operations[random() % operations.size()](); };
	for (int i = 0; i < 1000; ++i)
	{
		std::string script = operation();
		// The function stays defined until another replaces it, so its operation can run in many
		// later contacts and not just in the next frame.
		if (random() % 10 == 0)
			script = "function blockCollision() " + operation() + " end";
		// The result is dropped on purpose: a script error is a proper answer here, and only a
		// crash or a damaged world counts as failure.
		errorOf(script);
		if (random() % 4 == 0)
		{
			// No time, half a step, exactly one step and a longer frame, so that script changes
			// also fall between frames that differ in how far they advance the world.
			const float dts[] = {0, s_step * 0.5f, s_step, 0.1f};
			// Callbacks defined by earlier scripts may fail during the frame. Only the library's
			// own exceptions are accepted; another type would still fail the test.
			try
			{
				game->update(dts[random() % 4]);
			}
			catch (const lang::Throwable&)
			{
			}
		}
		// Checked after each operation, since an error thrown out of a contact callback leaves in
		// the middle of a step. Stopping at once keeps the message on the script that caused it.
		ASSERT_FALSE(game->world()->IsLocked()) << i << ": " << script;
		// The full check walks the body list once per object, so it runs at every 50th operation,
		// starting with the first.
		if (i % 50 == 0)
			expectConsistentWorld(std::to_string(i) + ": " + script);
	}
	// Covers the operations after the last check in the loop, which came at number 950.
	expectConsistentWorld("end");
}
