/*
 * Checks what touching physics bodies do to each other: strength lost, score gained, objects
 * broken, speed kept by flyers, wobbling, and script errors raised inside a contact. Most tests
 * build a small world from Lua lines, run a frame and compare what came out on both sides: the
 * text written by the logging scripts, the Lua tables under objects.world, and the C++ record with
 * its Box2D body. The tests that loop over script cases call start() before each one, so log,
 * score and bodies begin afresh. The wobble test and the first half of the filter test need no
 * frame and call the C++ functions on hand-made records.
 */
#include "GameTestSupport.h"
#include <world/GameWorld.h>
#include <contacts/CollisionFilter.h>
#include <contacts/Wobble.h>
#include <cmath>

namespace
{

typedef GameLua::RenderObjectData Record;

const float s_step = GameWorld::FIXED_STEP;

/**
 * A game object with the tables of a loaded level, whose collision functions write each call into
 * "log" ("block a b impact hit flag" or "flyer a b impact damage", numbers rounded to 0.01) and
 * whose "removeBlocks" notes and removes the broken objects.
 */
class GameContactsTest : public gametest::GameTest
{
protected:
	void SetUp() override
	{
		// The base fixture has to be set up before start() builds a game on it.
		GameTest::SetUp();
		start();
	}

	/** A new game object with the level tables and the logging scripts. */
	void start()
	{
		// Tests call start() again in mid-test to drop the bodies, tables, log and score of the
		// case before.
		makeGameWithLevelTables();
		// The rounding in r hides small float errors: 4.998 gives floor(499.8 + 0.5) / 100 = 5. In
		// removeBlocks, setting deadBlocks[name] to nil inside the pairs loop is allowed, as Lua
		// lets a traversal clear existing fields. Each removed name is followed by a space, so one
		// broken target leaves "target " in "dead".
		run("log, dead = '', ''\n"
			"local function r(x) return _G.math.floor(x * 100 + 0.5) / 100 end\n"
			"function blockCollision(a, b, impact, hit, flag)\n"
			"  log = log .. 'block ' .. a .. ' ' .. b .. ' ' .. r(impact) .. ' ' .. _G.tostring(hit) .. ' ' .. "
			"_G.tostring(flag) .. '\\n'\n"
			"end\n"
			"function flyerCollision(a, b, impact, damage)\n"
			"  log = log .. 'flyer ' .. a .. ' ' .. b .. ' ' .. r(impact) .. ' ' .. damage .. '\\n'\n"
			"end\n"
			"function removeBlocks()\n"
			"  for name in _G.pairs(deadBlocks) do dead = dead .. name .. ' ' removeObject(name) deadBlocks[name] = "
			"nil end\n"
			"end\n"
			"function update() end\n"
			"blockTable.damageFactors = {\n"
			"  heavy = {damageMultiplier = {stone = 2}},\n"
			"  marble = {damageMultiplier = {wood = 1}, velocityMultiplier = {wood = 0.5}},\n"
			"}\n"
			"setPhysicsEnabled(true)");
	}

	// Null once the object has been removed, which the tests use as the sign that it broke.
	Record* record(const char* name) { return game->getObject(name); }
	// The Lua side of an object. Unlike the record it can still be read after removeObject, so the
	// final strength of a broken block can be checked.
	lua::LuaTable table(const char* name) { return game->getTable("objects").getTable("world").getTable(name); }
	std::string text(const char* name) { return game->getString(name).c_str(); }
	float score() { return game->getTable("scoreTable").getTable("blocks").getNumber("score"); }
};

/**
 * Two unit boxes side by side and touching, "hitter" at (0, 0) and "target" at (1, 0), each of
 * mass 1, with the script lines of a case after them; the hitter moves at v to the right, so the
 * impact of their first contact is v / 10.
 */
std::string sideBySide(float v, const std::string& setup, bool flyer = false)
{
	// The order of the lines matters: the setup refers to objects.world.hitter and
	// objects.world.target, so both boxes must exist first, and the velocity is set last. The
	// flyer argument makes only the hitter a flyer.
	return std::string("createBox('hitter', '', 0, 0, 1, 1, 1, 0, 0, true, ") + (flyer ? "true" : "false") +
		", 0)\ncreateBox('target', '', 1, 0, 1, 1, 1, 0, 0, true, false, 0)\n" + setup + "\nsetVelocity('hitter', " +
		std::to_string(v) + ", 0)";
}

} // namespace

TEST_F(GameContactsTest, BlocksHitEachOtherByMomentumStrengthDefenceAndMultiplier)
{
	// Strength falls by the impact less the defence, times the damage multiplier: 10 - (5 - 2) = 7
	// in the first case and 20 - 5 * 2 = 10 in the third. The score is ten points per point of
	// damage before the multiplier (3 gives 30, 5 gives 50), and no more than the strength that
	// was left: the broken target had 3, so it gives 30 and not 50.
	struct Case
	{
		const char* what;
		float v;
		const char* setup;
		// The hit flag does not mean that strength was lost: it is true in the last case, where
		// neither box has any, and false where the defence of 2 exceeds the impact of 1.5.
		const char* log;
		float targetStrength; // NAN: none
		const char* dead;
		float score;
	} cases[] = {
		{"defence takes its share", 50, "objects.world.target.strength = 10 objects.world.target.defence = 2",
			"block hitter target 5 true false\n", 7, "", 30},
		{"both defences absorb the hit", 15,
			"for _, n in _G.ipairs({'hitter', 'target'}) do objects.world[n].strength = 10 objects.world[n].defence = "
			"2 end",
			"block hitter target 1.5 false false\n", 10, "", 0},
		{"no defence, a multiplier", 50,
			"objects.world.hitter.damageFactors = 'heavy' objects.world.target.material = 'stone'\n"
			"objects.world.target.strength = 20",
			"block hitter target 5 true false\n", 10, "", 50},
		{"broken", 50, "objects.world.target.strength = 3", "block hitter target 5 true false\n", -2, "target ", 30},
		{"nothing breakable", 50, "", "block hitter target 5 true false\n", NAN, "", 0},
	};
	for (const Case& c : cases)
	{
		start();
		run(sideBySide(c.v, c.setup));
		game->update(s_step);
		// The contact's first fixture is either box: compare the log with both orders.
		std::string log = text("log");
		// "block " takes the first 6 characters and "hitter target" the next 13, so this swaps the
		// two names and leaves the numbers and flags as they are.
		const std::string swapped = std::string(c.log).replace(6, 13, "target hitter");
		EXPECT_TRUE(log == c.log || log == swapped) << c.what << ": " << log;
		// NAN compares unequal to everything, itself included, so the marker needs isnan. In that
		// case the contact must not have created a strength field either.
		if (std::isnan(c.targetStrength))
		{
			EXPECT_FALSE(table("target").isNumber("strength")) << c.what;
		}
		else
		{
			EXPECT_FLOAT_EQ(c.targetStrength, table("target").getNumber("strength")) << c.what;
		}
		EXPECT_EQ(c.dead, text("dead")) << c.what;
		// An empty "dead" text starts with its terminating zero, so the left side is true when
		// nothing should have broken.
		EXPECT_EQ(*c.dead == 0, record("target") != nullptr) << c.what;
		EXPECT_FLOAT_EQ(c.score, score()) << c.what;
	}
}

TEST_F(GameContactsTest, FlyersBreakThroughBlocksAndKeepPartOfTheirSpeed)
{
	// The logged damage is not the strength lost. In the first case the strength goes from 5 to 5
	// - 12 = -7 while the log shows the 5 that were there to take. With defence 20 the log shows
	// 12 - 20 = -8, yet the strength stays at 5. The legacy case logs a whole 1 for a strength of
	// 1.15.
	struct Case
	{
		const char* what;
		float v;
		const char* setup;
		const char* log;
		float strength;
		bool broken;
		float keptSpeed; // the flyer's horizontal speed after the frame; NAN: not checked
	} cases[] = {
		// Kept: (12 - 5) / 12 of the speed, times the velocity multiplier 0.5.
		{"broken", 120, "objects.world.target.strength = 5", "flyer hitter target 12 5\n", -7, true, 35},
		{"defence above the impact", 120, "objects.world.target.strength = 5 objects.world.target.defence = 20",
			"flyer hitter target 12 -8\n", 5, false, NAN},
		// The older rule: 17.5 * 0.05 / 1.2 of the speed, set at once.
		{"legacy rule", 12, "objects.world.target.strength = 1.15 objects.world.hitter.useLegacyCollisionPath = true",
			"flyer hitter target 1.2 1\n", -0.05f, true, 8.75f},
		{"no strength", 120, "", "flyer hitter target 12 0\n", NAN, false, NAN},
		// No impact at all but a negative defence: broken, and the flyer keeps nothing (not NaN).
		{"no impact", 0, "objects.world.target.strength = 3 objects.world.target.defence = -5",
			"flyer hitter target 0 3\n", -2, true, 0},
	};
	for (const Case& c : cases)
	{
		start();
		// The common lines come before those of the case, so a case can override them. They give
		// the pair marble and wood a damage multiplier of 1 and a velocity multiplier of 0.5.
		run(sideBySide(c.v,
			std::string("objects.world.hitter.damageFactors = 'marble' objects.world.target.material = 'wood'\n"
						"setObjectParameter('hitter', 6, 1)\n") +
				c.setup,
			true));
		game->update(s_step);
		// One order is enough here, unlike for two blocks: the flyer is named first whichever
		// fixture the contact lists first.
		EXPECT_EQ(c.log, text("log")) << c.what;
		if (std::isnan(c.strength))
		{
			EXPECT_FALSE(table("target").isNumber("strength")) << c.what;
		}
		else
		{
			// The legacy case ends at 1.15 - 1.2, where the rounding error is large beside the
			// small result, so a fixed tolerance is used instead of EXPECT_FLOAT_EQ.
			EXPECT_NEAR(c.strength, table("target").getNumber("strength"), 1e-5) << c.what;
		}
		EXPECT_EQ(c.broken, record("target") == nullptr) << c.what;
		const b2Vec2 v = record("hitter")->body->GetLinearVelocity();
		EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << c.what;
		if (!std::isnan(c.keptSpeed))
		{
			EXPECT_NEAR(c.keptSpeed, v.x, 1e-4) << c.what;
		}
		// The flyer wobbles after every hit that has an impact.
		EXPECT_EQ(c.v != 0, record("hitter")->wobbling) << c.what;
	}
}

TEST_F(GameContactsTest, TwoFlyersMeetWithTheImpactOfTheFasterOne)
{
	// The target has twice the density and so twice the mass. Its momentum of 20 is neither added
	// to the hitter's 30 nor taken from it.
	run("createBox('hitter', '', 0, 0, 1, 1, 1, 0, 0, true, true, 0)\n"
		"createBox('target', '', 1, 0, 1, 1, 2, 0, 0, true, true, 0)\n"
		"setObjectParameter('target', 11, 1) setObjectParameter('hitter', 6, 1)\n"
		"setVelocity('hitter', 30, 0) setVelocity('target', -10, 0)");
	game->update(s_step);
	// 30 units/s on mass 1 against 10 units/s on mass 2: the faster one's 3.
	const std::string log = text("log");
	EXPECT_TRUE(log == "flyer hitter target 3 0\n" || log == "flyer target hitter 3 0\n") << log;
	EXPECT_TRUE(record("hitter")->wobbling);
	EXPECT_FALSE(record("target")->wobbling); // it does not wobble for flyers
	// 0.02 per unit of impact: 3 * 0.02 = 0.06.
	EXPECT_FLOAT_EQ(0.06f, record("hitter")->wobbleStart);
}

TEST_F(GameContactsTest, WobblesStartWithTheImpactUnlessAStrongerOneRuns)
{
	// The start value is 0.02 times the impact, held at 0.1: impact 2 gives 0.04, while 10 would
	// give 0.2 and gives 0.1. It has to beat the running amplitude, so 0.04 loses to 0.2 and wins
	// against 0.03.
	struct Case
	{
		float running;
		float impact;
		bool starts;
		float start;
	} cases[] = {{0, 2, true, 0.04f}, {0, 10, true, 0.1f}, {0.2f, 2, false, 0}, {0.03f, 2, true, 0.04f}};
	for (const Case& c : cases)
	{
		Record r;
		// Only the amplitude is planted and "wobbling" stays false, so the flag afterwards tells
		// whether this call started a wobble.
		r.wobbleAmplitude = c.running;
		startWobble(r, c.impact);
		EXPECT_EQ(c.starts, r.wobbling) << c.impact;
		EXPECT_FLOAT_EQ(c.start, r.wobbleStart) << c.impact;
	}

	// It swings around the rest scale and dies away within a second.
	Record r;
	r.wobbleFactor = 10;
	r.baseScaleX = r.baseScaleY = 2;
	startWobble(r, 5);
	// Impact 5 starts at 0.1, which the factor of 10 turns into an amplitude of 1; after 0.1
	// seconds 0.9 of it is left.
	advanceWobble(r, 0.1f, 0);
	EXPECT_FLOAT_EQ(0.9f, r.wobbleAmplitude);
	EXPECT_NEAR(2.f + 0.9f * std::sin(90.f * 0.1f), r.scaleX, 1e-5);
	int frames = 1;
	// The limit of 100 ends the loop even if the wobble never died away. The count starts at 1 for
	// the longer advance above.
	while (r.wobbling && frames < 100)
	{
		advanceWobble(r, s_step, 0);
		++frames;
	}
	EXPECT_FALSE(r.wobbling);
	EXPECT_LT(frames, 30);
	EXPECT_EQ(0.f, r.wobbleTime);
}

TEST_F(GameContactsTest, TheFilterKeepsApartWhatMustNotTouch)
{
	auto make = [](bool enabled, bool ignoresFlyers, int material, bool flyer) {
		Record r;
		r.collisionEnabled = enabled;
		r.ignoresFlyerContacts = ignoresFlyers;
		r.material = material;
		r.isFlyer = flyer;
		return r;
	};
	const Record plain = make(true, false, 0, false), off = make(false, false, 0, false),
				 immovable = make(true, false, GameLua::MATERIAL_IMMOVABLE, false),
				 character = make(true, false, GameLua::MATERIAL_CHARACTER, false), flyer = make(true, false, 0, true),
				 ignoring = make(true, true, 0, false);
	// A missing record allows the contact even with a switched-off partner. An object that ignores
	// flyers also passes through immovable objects and characters, but still meets plain ones and
	// others of its own kind. The pairs are listed in both orders because the answer must not
	// depend on which comes first.
	struct Case
	{
		const Record* a;
		const Record* b;
		bool collide;
	} cases[] = {
		{nullptr, &off, true},
		{&plain, &plain, true},
		{&off, &plain, false},
		{&plain, &off, false},
		{&ignoring, &immovable, false},
		{&ignoring, &character, false},
		{&ignoring, &flyer, false},
		{&ignoring, &plain, true},
		{&immovable, &ignoring, false},
		{&character, &ignoring, false},
		{&flyer, &ignoring, false},
		{&plain, &ignoring, true},
		{&ignoring, &ignoring, true},
	};
	int i = 0;
	for (const Case& c : cases)
		EXPECT_EQ(c.collide, collisionAllowed(c.a, c.b)) << "case " << i++;

	// Switched off, the boxes pass through each other without a contact.
	run(sideBySide(50, "setCollisionEnabled('target', false) objects.world.target.strength = 1"));
	for (int f = 0; f < 5; ++f)
		game->update(s_step);
	EXPECT_EQ("", text("log"));
	// The target stands at x = 1, so a hitter beyond 2 has gone through it and was not merely
	// stopped without a log entry.
	EXPECT_GT(record("hitter")->body->GetPosition().x, 2.f);
}

TEST_F(GameContactsTest, BeforeALevelTheGameTablesDeadBlocksTakeTheBrokenObjects)
{
	// Breaking an object needs the deadBlocks table to note it in; without one the frame fails
	// with this message.
	run(sideBySide(50, "objects.world.target.strength = 3 deadBlocks = nil"));
	EXPECT_EQ("Tried to get value deadBlocks from table, but type was NIL instead of TABLE", frameError());
	start();
	// The empty removeBlocks replaces the one that clears deadBlocks, so the entry for the broken
	// target is still there to be checked.
	run(sideBySide(50, "objects.world.target.strength = 3 function removeBlocks() end"));
	EXPECT_EQ("", frameError());
	EXPECT_TRUE(game->getTable("deadBlocks").isTable("target"));
}

TEST_F(GameContactsTest, AMissingDamageRowFailsWithItsKeyAndItsTable)
{
	// A flyer needs a damage row even when it names none, and then looks up the empty key. A block
	// needs one only once it names it: the block cases without damageFactors run without an error.
	const struct
	{
		const char* setup;
		bool flyer;
		const char* message;
	} cases[] = {
		{"", true,
			"Tried to get value \"\" from table blockTable.damageFactors, but type was NIL instead of TABLE: the flyer "
			"\"hitter\" names its damage row in objects.world[\"hitter\"].damageFactors"},
		{"objects.world.hitter.damageFactors = 'ghost'", false,
			"Tried to get value \"ghost\" from table blockTable.damageFactors, but type was NIL instead of TABLE: the "
			"object \"hitter\" names its damage row in objects.world[\"hitter\"].damageFactors"},
		{"objects.world.hitter.damageFactors = 'marble' blockTable.damageFactors = nil", true,
			"Tried to get value \"damageFactors\" from table blockTable, but type was NIL instead of TABLE: loadLevel "
			"makes blockTable and reads the damage rows from scripts/damagefactors.lua"},
		{"objects.world.hitter.damageFactors = 'half' blockTable.damageFactors.half = {damageMultiplier = {}}", true,
			"Tried to get value \"velocityMultiplier\" from table blockTable.damageFactors[\"half\"], but type was NIL "
			"instead of TABLE: a damage row holds the tables damageMultiplier and velocityMultiplier (numbers by "
			"material)"},
	};
	for (const auto& c : cases)
	{
		start();
		run(sideBySide(50, c.setup, c.flyer));
		EXPECT_EQ(c.message, frameError()) << c.setup;
	}
}

TEST_F(GameContactsTest, WhileEditingContactsChangeNothing)
{
	// The same hit without editing breaks the target and scores 30.
	run(sideBySide(50, "objects.world.target.strength = 3 setEditing(true)"));
	game->update(s_step);
	EXPECT_EQ("", text("log"));
	EXPECT_EQ(3.f, table("target").getNumber("strength"));
	EXPECT_EQ(0.f, score());
}

TEST_F(GameContactsTest, AScriptErrorInAContactEndsTheFrameAfterTheStepAndTheWorldGoesOn)
{
	// A row of touching boxes makes many contacts in one step; only the first one's error counts.
	run("calls = 0\n"
		"function blockCollision() calls = calls + 1 _G.error('broken script') end\n"
		"for i = 0, 5 do createBox('b' .. i, '', i, 0, 1, 1, 1, 0, 0, true, false, 0) end");
	// Six boxes in a row have five touching pairs, yet one call is counted: after the first error
	// the remaining contacts of the step no longer reach the script.
	EXPECT_NE(std::string::npos, frameError().find("broken script"));
	EXPECT_EQ(1.f, game->getNumber("calls"));
	// Box2D locks the world while it steps. An error that left the step midway would keep it
	// locked, and the next createBox could not add a body.
	EXPECT_FALSE(game->world()->IsLocked());
	run("function blockCollision() end createBox('after', '', 20, 0, 1, 1, 1, 0, 0, true, false, 0)");
	EXPECT_EQ("", frameError());
	// The six boxes of the row and "after".
	EXPECT_EQ(7, game->world()->GetBodyCount());
}

TEST_F(GameContactsTest, ScriptsInAContactCannotChangeTheWorld)
{
	// Pairs of the function name that the error must start with and the script line that calls it.
	const char* const calls[][2] = {
		{"createBox", "createBox('x', '', 9, 9, 1, 1, 1, 0, 0, true, false, 0)"},
		{"createCircle", "createCircle('x', '', 9, 9, 1, 1, 0, 0, true, false, 0)"},
		{"createPolygon",
			"addVertex(0, 0) addVertex(1, 0) addVertex(0, 1) createPolygon('x', '', 9, 9, 1, 1, 1, 0, 0, true, false, "
			"0)"},
		{"removeObject", "removeObject('target')"},
		{"createJoint", "createJoint({type = 2, name = 'j', end1 = 'hitter', end2 = 'target'})"},
		{"createJoints", "createJoints({})"},
		{"destroyJoint", "destroyJoint('old')"},
		{"removeJointsFromObject", "removeJointsFromObject('target')"},
		{"setJointParameters", "setJointParameters({name = 'old', motor = true})"},
		{"setCollisionEnabled", "setCollisionEnabled('target', false)"},
		{"setPosition", "setPosition('target', 5, 5)"},
		{"setRotation", "setRotation('target', 1)"},
		{"setVelocity", "setVelocity('target', 1, 1)"},
		{"setAngularVelocity", "setAngularVelocity('target', 1)"},
		{"setObjectParameter", "setObjectParameter('target', 2, 0)"},
		{"setSleeping", "setSleeping('target', true)"},
		{"applyForce", "applyForce('target', 1, 0, 1, 0)"},
		{"applyImpulse", "applyImpulse('target', 1, 0, 1, 0)"},
		{"checkJointLimits", "checkJointLimits('old')"},
	};
	for (const auto& call : calls)
	{
		start();
		// The joint "old" gives the joint functions something real to work on. The post stands at
		// x = 9, away from the two boxes, so it adds no contact of its own.
		run(sideBySide(10,
			"createBox('post', '', 9, 0, 1, 1, 0, 0, 0, true, false, 0)\n"
			"createJoint({type = 3, name = 'old', end1 = 'post', end2 = 'target'})\n"
			"function blockCollision() " +
				std::string(call[1]) + " end"));
		EXPECT_EQ(std::string(call[0]) + " cannot change the physics world during a physics step", frameError());
		// Hitter, target and post, with the one joint: the refused call must have changed nothing
		// before it failed.
		EXPECT_EQ(3, game->world()->GetBodyCount()) << call[0];
		EXPECT_EQ(1, game->world()->GetJointCount()) << call[0];
		EXPECT_EQ(1, game->joints().size()) << call[0];
		EXPECT_EQ(b2_dynamicBody, record("target")->body->GetType()) << call[0];
		// Outside the step the same call works.
		run("function blockCollision() end " + std::string(call[1]));
		// This shows that the call itself is valid, so the refusal above came from the running
		// step and not from a wrong name or argument.
		EXPECT_EQ("", frameError()) << call[0];
	}
}
