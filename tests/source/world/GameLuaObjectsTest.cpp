/*
 * Runs Lua lines against a game and checks what the object functions leave in four places: the
 * Box2D world, the record of each object, its table under objects.world and the drawing-order
 * lists. Creation fills all four from one call, later calls change some of them, and the tests pin
 * down which. The first fixture takes its game from makeGame; the second builds one around a
 * resource registry, so that sprite and sheet names can be found. Both make objects.world before a
 * test runs, because creation fails without it. Record pointers are looked up by name after the
 * script that makes the object.
 */
#include "GameTestSupport.h"
#include <lang/Math.h>
#include <world/GameWorld.h>
#include <support/DebugLogCapture.h>
#include <cmath>

namespace
{

typedef GameLua::RenderObjectData Record;

/** A game object whose scripts have made objects.world. */
class GameObjectsTest : public gametest::GameTest
{
protected:
	// The order is fixed: the base set-up comes first, then the game, and only then a script,
	// since objects.world is made inside the game's Lua state.
	void SetUp() override
	{
		GameTest::SetUp();
		makeGame();
		run("objects.world = {}");
	}

	// Answers null for a name that was never made or has been removed, which the refusal and
	// removal tests rely on.
	Record* record(const char* name) { return game->getObject(name); }
	// Goes through the record, so an object without a record reads as a null body instead of a
	// crash in the test.
	b2Body* body(const char* name) { return record(name) ? record(name)->body : nullptr; }
	// Walks down from the global objects table on each call, so a test reads what a script would
	// find there, not what the record holds.
	lua::LuaTable table(const char* name) { return game->getTable("objects").getTable("world").getTable(name); }

	/** The names filed under one drawing order, in their order. */
	std::vector<std::string> zList(int z)
	{
		std::vector<std::string> names;
		// An order under which nothing was filed reads as an empty list; the test of failed
		// creation depends on that.
		const lang::Array<lang::String>& list = game->zOrderLists().get(z);
		for (int i = 0; i < list.size(); ++i)
			names.push_back(list[i].c_str());
		return names;
	}

	/** Script lines that add n vertices on the unit circle, step radians apart. */
	static std::string ring(int n, float step)
	{
		// Vertices start at angle step, not 0, and end at n * step. That product has to stay below
		// 2 pi, or the ring overlaps itself: 9 * 0.6 = 5.4 and 8 * 0.7 = 5.6 both fit under 6.28.
		std::string text;
		for (int i = 1; i <= n; ++i)
			text +=
				"addVertex(" + std::to_string(std::cos(i * step)) + ", " + std::to_string(std::sin(i * step)) + ") ";
		return text;
	}

	/** A fixed step as the frame update makes it. */
	void step()
	{
		// Steps the Box2D world directly, so the body can be read after exactly one step of
		// physics with nothing of the frame update around it.
		game->world()->Step(GameWorld::FIXED_STEP, GameWorld::VELOCITY_ITERATIONS, GameWorld::POSITION_ITERATIONS);
	}
};

} // namespace

TEST_F(GameObjectsTest, ABoxFromAScriptHasItsBodyRecordTableAndDrawingOrder)
{
	// The arguments after the two names are x, y, width, height, density, friction, restitution,
	// collision flag, flyer flag and drawing order. Nearly all the values differ, so a swapped
	// pair shows up below.
	run("createBox('crate', 'crateSprite', 10, 5, 2, 1, 3, 0.25, 0.5, true, false, 4)");
	Record* r = record("crate");
	ASSERT_NE(nullptr, r);
	b2Body* b = r->body;
	ASSERT_NE(nullptr, b);
	EXPECT_EQ(b2_dynamicBody, b->GetType());
	EXPECT_FLOAT_EQ(10.f, b->GetPosition().x); // physics units: 200 world pixels / 20
	EXPECT_FLOAT_EQ(5.f, b->GetPosition().y);
	EXPECT_FLOAT_EQ(0.f, b->GetAngle());
	// An object that is no flyer has damping 1; flyers get 2, as the next test shows.
	EXPECT_FLOAT_EQ(1.f, b->GetAngularDamping());
	EXPECT_TRUE(b->IsAwake());

	b2Fixture* f = b->GetFixtureList();
	ASSERT_NE(nullptr, f);
	EXPECT_EQ(nullptr, f->GetNext());
	// The fixture leads back to the record by its raw address, so a record must not move in memory
	// while its fixture exists.
	EXPECT_EQ(reinterpret_cast<uintptr_t>(r), f->GetUserData().pointer);
	EXPECT_FLOAT_EQ(3.f, f->GetDensity());
	EXPECT_FLOAT_EQ(0.25f, f->GetFriction());
	EXPECT_FLOAT_EQ(0.5f, f->GetRestitution());
	EXPECT_FALSE(f->IsSensor());
	// These are Box2D's default filter values: category 1, colliding with all categories.
	EXPECT_EQ(1, f->GetFilterData().categoryBits);
	EXPECT_EQ(0xFFFF, f->GetFilterData().maskBits);
	ASSERT_EQ(b2Shape::e_polygon, f->GetType());
	const b2PolygonShape* box = static_cast<const b2PolygonShape*>(f->GetShape());
	ASSERT_EQ(4, box->m_count);
	// Box2D boxes are built from half extents, so width 2 and height 1 give corners at 1 and 0.5
	// from the centre. The absolute value keeps the check free of which corner comes first.
	EXPECT_FLOAT_EQ(1.f, std::fabs(box->m_vertices[0].x));
	EXPECT_FLOAT_EQ(0.5f, std::fabs(box->m_vertices[0].y));
	// Mass is density times area: 3 * (2 * 1) = 6, the same number the table must show as "mass".
	EXPECT_FLOAT_EQ(3.f * 2.f * 1.f, b->GetMass());

	EXPECT_STREQ("crate", r->name.c_str());
	EXPECT_STREQ("crateSprite", r->spriteName.c_str());
	EXPECT_EQ(nullptr, r->sprite);
	EXPECT_EQ(nullptr, r->texture);
	// A box keeps -1 as its radius in the record, while its table has no radius entry at all.
	EXPECT_FLOAT_EQ(-1.f, r->radius);
	EXPECT_FLOAT_EQ(2.f, r->width);
	EXPECT_FLOAT_EQ(1.f, r->height);
	EXPECT_FLOAT_EQ(10.f, r->x);
	EXPECT_FLOAT_EQ(5.f, r->snapshots[1].y);
	EXPECT_FLOAT_EQ(1.f, r->scaleX);
	EXPECT_FLOAT_EQ(1.f, r->baseScaleY);
	EXPECT_TRUE(r->collisionEnabled);
	EXPECT_FALSE(r->isFlyer || r->isCircle || r->isCreature || r->isCompoSprite);
	EXPECT_EQ(0, r->material);
	EXPECT_FLOAT_EQ(4.f, r->zOrder);

	lua::LuaTable t = table("crate");
	EXPECT_EQ(r->table.reference() >= 0, true);
	EXPECT_STREQ("crate", t.getString("name").c_str());
	EXPECT_STREQ("crateSprite", t.getString("sprite").c_str());
	EXPECT_STREQ("box", t.getString("type").c_str());
	// The flag collisionEnabled reaches the scripts as the number 1, not as a boolean, and
	// animFrame starts at 1 where the timers start at 0.
	const std::pair<const char*, float> numbers[] = {{"x", 10}, {"y", 5}, {"width", 2}, {"height", 1}, {"angle", 0},
		{"density", 3}, {"friction", 0.25f}, {"restitution", 0.5f}, {"mass", 6}, {"xVel", 0}, {"yVel", 0},
		{"z_order", 4}, {"animTimer", 0}, {"animFrame", 1}, {"animThresholdTimer", 0}, {"collisionEnabled", 1}};
	for (const auto& n : numbers)
	{
		// The type is checked apart from the value, so that an entry expected to be 0 cannot pass
		// just because the field is absent.
		EXPECT_TRUE(t.isNumber(n.first)) << n.first;
		EXPECT_FLOAT_EQ(n.second, t.getNumber(n.first)) << n.first;
	}
	EXPECT_FALSE(t.isNumber("radius"));
	// The record holds the very table the scripts see.
	r->table.setNumber("probe", 7);
	EXPECT_FLOAT_EQ(7.f, t.getNumber("probe"));

	EXPECT_EQ(std::vector<std::string>{"crate"}, zList(4));
}

TEST_F(GameObjectsTest, CirclesAndPolygonsHaveTheirShapesAndFlyersTurnSlowly)
{
	// Both circles share drawing order 1, but only 'hero' is a flyer and has collisions off. The
	// wedge has base 2 and height 2, hence area 2, and is given a size of 99 by 99 to show that
	// the size has no say in its shape.
	run("createCircle('hero', '', 3, 4, 0.5, 1, 0.1, 0.2, false, true, 1)\n"
		"createCircle('ball', '', 6, 4, 2, 1, 0.1, 0.2, true, false, 1)\n"
		"addVertex(0, -1) addVertex(1, 1) addVertex(-1, 1)\n"
		"createPolygon('wedge', '', 8, 2, 99, 99, 2, 0.1, 0.2, true, true, 3)");
	Record* hero = record("hero");
	ASSERT_NE(nullptr, hero);
	const b2Fixture* f = hero->body->GetFixtureList();
	ASSERT_EQ(b2Shape::e_circle, f->GetType());
	EXPECT_FLOAT_EQ(0.5f, f->GetShape()->m_radius);
	// The circle sits on the body's own origin, so turning the body does not carry it sideways.
	EXPECT_FLOAT_EQ(0.f, static_cast<const b2CircleShape*>(f->GetShape())->m_p.x);
	EXPECT_TRUE(hero->isCircle && hero->isFlyer);
	EXPECT_FALSE(hero->collisionEnabled);
	EXPECT_FLOAT_EQ(0.5f, hero->radius);
	// The flyer flag alone makes the difference here: 'hero' and 'ball' are both circles, with
	// damping 2 and 1.
	EXPECT_FLOAT_EQ(2.f, hero->body->GetAngularDamping());
	EXPECT_FLOAT_EQ(1.f, record("ball")->body->GetAngularDamping());
	EXPECT_STREQ("circle", table("hero").getString("type").c_str());
	EXPECT_FLOAT_EQ(0.5f, table("hero").getNumber("radius"));
	EXPECT_FALSE(table("hero").isNumber("width"));
	EXPECT_FLOAT_EQ(0.f, table("hero").getNumber("collisionEnabled"));

	Record* wedge = record("wedge");
	ASSERT_NE(nullptr, wedge);
	const b2Fixture* wf = wedge->body->GetFixtureList();
	ASSERT_EQ(b2Shape::e_polygon, wf->GetType());
	EXPECT_EQ(3, static_cast<const b2PolygonShape*>(wf->GetShape())->m_count);
	EXPECT_FLOAT_EQ(4.f, wedge->body->GetMass()); // area 2, density 2: the given size does not shape it
	EXPECT_FLOAT_EQ(2.f, wedge->body->GetAngularDamping());
	EXPECT_FALSE(wedge->isCircle);
	EXPECT_STREQ("polygon", table("wedge").getString("type").c_str());

	// Only flying circles are flyer circles.
	EXPECT_EQ(1, game->flyerCircles().size());
	EXPECT_EQ(hero, game->flyerCircles().get("hero"));
	// Objects of the same order stay in the order of their creation.
	EXPECT_EQ((std::vector<std::string>{"hero", "ball"}), zList(1));
}

TEST_F(GameObjectsTest, DensityDecidesWhetherABodyMoves)
{
	// Density 0 makes any of the three shapes static. The upper limit holds for boxes only: a box
	// of density 100 is static and one of 99.5 moves, while a circle or polygon of 100 still
	// moves.
	struct Case
	{
		const char* create;
		b2BodyType type;
	} cases[] = {
		{"createBox('o', '', 0, 0, 1, 1, 0, 0, 0, true, false, 0)", b2_staticBody},
		{"createBox('o', '', 0, 0, 1, 1, 100, 0, 0, true, false, 0)", b2_staticBody},
		{"createBox('o', '', 0, 0, 1, 1, 99.5, 0, 0, true, false, 0)", b2_dynamicBody},
		{"createCircle('o', '', 0, 0, 1, 0, 0, 0, true, false, 0)", b2_staticBody},
		{"createCircle('o', '', 0, 0, 1, 100, 0, 0, true, false, 0)", b2_dynamicBody},
		{"createPolygon('o', '', 0, 0, 1, 1, 0, 0, 0, true, false, 0)", b2_staticBody},
		{"createPolygon('o', '', 0, 0, 1, 1, 100, 0, 0, true, false, 0)", b2_dynamicBody},
	};
	// The vertex list outlives the script that filled it, so this one square serves both polygon
	// cases further down the table.
	run("addVertex(0, 0) addVertex(1, 0) addVertex(1, 1) addVertex(0, 1)");
	for (const Case& c : cases)
	{
		run(c.create);
		ASSERT_NE(nullptr, body("o")) << c.create;
		EXPECT_EQ(c.type, body("o")->GetType()) << c.create;
		if (c.type == b2_staticBody)
		{
			// A static body has no mass in Box2D, whatever its density, so even the box of density
			// 100 reports 0.
			EXPECT_FLOAT_EQ(0.f, table("o").getNumber("mass")) << c.create;
		}
		// The same name again replaces the earlier object: one body, one record.
		EXPECT_EQ(1, game->world()->GetBodyCount()) << c.create;
		EXPECT_EQ(1, game->objects().size());
	}
}

TEST_F(GameObjectsTest, DrawingOrderTruncatesAndLeavesOutTheGround)
{
	// The order is cut towards zero: 2.9 files under 2 and -0.5 under 0, where rounding down would
	// give -1. The box 'ground' is left out, but 'groundhog' is filed, so the whole name has to
	// match. The circle named 'ground' is filed too, so the exception belongs to boxes.
	run("createBox('a', '', 0, 0, 1, 1, 1, 0, 0, true, false, 2.9)\n"
		"createBox('b', '', 0, 0, 1, 1, 1, 0, 0, true, false, -0.5)\n"
		"createBox('ground', '', 0, 0, 1, 1, 0, 0, 0, true, false, 0)\n"
		"createBox('groundhog', '', 0, 0, 1, 1, 1, 0, 0, true, false, 2)\n"
		"createCircle('ground', '', 0, 0, 1, 1, 0, 0, true, false, 2)");
	EXPECT_EQ((std::vector<std::string>{"a", "groundhog", "ground"}), zList(2));
	EXPECT_EQ(std::vector<std::string>{"b"}, zList(0));

	// Removing the circle takes its entry out of list 2. The box made after it has a body and a
	// table like any other object, yet enters no list.
	run("removeObject('ground') createBox('ground', '', 0, 0, 1, 1, 0, 0, 0, true, false, 0)");
	EXPECT_NE(nullptr, body("ground"));
	EXPECT_TRUE(game->getTable("objects").getTable("world").isTable("ground"));
	EXPECT_EQ(std::vector<std::string>{"b"}, zList(0));
	EXPECT_EQ((std::vector<std::string>{"a", "groundhog"}), zList(2));
}

TEST_F(GameObjectsTest, PolygonsShareTheVertexListAndRefuseUnshapeableOnes)
{
	// createPolygon reads the vertex list without emptying it, so the second polygon gets the same
	// 2 by 1 rectangle and, at density 1, the same mass of 2.
	run("addVertex(0, 0) addVertex(2, 0) addVertex(2, 1) addVertex(0, 1)\n"
		"createPolygon('p1', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createPolygon('p2', '', 5, 0, 1, 1, 1, 0, 0, true, false, 0)");
	EXPECT_FLOAT_EQ(2.f, body("p1")->GetMass());
	EXPECT_FLOAT_EQ(2.f, body("p2")->GetMass());

	// In turn: too few points, one more than the eight a Box2D polygon holds by default, three
	// points on one line, a triangle of area 0.5 * 0.01 * 0.01 = 0.00005, and no points. Each
	// entry clears the list first, so nothing is left over from the one before.
	const std::string refused[] = {
		"clearVertices() addVertex(0, 0) addVertex(1, 0)",
		"clearVertices() " + ring(9, 0.6f),
		"clearVertices() addVertex(0, 0) addVertex(1, 1) addVertex(2, 2)",
		"clearVertices() addVertex(0, 0) addVertex(0.01, 0) addVertex(0, 0.01)",
		"clearVertices()",
	};
	for (const std::string& vertices : refused)
	{
		run(vertices);
		// The message has to name the polygon, so that a script's author can tell which call was
		// refused.
		EXPECT_NE(std::string::npos,
			errorOf("createPolygon('bad', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)").find("Polygon bad"))
			<< vertices;
		EXPECT_EQ(nullptr, record("bad")) << vertices;
	}
	// Only p1 and p2 remain: a refused polygon must not leave a body behind in the world.
	EXPECT_EQ(2, game->world()->GetBodyCount());

	// Eight is the largest count that passes. All the points lie on a circle, so each one is a
	// corner of the hull and the count stays 8.
	run("clearVertices() " + ring(8, 0.7f) +
		"\n"
		"createPolygon('octagon', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	EXPECT_EQ(8, static_cast<const b2PolygonShape*>(body("octagon")->GetFixtureList()->GetShape())->m_count);
}

TEST_F(GameObjectsTest, WithoutAWorldTableCreationFailsAndMakesNothing)
{
	// Without this table there is nowhere to put the object's own table. The error must come with
	// no trace of the object: no record, no body and no drawing-order entry.
	run("objects.world = nil");
	EXPECT_NE("", errorOf("createBox('b', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)"));
	EXPECT_EQ(nullptr, record("b"));
	EXPECT_EQ(0, game->world()->GetBodyCount());
	EXPECT_TRUE(zList(0).empty());

	// Arguments are read with exact types.
	run("objects.world = {}");
	// The 1 stands where the collision flag belongs. A number is not taken for a boolean, although
	// Lua itself would treat it as true.
	EXPECT_NE(std::string::npos, errorOf("createBox('b', '', 0, 0, 1, 1, 1, 0, 0, 1, false, 0)").find("Excepted type"));
}

TEST_F(GameObjectsTest, RemovalDestroysTheBodyAndForgetsTheRecordButNotTheTable)
{
	// 'hero' is put in as many places as possible before it goes: it is a flying circle, and
	// parameter 1 also makes it a creature. Removal has to clear all of these lists, or they would
	// keep pointers to a dead record. 'nobody' was never made, and removing it must leave 'b'
	// alone.
	run("createCircle('hero', '', 0, 0, 1, 1, 0, 0, true, true, 1)\n"
		"createBox('a', '', 0, 0, 1, 1, 1, 0, 0, true, false, 1)\n"
		"createBox('b', '', 3, 0, 1, 1, 1, 0, 0, true, false, 1)\n"
		"setObjectParameter('hero', 1, 1)\n"
		"removeObject('hero') removeObject('a') removeObject('nobody')");
	EXPECT_EQ(nullptr, record("hero"));
	EXPECT_EQ(nullptr, record("a"));
	EXPECT_EQ(1, game->world()->GetBodyCount());
	// With a body count of 1, the head of Box2D's list is the only body, so this shows that the
	// right one survived.
	EXPECT_EQ(body("b"), game->world()->GetBodyList());
	EXPECT_EQ(0, game->flyerCircles().size());
	EXPECT_EQ(0, game->creatures().size());
	EXPECT_EQ(std::vector<std::string>{"b"}, zList(1));
	EXPECT_TRUE(game->getTable("objects").getTable("world").isTable("hero"));

	EXPECT_STREQ("b", game->getBodyName(body("b")).c_str());
	// A null body has the empty name, so callers need not test for null first.
	EXPECT_STREQ("", game->getBodyName(nullptr).c_str());
	EXPECT_EQ(nullptr, game->getBody("a"));
}

TEST_F(GameObjectsTest, MaterialsAreChosenByExactName)
{
	run("createBox('b', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	// The order of the cases matters, because an unknown name leaves the material as it was.
	// "Wood", "woods" and the empty name follow "character" and so still read 6; "woo" follows
	// "rock" and reads 2. Case and length both count, and a mere prefix is no match.
	const std::pair<const char*, int> cases[] = {{"wood", 1}, {"rock", 2}, {"light", 3}, {"propeller", 4},
		{"immovable", 5}, {"character", 6}, {"Wood", 6}, {"woods", 6}, {"", 6}, {"rock", 2}, {"woo", 2}};
	for (const auto& c : cases)
	{
		run(std::string("setMaterial('b', '") + c.first + "')");
		EXPECT_EQ(c.second, record("b")->material) << c.first;
	}
}

TEST_F(GameObjectsTest, ObjectParametersTruncateAndSetTheirFlags)
{
	run("createBox('b', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	Record* r = record("b");
	// Both numbers are truncated: 8.9 picks parameter 8 and 1.7 counts as 1. The next call shows
	// that the flag is set by exactly 1, since 2 clears it.
	run("setObjectParameter('b', 8.9, 1.7)");
	EXPECT_TRUE(r->flipped);
	run("setObjectParameter('b', 8, 2)");
	EXPECT_FALSE(r->flipped);

	// Pointers to members let one loop check each parameter against its own field; a new on/off
	// parameter needs just one more entry.
	struct Flag
	{
		int parameter;
		bool Record::*field;
	} flags[] = {{9, &Record::autoFlip}, {10, &Record::upright}, {11, &Record::noFlyerWobble},
		{12, &Record::motionExempt}, {13, &Record::animated}, {14, &Record::canGetUp},
		{15, &Record::ignoresFlyerContacts}};
	for (const Flag& f : flags)
	{
		// Setting comes before clearing, so the second check cannot pass merely because the flag
		// was never set.
		run("setObjectParameter('b', " + std::to_string(f.parameter) + ", 1)");
		EXPECT_TRUE(r->*f.field) << f.parameter;
		run("setObjectParameter('b', " + std::to_string(f.parameter) + ", 0)");
		EXPECT_FALSE(r->*f.field) << f.parameter;
	}

	// These parameters keep their fractions, unlike the flags. Parameter 5 is a single scale that
	// reaches both scaleX and baseScaleY.
	run("setObjectParameter('b', 5, 1.5) setObjectParameter('b', 6, 0.3) setObjectParameter('b', 7, 4)");
	EXPECT_FLOAT_EQ(1.5f, r->scaleX);
	EXPECT_FLOAT_EQ(1.5f, r->baseScaleY);
	EXPECT_FLOAT_EQ(0.3f, r->wobbleFactor);
	EXPECT_FLOAT_EQ(4.f, r->wobbleRate);

	run("setObjectParameter('b', 2, 0)");
	EXPECT_EQ(b2_staticBody, r->body->GetType());
	// The value is not truncated here: 0.5 already makes the body dynamic, where cutting it to 0
	// would leave it static.
	run("setObjectParameter('b', 2, 0.5)");
	EXPECT_EQ(b2_dynamicBody, r->body->GetType());

	// A value other than 0 is planted first, so that the reset done on becoming a creature can be
	// seen.
	r->wobbleAmplitude = 3;
	run("setObjectParameter('b', 1, 1)");
	EXPECT_TRUE(r->isCreature);
	EXPECT_FLOAT_EQ(0.f, r->wobbleAmplitude);
	EXPECT_EQ(r, game->creatures().get("b"));
	// Writing 0 to parameter 1 also takes the object out of the creatures. Parameters 3 and 16 go
	// by in the same script and must not put it back.
	run("setObjectParameter('b', 1, 0) setObjectParameter('b', 3, 1) setObjectParameter('b', 16, 1)");
	EXPECT_FALSE(r->isCreature);
	EXPECT_EQ(0, game->creatures().size());
}

TEST_F(GameObjectsTest, RotationAndPositionMoveBodyRecordSnapshotsAndTable)
{
	run("createBox('b', '', 1, 2, 1, 1, 1, 0, 0, true, false, 0)");
	Record* r = record("b");
	// Angles are brought into one turn from 0 to 2 pi: -pi/2 becomes 3 pi/2, about 4.712, 7
	// becomes 7 - 6.283 = 0.717, and 0.5 stays as it is.
	const std::pair<const char*, float> angles[] = {
		{"-1.5707963", 1.5f * lang::Math::PI}, {"7", 7.f - 2.f * lang::Math::PI}, {"0.5", 0.5f}};
	for (const auto& a : angles)
	{
		run(std::string("setRotation('b', ") + a.first + ")");
		// The angle is kept in five places: the body, the record, two snapshots and the table. All
		// must change at once, or they would disagree until something else brought them into line.
		EXPECT_NEAR(a.second, r->body->GetAngle(), 1e-5) << a.first;
		EXPECT_NEAR(a.second, r->angle, 1e-5) << a.first;
		EXPECT_NEAR(a.second, r->snapshots[0].angle, 1e-5) << a.first;
		EXPECT_NEAR(a.second, r->snapshots[1].angle, 1e-5) << a.first;
		EXPECT_NEAR(a.second, table("b").getNumber("angle"), 1e-5) << a.first;
	}
	EXPECT_FLOAT_EQ(1.f, r->body->GetPosition().x);

	run("setPosition('b', 7, 8)");
	EXPECT_FLOAT_EQ(7.f, r->body->GetPosition().x);
	EXPECT_FLOAT_EQ(8.f, r->body->GetPosition().y);
	// The angle is still the 0.5 of the last case above, so a move must pass the body's present
	// angle on and not reset it.
	EXPECT_NEAR(0.5f, r->body->GetAngle(), 1e-6);
	EXPECT_FLOAT_EQ(7.f, r->snapshots[0].x);
	EXPECT_FLOAT_EQ(8.f, r->snapshots[1].y);
	EXPECT_FLOAT_EQ(7.f, r->x);
	EXPECT_FLOAT_EQ(8.f, table("b").getNumber("y"));

	// The angle the scripts read is the drawn one, not the body's.
	r->angle = 0.25f;
	// An unknown name answers 0, not nil, so a script can go on calculating with it.
	run("a = getAngle('b') none = getAngle('nobody')");
	EXPECT_FLOAT_EQ(0.25f, game->getNumber("a"));
	EXPECT_FLOAT_EQ(0.f, game->getNumber("none"));
}

TEST_F(GameObjectsTest, VelocitiesForcesAndImpulsesActOnMovingBodiesOnly)
{
	// getVelocity answers the speed, not a vector: 3 and 4 give 5. Box2D ignores velocities set on
	// a static body, so the wall stays at 0, and an unknown name reads 0 as well.
	run("createBox('box', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createBox('wall', '', 9, 0, 1, 1, 0, 0, 0, true, false, 0)\n"
		"setVelocity('box', 3, 4) setAngularVelocity('box', 2)\n"
		"setVelocity('wall', 3, 4) setAngularVelocity('wall', 2)\n"
		"v = getVelocity('box') w = getAngularVelocity('box')\n"
		"vw = getVelocity('wall') vn = getVelocity('nobody') wn = getAngularVelocity('nobody')");
	EXPECT_FLOAT_EQ(5.f, game->getNumber("v"));
	EXPECT_FLOAT_EQ(2.f, game->getNumber("w"));
	EXPECT_FLOAT_EQ(0.f, game->getNumber("vw"));
	EXPECT_FLOAT_EQ(0.f, game->getNumber("vn"));
	EXPECT_FLOAT_EQ(0.f, game->getNumber("wn"));

	// Box2D clears a body's velocities when it is put to sleep; the parts below use this to start
	// again from rest.
	run("setSleeping('box', true)");
	EXPECT_FALSE(body("box")->IsAwake());
	EXPECT_FLOAT_EQ(0.f, body("box")->GetLinearVelocity().Length());
	run("setSleeping('box', false)");
	EXPECT_TRUE(body("box")->IsAwake());

	// An impulse of 2 on a 1 kg box off its centre: 2 units/s and a spin.
	run("setSleeping('box', true) applyImpulse('box', 2, 0, 0, 0.5) applyImpulse('wall', 2, 0, 9, 0)");
	EXPECT_TRUE(body("box")->IsAwake());
	EXPECT_FLOAT_EQ(2.f, body("box")->GetLinearVelocity().x);
	EXPECT_NE(0.f, body("box")->GetAngularVelocity());
	EXPECT_FLOAT_EQ(0.f, body("wall")->GetLinearVelocity().x);

	// The force is applied at the centre and so causes no spin. It also has to wake the body,
	// because Box2D does not move a sleeping one.
	run("setVelocity('box', 0, 0) setAngularVelocity('box', 0) setSleeping('box', true)\n"
		"applyForce('box', 0, -60, 0, 0)");
	EXPECT_TRUE(body("box")->IsAwake());
	// An impulse changes the velocity at once, but a force is only turned into velocity during a
	// step, hence the step here and none above.
	step();
	// Gravity 20 down against 60 up on 1 kg: 40 up for one thirtieth of a second.
	EXPECT_NEAR(-40.f / 30.f, body("box")->GetLinearVelocity().y, 1e-4);
}

TEST_F(GameObjectsTest, ANameWithoutABodyIsOneLineOfTheDebugLog)
{
	// The capture starts after set-up, so only the lines of this script are compared. One call
	// reads and the other acts, and each reports its name once.
	fixture::DebugLogCapture log;
	run("v = getVelocity('nosuch') applyImpulse('nostone', 1, 0, 0, 0)");
	EXPECT_EQ("Body name : nosuch\nBody name : nostone\n", log.text());
}

TEST_F(GameObjectsTest, PointsConvertBetweenTheObjectsFrameAndTheWorld)
{
	// A quarter turn maps the local (1, 0) to (0, 1), which from (10, 5) is the world point (10,
	// 6). Backwards, (10, 7) lies (0, 2) from the centre and turns back to (2, 0). An unknown name
	// still answers two numbers.
	run("createBox('b', '', 10, 5, 1, 1, 1, 0, 0, true, false, 0)\n"
		"setRotation('b', 1.5707963)\n"
		"wx, wy = getWorldPoint('b', 1, 0)\n"
		"lx, ly = getLocalPoint('b', 10, 7)\n"
		"nx, ny = getWorldPoint('nobody', 1, 2)");
	EXPECT_NEAR(10.f, game->getNumber("wx"), 1e-5);
	EXPECT_NEAR(6.f, game->getNumber("wy"), 1e-5);
	EXPECT_NEAR(2.f, game->getNumber("lx"), 1e-5);
	EXPECT_NEAR(0.f, game->getNumber("ly"), 1e-5);
	EXPECT_TRUE(game->isNumber("nx"));
	EXPECT_FLOAT_EQ(0.f, game->getNumber("ny"));
	// The string '1' is refused, although plain Lua arithmetic would convert it.
	EXPECT_NE(std::string::npos, errorOf("getLocalPoint('b', '1', 2)").find("Excepted type"));
}

TEST_F(GameObjectsTest, CollisionSwitchingKeepsTheTableAndUnknownNamesChangeNothing)
{
	// Switching changes the flag in the record alone. The body stays enabled in Box2D and the
	// table keeps the 1 from creation, so a script cannot read the present state there.
	run("createBox('b', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"setCollisionEnabled('b', false)");
	EXPECT_FALSE(record("b")->collisionEnabled);
	EXPECT_TRUE(body("b")->IsEnabled());
	EXPECT_FLOAT_EQ(1.f, table("b").getNumber("collisionEnabled"));

	// Nearly all of these calls name an object that does not exist; the two on 'b' name a picture
	// that does not exist. None may raise an error, and none may create 'x' as a side effect.
	EXPECT_EQ("",
		errorOf("setMaterial('x', 'wood') setSprite('x', 's') setTexture('x', 's') setTexture('b', 's')\n"
				"setObjectParameter('x', 2, 0) setCollisionEnabled('x', true) setVelocity('x', 1, 1)\n"
				"setAngularVelocity('x', 1) setSleeping('x', true) setRotation('x', 1)\n"
				"setPosition('x', 1, 1) applyForce('x', 1, 1, 0, 0) applyImpulse('x', 1, 1, 0, 0)\n"
				"setSprite('b', 'none')"));
	EXPECT_EQ(1, game->objects().size());
	EXPECT_EQ(nullptr, record("b")->texture);
	EXPECT_EQ(nullptr, record("b")->sprite);
}

#include <mopt/game/RegistryTestFiles.h>
#include <game/CompoSpriteSet.h>
#include <game/Resources.h>
#include <game/SpriteSheet.h>

namespace
{

/** A game object with a resource registry that holds a sheet "menu" and a composite set. */
class GameObjectSpritesTest : public gametest::GameTest
{
protected:
	// Declared before resources, which is built from its address: members are constructed in this
	// order and destroyed in reverse.
	fixture::RegistryTestContext graphics;
	game::Resources resources{&graphics};
	game::SpriteSheet* sheet = nullptr;
	game::CompoSpriteSet* compos = nullptr;

	void SetUp() override
	{
		GameTest::SetUp();
		// The folder has to be set before the sheet and the set are loaded by their bare file
		// names.
		resources.setPath(fixture::resourceTestFolder().c_str());
		fixture::writeSheet("menu.res", "menu.png", {{"ball", 1, 2, 30, 40, 15, 20}, {"box", 64, 0, 10, 20, 4, 5}});
		sheet = resources.createSpriteSheet("menu.res", false);
		// The parts of "pair" are the sprites "ball" and "box" of the sheet loaded just above.
		fixture::writeCompoSet("compos.res", {{"pair", {{"ball", 0, 0}, {"box", 40, 0}}}});
		compos = resources.createCompoSpriteSet("compos.res", false);
		// A failure here leaves SetUp before the game is made, and GoogleTest then skips the test
		// body.
		ASSERT_NE(nullptr, sheet);
		ASSERT_NE(nullptr, compos);
		// Built by hand, because this game has to be given the registry filled above.
		game = new GameLua(app.get(), app->state, &resources, &lua, &context);
		run("objects.world = {}");
	}

	GameLua::RenderObjectData* record(const char* name) { return game->getObject(name); }
};

} // namespace

TEST_F(GameObjectSpritesTest, ObjectsTakeTheirSpritesCompositesAndTextures)
{
	// Covers a plain sprite, a composite, an unknown name and no name. An unknown sprite does not
	// stop creation; the object is made with a null sprite.
	run("addVertex(0, 0) addVertex(1, 0) addVertex(0, 1)\n"
		"createBox('b', 'box', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createCircle('c', 'pair', 0, 0, 1, 1, 0, 0, true, false, 0)\n"
		"createPolygon('p', 'ball', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createPolygon('q', 'nothing', 0, 0, 1, 1, 1, 0, 0, true, false, 0)\n"
		"createBox('e', '', 0, 0, 1, 1, 1, 0, 0, true, false, 0)");
	EXPECT_EQ(sheet->getSprite("box"), record("b")->sprite);
	EXPECT_FALSE(record("b")->isCompoSprite);
	EXPECT_TRUE(record("c")->isCompoSprite);
	EXPECT_EQ(compos->getCompoSprite("pair"), record("c")->compoSprite);
	EXPECT_EQ(sheet->getSprite("ball"), record("p")->sprite);
	EXPECT_EQ(nullptr, record("q")->sprite);
	EXPECT_EQ(nullptr, record("e")->sprite);

	// The switch is tried both ways, from sprite to composite and back, since isCompoSprite has to
	// follow each time.
	run("setSprite('b', 'pair')");
	EXPECT_TRUE(record("b")->isCompoSprite);
	EXPECT_EQ(compos->getCompoSprite("pair"), record("b")->compoSprite);
	run("setSprite('c', 'ball')");
	EXPECT_FALSE(record("c")->isCompoSprite);
	EXPECT_EQ(sheet->getSprite("ball"), record("c")->sprite);
	// setSprite changes the picture but not spriteName, which still holds the name given at
	// creation.
	EXPECT_STREQ("pair", record("c")->spriteName.c_str());

	run("setTexture('b', 'menu')");
	EXPECT_NE(nullptr, record("b")->texture);
	EXPECT_EQ(sheet->getImage(), record("b")->texture);
	// An unknown sheet leaves the earlier texture in place instead of clearing it.
	run("setTexture('b', 'nosheet')");
	EXPECT_EQ(sheet->getImage(), record("b")->texture);
}

TEST_F(GameObjectSpritesTest, TheDebugLogNamesAnUnknownSpriteOrSheetOncePerFunctionAndName)
{
	// The space at the end matters, as the cases append further calls directly to this text.
	const std::string box = "createBox('a', 'box', 1, 1, 1, 1, 0, 0, 0, true, false, 0) ";
	// Each case compares the whole log, so an extra line fails as surely as a missing one. 'bx' is
	// used by two boxes and a circle but gives two lines, one per function, each naming the first
	// object that met it. An empty sprite name is silent, and so is a call on an object that does
	// not exist.
	const struct
	{
		const char* what;
		std::string script;
		std::string logged;
	} cases[] = {
		{"known sprite, composite, none",
			box +
				"createBox('b', 'pair', 3, 1, 1, 1, 0, 0, 0, true, false, 0)"
				"createCircle('c', '', 5, 1, 1, 0, 0, 0, true, false, 0)",
			""},
		{"unknown sprite, once per function and name",
			"createBox('a', 'bx', 1, 1, 1, 1, 0, 0, 0, true, false, 0)"
			"createBox('b', 'bx', 3, 1, 1, 1, 0, 0, 0, true, false, 0)"
			"createCircle('c', 'bx', 5, 1, 1, 0, 0, 0, true, false, 0)",
			"createBox: no sprite or composite sprite \"bx\" is loaded for object \"a\"; it is not drawn\n"
			"createCircle: no sprite or composite sprite \"bx\" is loaded for object \"c\"; it is not drawn\n"},
		{"a polygon's sprite comes from the sheet of its name",
			"addVertex(0, 0) addVertex(1, 0) addVertex(0, 1)"
			"createPolygon('p', 'nothing', 0, 0, 1, 1, 1, 0, 0, true, false, 0)",
			"Sprite not found: nothing\n"},
		{"setSprite",
			box +
				"setSprite('a', 'pair') setSprite('a', 'ball') setSprite('a', 'pear') setSprite('a', 'pear')"
				"setSprite('a', '') setSprite('nobody', 'plum')",
			"setSprite: no sprite or composite sprite \"pear\" is loaded for object \"a\"; it is not drawn\n"},
		{"setTexture",
			box +
				"setTexture('a', 'menu') setTexture('a', 'strips') setTexture('a', 'strips')"
				"setTexture('nobody', 'plaid')",
			"setTexture: no sprite sheet \"strips\" is loaded; a keeps its picture\n"},
	};
	for (const auto& c : cases)
	{
		// Every case starts with a new game, so objects and vertices of one case cannot reach the
		// next. The pointer is cleared first, so it no longer holds the old game while the next is
		// built on the same Lua state.
		game = nullptr;
		game = new GameLua(app.get(), app->state, &resources, &lua, &context);
		run("objects.world = {}");
		fixture::DebugLogCapture log;
		EXPECT_EQ("", errorOf(c.script)) << c.what;
		// Reading the text also ends the capture, which the next round needs before it can begin
		// its own.
		EXPECT_EQ(c.logged, log.text()) << c.what;
	}
}
