// The game table's physics-object functions: each reads and checks its script arguments, then
// hands the work to the world (GameWorld).
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <world/ObjectDescription.h>
#include <numbers/ScriptNumbers.h>
#include <lua/LuaMethodDispatcher.h>
#include <lua/LuaState.h>
#include <cfloat>

namespace
{

/** The material names of "setMaterial", by code (code 0 has none). */
const char* const s_materialNames[] = {nullptr, "wood", "rock", "light", "propeller", "immovable", "character"};

/** A force or impulse and the point it acts on: amounts and coordinates Box2D can take. */
void requirePush(const char* function, float x, float y, float px, float py)
{
	// The push itself is held to the amount limit. The point it acts on is a position, like an
	// object's x and y, and so gets the length limit.
	requireWithin(function, "x", x, MAX_SCRIPT_AMOUNT);
	requireWithin(function, "y", y, MAX_SCRIPT_AMOUNT);
	requireWithin(function, "point x", px, MAX_SCRIPT_LENGTH);
	requireWithin(function, "point y", py, MAX_SCRIPT_LENGTH);
}

/** Reads a name and a point (arguments 1 to 3) with the typed readers' exact checks. */
void readNamedPoint(lua::LuaState* state, lang::String& name, b2Vec2& point)
{
	// getWorldPoint and getLocalPoint are registered as raw functions, so no dispatcher reads
	// their arguments for them. Going through LuaArgument here keeps their checks the same as
	// those of the typed functions.
	lua_State* L = state->lua();
	name = lua::LuaArgument<lang::String>::read(L, 1);
	point.x = lua::LuaArgument<float>::read(L, 2);
	point.y = lua::LuaArgument<float>::read(L, 3);
}

/** The description of the creation functions' twelve arguments (a circle's radius in width). */
ObjectDescription describe(ObjectDescription::Shape shape, const lang::String& name, const lang::String& sprite,
	float x, float y, float width, float height, float density, float friction, float restitution,
	bool collisionEnabled, bool flyer, float zOrder)
{
	// The outline is not among the arguments: vertices keeps its default here, and
	// createPolygonLua fills it in afterwards.
	ObjectDescription description;
	description.shape = shape;
	description.name = name;
	description.sprite = sprite;
	description.x = x;
	description.y = y;
	description.width = width;
	description.height = height;
	description.density = density;
	description.friction = friction;
	description.restitution = restitution;
	description.collisionEnabled = collisionEnabled;
	description.flyer = flyer;
	description.zOrder = zOrder;
	return description;
}

} // namespace

// ---- The registry ----

const GameLua::ObjectTable& GameLua::objects() const { return m_gameWorld->objects(); }

// GameLua answers these registry questions from the world and hands the tables on by reference, so
// no copy is made here and a caller sees the world's present state.
const GameLua::ZOrderTable& GameLua::zOrderLists() const { return m_gameWorld->zOrderLists(); }

const GameLua::ObjectTable& GameLua::flyerCircles() const { return m_gameWorld->flyerCircles(); }

const GameLua::ObjectTable& GameLua::creatures() const { return m_gameWorld->creatures(); }

b2World* GameLua::world() const { return m_gameWorld->world(); }

lua::LuaTable& GameLua::objectsTable() { return m_gameWorld->objectsTable(); }

lua::LuaTable& GameLua::deadBlocks() { return m_gameWorld->deadBlocks(); }

void GameLua::refreshObjectDrawables() { m_gameWorld->refreshDrawables(); }

// ---- Creation ----

void GameLua::createBoxLua(lang::String name, lang::String sprite, float x, float y, float width, float height,
	float density, float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder)
{
	ObjectDescription description = describe(ObjectDescription::SHAPE_BOX, name, sprite, x, y, width, height, density,
		friction, restitution, collisionEnabled, flyer, zOrder);
	createObject(description);
}

void GameLua::createCircleLua(lang::String name, lang::String sprite, float x, float y, float radius, float density,
	float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder)
{
	// The radius is passed twice, as width and as height. createObject tests it once, through
	// width.
	ObjectDescription description = describe(ObjectDescription::SHAPE_CIRCLE, name, sprite, x, y, radius, radius,
		density, friction, restitution, collisionEnabled, flyer, zOrder);
	createObject(description);
}

void GameLua::createPolygonLua(lang::String name, lang::String sprite, float x, float y, float width, float height,
	float density, float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder)
{
	ObjectDescription description = describe(ObjectDescription::SHAPE_POLYGON, name, sprite, x, y, width, height,
		density, friction, restitution, collisionEnabled, flyer, zOrder);
	// The outline is whatever addVertex has gathered since the last clearVertices. Creation does
	// not empty the list, so a script must call clearVertices before the next outline. Without
	// that the new points join the old ones: three more after a shape of four make an outline of
	// seven.
	description.vertices = m_vertices;
	createObject(description);
}

// The three script creation functions meet here, so the rules for their arguments stand in one
// place. d.function() supplies the name the checks are given, which depends on the shape and not
// on the C++ method that was called.
void GameLua::createObject(ObjectDescription& d)
{
	// The arguments are checked before the world sees them; it checks the shape and makes the
	// object, so a failed creation leaves nothing behind.
	const char* function = d.function();
	// Box2D locks its world during a step, and bodies must not be created or destroyed then, for
	// instance from a contact callback. The lock is tested first, so a call at the wrong time is
	// refused for that reason whatever its arguments are.
	m_gameWorld->requireUnlocked(function);
	requireWithin(function, "x", d.x, MAX_SCRIPT_LENGTH);
	requireWithin(function, "y", d.y, MAX_SCRIPT_LENGTH);
	if (d.shape == ObjectDescription::SHAPE_CIRCLE)
	{
		// Height needs no test of its own for a circle, since createCircleLua gave it the same
		// number.
		requireAmount(function, "radius", d.width, MAX_SCRIPT_LENGTH);
	}
	else if (d.shape == ObjectDescription::SHAPE_BOX)
	{
		requireAmount(function, "width", d.width, MAX_SCRIPT_LENGTH);
		requireAmount(function, "height", d.height, MAX_SCRIPT_LENGTH);
	}
	else
	{
		// A polygon takes its outline from the vertices, which addVertex has already tested one by
		// one, and the world's createPolygon takes no size at all. Width and height are therefore
		// held to the length limit by requireWithin and not by the requireAmount test that a box's
		// sides get.
		requireWithin(function, "width", d.width, MAX_SCRIPT_LENGTH);
		requireWithin(function, "height", d.height, MAX_SCRIPT_LENGTH);
	}
	requireAmount(function, "density", d.density, MAX_SCRIPT_AMOUNT);
	requireAmount(function, "friction", d.friction, MAX_SCRIPT_AMOUNT);
	requireWithin(function, "restitution", d.restitution, MAX_SCRIPT_AMOUNT);
	m_gameWorld->createObject(d);
}

// Makes the body for a record the caller supplies. The unnamed name and flag are accepted but not
// used. Neither the lock nor the ranges are tested at this level, unlike in createObject, so a
// caller has to see to both.
b2Body* GameLua::createBox(RenderObjectData* record, const lang::String&, float x, float y, float width, float height,
	float density, float friction, float restitution, bool)
{
	return m_gameWorld->createBox(record, x, y, width, height, density, friction, restitution);
}

b2Body* GameLua::createCircle(RenderObjectData* record, const lang::String&, float x, float y, float radius,
	float density, float friction, float restitution, bool, bool)
{
	return m_gameWorld->createCircle(record, x, y, radius, density, friction, restitution);
}

// The two unnamed floats are ignored: the shape comes from m_vertices as it stands at the time of
// the call, so the outline has to be complete before this runs.
b2Body* GameLua::createPolygon(RenderObjectData* record, const lang::String& name, float x, float y, float, float,
	float density, float friction, float restitution, bool)
{
	return m_gameWorld->createPolygon(record, name, x, y, m_vertices, density, friction, restitution);
}

void GameLua::clearVertices() { m_vertices.resize(0); }

void GameLua::addVertex(float x, float y)
{
	// Far-off or undefined vertices would overflow Box2D's outline arithmetic.
	requireWithin("addVertex", "x", x, MAX_SCRIPT_LENGTH);
	requireWithin("addVertex", "y", y, MAX_SCRIPT_LENGTH);
	// Reached only when both coordinates have passed, so a refused vertex leaves the outline as it
	// was. Points are kept in the order of the calls, and that order is the outline the world
	// receives.
	m_vertices.add(b2Vec2(x, y));
}

// ---- Removal ----

void GameLua::removeObject(lang::String name)
{
	// Removal is refused while the world is locked, because Box2D cannot destroy a body in the
	// middle of a step.
	m_gameWorld->requireUnlocked("removeObject");
	m_gameWorld->removeObject(name);
}

// ---- Lookups ----

GameLua::RenderObjectData* GameLua::getObject(const lang::String& name) const { return m_gameWorld->getObject(name); }

b2Body* GameLua::getBody(const lang::String& name) { return m_gameWorld->getBody(name); }

// The way back from a Box2D body to the name scripts know it by. pushBodyNames uses it to turn the
// bodies a query finds into strings.
lang::String GameLua::getBodyName(const b2Body* body) const { return m_gameWorld->getBodyName(body); }

// ---- Per-object settings ----

void GameLua::setMaterial(lang::String name, lang::String material)
{
	// The code doubles as the index into s_materialNames, so the material constants and that table
	// must keep the same order and end at the same entry. Starting at wood skips the null pointer
	// at index 0, which must not be made into a string. "rock" stands at index 2, so code 2 goes
	// to the world; a name that is not in the table changes nothing.
	for (int code = MATERIAL_WOOD; code <= MATERIAL_CHARACTER; ++code)
	{
		if (material == lang::String(s_materialNames[code]))
		{
			m_gameWorld->setMaterial(name, code);
			return;
		}
	}
}

void GameLua::setSprite(lang::String name, lang::String sprite) { m_gameWorld->setSprite(name, sprite); }

void GameLua::setTexture(lang::String name, lang::String sheetName) { m_gameWorld->setTexture(name, sheetName); }

void GameLua::setObjectParameter(lang::String name, float parameter, float value)
{
	m_gameWorld->setObjectParameter(name, parameter, value);
}

void GameLua::setCollisionEnabled(lang::String name, bool enabled)
{
	m_gameWorld->requireUnlocked("setCollisionEnabled");
	m_gameWorld->setCollisionEnabled(name, enabled);
}

// ---- Motion ----

float GameLua::getVelocity(lang::String name) { return m_gameWorld->getVelocity(name); }

// The getters make no lock test: reading a body's state is allowed during a Box2D step, and only
// changes have to wait.
float GameLua::getAngularVelocity(lang::String name) { return m_gameWorld->getAngularVelocity(name); }

void GameLua::setVelocity(lang::String name, float vx, float vy)
{
	// The motion setters keep one order: the lock, then the ranges, then the world. A call that
	// fails either test has therefore not changed the object, not even in one of its two
	// components.
	m_gameWorld->requireUnlocked("setVelocity");
	requireWithin("setVelocity", "vx", vx, MAX_SCRIPT_AMOUNT);
	requireWithin("setVelocity", "vy", vy, MAX_SCRIPT_AMOUNT);
	m_gameWorld->setVelocity(name, vx, vy);
}

void GameLua::setAngularVelocity(lang::String name, float w)
{
	m_gameWorld->requireUnlocked("setAngularVelocity");
	requireWithin("setAngularVelocity", "w", w, MAX_SCRIPT_AMOUNT);
	m_gameWorld->setAngularVelocity(name, w);
}

void GameLua::setSleeping(lang::String name, bool sleeping)
{
	m_gameWorld->requireUnlocked("setSleeping");
	m_gameWorld->setSleeping(name, sleeping);
}

void GameLua::setRotation(lang::String name, float angle)
{
	m_gameWorld->requireUnlocked("setRotation");
	// With FLT_MAX as the limit no finite angle is too large, so only infinity and not-a-number
	// are left to refuse. An angle, unlike a position, has no far-off values to keep out.
	requireWithin("setRotation", "angle", angle, FLT_MAX);
	m_gameWorld->setRotation(name, angle);
}

void GameLua::setPosition(lang::String name, float x, float y)
{
	m_gameWorld->requireUnlocked("setPosition");
	requireWithin("setPosition", "x", x, MAX_SCRIPT_LENGTH);
	requireWithin("setPosition", "y", y, MAX_SCRIPT_LENGTH);
	m_gameWorld->setPosition(name, x, y);
}

void GameLua::applyForce(lang::String name, float fx, float fy, float px, float py)
{
	m_gameWorld->requireUnlocked("applyForce");
	// In Box2D a force acts over the time step while an impulse changes the velocity at once. The
	// same number therefore means different things to applyForce and applyImpulse, although
	// requirePush holds both to the same limits.
	requirePush("applyForce", fx, fy, px, py);
	m_gameWorld->applyForce(name, b2Vec2(fx, fy), b2Vec2(px, py));
}

void GameLua::applyImpulse(lang::String name, float ix, float iy, float px, float py)
{
	m_gameWorld->requireUnlocked("applyImpulse");
	requirePush("applyImpulse", ix, iy, px, py);
	m_gameWorld->applyImpulse(name, b2Vec2(ix, iy), b2Vec2(px, py));
}

float GameLua::getAngle(lang::String name) { return m_gameWorld->getAngle(name); }

int GameLua::getWorldPoint(lua::LuaState* state)
{
	lang::String name;
	b2Vec2 point;
	readNamedPoint(state, name, point);
	const b2Vec2 result = m_gameWorld->worldPoint(name, point);
	// The order of the pushes is the order of the script's results, x first and then y. The
	// returned 2 tells Lua how many values on top of the stack are results, so it must change
	// together with the pushes.
	state->pushNumber(result.x);
	state->pushNumber(result.y);
	return 2;
}

int GameLua::getLocalPoint(lua::LuaState* state)
{
	lang::String name;
	b2Vec2 point;
	readNamedPoint(state, name, point);
	// The stack contract is that of getWorldPoint: a name and two coordinates in, two numbers out.
	const b2Vec2 result = m_gameWorld->localPoint(name, point);
	state->pushNumber(result.x);
	state->pushNumber(result.y);
	return 2;
}
