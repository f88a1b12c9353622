#include <script/GameLua.h>
#include <numbers/ScriptNumbers.h>
#include <game/CompoSpriteSet.h>
#include <game/Resources.h>
#include <game/SpriteSheet.h>
#include <lua/LuaMethodDispatcher.h>
#include <lua/LuaState.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/HashtableIterator.h>
#include <lang/throwError.h>
#include <cfloat>
#include <cmath>

namespace
{

const float s_pi = 3.14159265358979323846f;

/** The material names of "setMaterial", by code (code 0 has none). */
const char* const s_materialNames[] = {nullptr, "wood", "rock", "light", "propeller", "immovable", "character"};

/** A flag parameter is set exactly when its value truncates to 1. */
bool flagOf(float value) { return scriptInt(value) == 1; }

/** A box with density 0, or exactly 100, is unmovable; circles and polygons only with 0. */
bool isStaticDensity(bool box, float density) { return density == 0.f || (box && density == 100.f); }

/** The script function that creates the shape, for messages. */
const char* creatorOf(int shape) { return shape == 0 ? "createBox" : shape == 1 ? "createCircle" : "createPolygon"; }

/** The area of a polygon shape's outline. */
float areaOf(const b2PolygonShape& polygon)
{
	double twiceArea = 0;
	for (int i = 0; i < polygon.m_count; ++i)
	{
		const b2Vec2& a = polygon.m_vertices[i];
		const b2Vec2& b = polygon.m_vertices[(i + 1) % polygon.m_count];
		twiceArea += double(a.x) * b.y - double(b.x) * a.y;
	}
	return float(0.5 * twiceArea);
}

/**
 * Whether b2PolygonShape::Set can make a polygon of the vertices: 3 to 8 of them, at least three
 * apart by more than Box2D's welding distance, and enclosing an area (not all on one line).
 */
bool isPolygonShapeable(const lang::Array<b2Vec2>& vertices)
{
	const int count = vertices.size();
	if (count < 3 || count > b2_maxPolygonVertices)
		return false;
	b2Vec2 welded[b2_maxPolygonVertices];
	int weldedCount = 0;
	const float weldSquared = (0.5f * b2_linearSlop) * (0.5f * b2_linearSlop);
	for (int i = 0; i < count; ++i)
	{
		bool unique = true;
		for (int j = 0; j < weldedCount && unique; ++j)
			unique = b2DistanceSquared(vertices[i], welded[j]) >= weldSquared;
		if (unique)
			welded[weldedCount++] = vertices[i];
	}
	float largestArea = 0;
	for (int i = 0; i < weldedCount; ++i)
		for (int j = i + 1; j < weldedCount; ++j)
			for (int k = j + 1; k < weldedCount; ++k)
				largestArea = b2Max(largestArea, 0.5f * b2Abs(b2Cross(welded[j] - welded[i], welded[k] - welded[i])));
	return largestArea > 16.f * b2_epsilon;
}

/** A force or impulse and the point it acts on: amounts and coordinates Box2D can take. */
void requirePush(const char* function, float x, float y, float px, float py)
{
	requireWithin(function, "x", x, MAX_SCRIPT_AMOUNT);
	requireWithin(function, "y", y, MAX_SCRIPT_AMOUNT);
	requireWithin(function, "point x", px, MAX_SCRIPT_LENGTH);
	requireWithin(function, "point y", py, MAX_SCRIPT_LENGTH);
}

/** Reads a name and a point (arguments 1 to 3) with the typed readers' exact checks. */
void readNamedPoint(lua::LuaState* state, lang::String& name, b2Vec2& point)
{
	lua_State* L = state->lua();
	name = lua::LuaArgument<lang::String>::read(L, 1);
	point.x = lua::LuaArgument<float>::read(L, 2);
	point.y = lua::LuaArgument<float>::read(L, 3);
}

} // namespace

void GameLua::destroyObjects()
{
	for (lang::HashtableIterator<lang::String, RenderObjectData*> it(m_objects); it.valid(); it.next())
		retireRecord(it.value());
	m_objects.clear();
	m_recordOrderStale = true;
	m_zOrderLists.clear();
	m_flyerCircles.clear();
	m_creatures.clear();
}

// ---- Creation ----

void GameLua::createBoxLua(lang::String name, lang::String sprite, float x, float y, float width, float height,
	float density, float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder)
{
	createObject(
		SHAPE_BOX, name, sprite, x, y, width, height, density, friction, restitution, collisionEnabled, flyer, zOrder);
}

void GameLua::createCircleLua(lang::String name, lang::String sprite, float x, float y, float radius, float density,
	float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder)
{
	createObject(SHAPE_CIRCLE, name, sprite, x, y, radius, radius, density, friction, restitution, collisionEnabled,
		flyer, zOrder);
}

void GameLua::createPolygonLua(lang::String name, lang::String sprite, float x, float y, float width, float height,
	float density, float friction, float restitution, bool collisionEnabled, bool flyer, float zOrder)
{
	createObject(SHAPE_POLYGON, name, sprite, x, y, width, height, density, friction, restitution, collisionEnabled,
		flyer, zOrder);
}

void GameLua::createObject(Shape shape, const lang::String& name, const lang::String& sprite, float x, float y,
	float width, float height, float density, float friction, float restitution, bool collisionEnabled, bool flyer,
	float zOrder)
{
	// Everything that can refuse the request is checked before anything is made, so a failed
	// creation leaves no body without a record or record without a table, and Box2D sees only
	// numbers it can take.
	const char* function = creatorOf(shape);
	requireUnlockedWorld(function);
	requireWithin(function, "x", x, MAX_SCRIPT_LENGTH);
	requireWithin(function, "y", y, MAX_SCRIPT_LENGTH);
	if (shape == SHAPE_CIRCLE)
	{
		requireAmount(function, "radius", width, MAX_SCRIPT_LENGTH);
	}
	else if (shape == SHAPE_BOX)
	{
		requireAmount(function, "width", width, MAX_SCRIPT_LENGTH);
		requireAmount(function, "height", height, MAX_SCRIPT_LENGTH);
	}
	else
	{
		requireWithin(function, "width", width, MAX_SCRIPT_LENGTH);
		requireWithin(function, "height", height, MAX_SCRIPT_LENGTH);
	}
	requireAmount(function, "density", density, MAX_SCRIPT_AMOUNT);
	requireAmount(function, "friction", friction, MAX_SCRIPT_AMOUNT);
	requireWithin(function, "restitution", restitution, MAX_SCRIPT_AMOUNT);
	if (shape == SHAPE_POLYGON && !isPolygonShapeable(m_vertices))
		lang::throwError(lang::Exception(
			lang::Format("Polygon {0} needs 3 to 8 vertices enclosing an area, has {1}", name, m_vertices.size())));
	if (!isStaticDensity(shape == SHAPE_BOX, density))
	{
		if (shape == SHAPE_CIRCLE)
			requireMovableShape(name, circleShape(width), density);
		else if (shape == SHAPE_BOX)
			requireMovableShape(name, boxShape(width, height), density);
		else
			requireMovableShape(name, polygonShape(), density);
	}
	lua::LuaTable world = m_objectsTable.getTable("world");

	// A name in use: the earlier object goes first, so no body keeps a freed record.
	if (m_objects.containsKey(name))
		removeObject(name);

	RenderObjectData* record = new RenderObjectData;
	m_objects[name] = record;
	m_recordOrderStale = true;

	b2Body* body = nullptr;
	if (shape == SHAPE_BOX)
		body = createBox(record, name, x, y, width, height, density, friction, restitution, flyer);
	else if (shape == SHAPE_CIRCLE)
		body = createCircle(record, name, x, y, width, density, friction, restitution, flyer, flyer);
	else
		body = createPolygon(record, name, x, y, width, height, density, friction, restitution, flyer);

	lua::LuaTable table(state());
	table.setString("name", name);
	table.setString("sprite", sprite);
	table.setString("type", shape == SHAPE_BOX ? "box" : shape == SHAPE_CIRCLE ? "circle" : "polygon");
	table.setNumber("x", x);
	table.setNumber("y", y);
	if (shape == SHAPE_CIRCLE)
	{
		table.setNumber("radius", width);
	}
	else
	{
		table.setNumber("width", width);
		table.setNumber("height", height);
	}
	table.setNumber("angle", 0);
	table.setNumber("density", density);
	table.setNumber("friction", friction);
	table.setNumber("restitution", restitution);
	table.setNumber("mass", body->GetMass());
	table.setNumber("xVel", 0);
	table.setNumber("yVel", 0);
	table.setNumber("z_order", zOrder);
	table.setNumber("animTimer", 0);
	table.setNumber("animFrame", 1);
	table.setNumber("animThresholdTimer", 0);
	table.setNumber("collisionEnabled", collisionEnabled ? 1.f : 0.f);
	world.setTable(name, table);

	record->name = name;
	record->table = world.getTable(name);
	record->body = body;
	record->spriteName = sprite;
	record->collisionEnabled = collisionEnabled;
	record->isFlyer = flyer;
	record->isCircle = shape == SHAPE_CIRCLE;
	if (shape == SHAPE_CIRCLE)
	{
		record->radius = width;
	}
	else
	{
		record->width = width;
		record->height = height;
	}
	record->x = x;
	record->y = y;
	for (RenderObjectData::Snapshot& snapshot : record->snapshots)
	{
		snapshot.x = x;
		snapshot.y = y;
	}
	record->zOrder = zOrder;
	chooseSprite(record, shape);

	if (flyer && shape != SHAPE_BOX)
	{
		body->SetAngularDamping(2.f);
		if (shape == SHAPE_CIRCLE)
			m_flyerCircles[name] = record;
	}

	// The ground is drawn by the level, not by the object pass.
	if (!(shape == SHAPE_BOX && name == lang::String("ground")))
		m_zOrderLists[scriptInt(zOrder)].add(name);
}

void GameLua::requireMovableShape(const lang::String& name, const b2Shape& shape, float density) const
{
	// The mass and inertia Box2D computes when the body moves (for its one fixture), tested before
	// Box2D asserts on them: a shape without area, or one whose inertia does not stay positive.
	if (density == 0)
		return;
	bool movable = true;
	if (shape.GetType() == b2Shape::e_polygon)
		movable = areaOf(static_cast<const b2PolygonShape&>(shape)) > 16.f * b2_epsilon;
	if (movable)
	{
		b2MassData mass;
		shape.ComputeMass(&mass, density);
		movable = isWithin(mass.mass, FLT_MAX) && isWithin(mass.I, FLT_MAX);
		if (movable && mass.mass > 0)
		{
			b2Vec2 centre = mass.mass * mass.center;
			centre *= 1.f / mass.mass;
			if (mass.I > 0)
				movable = mass.I - mass.mass * b2Dot(centre, centre) > 0;
		}
	}
	if (!movable)
		lang::throwError(
			lang::Exception(lang::Format("Object {0} cannot move: its shape has no area or no usable mass", name)));
}

void GameLua::chooseSprite(RenderObjectData* record, Shape shape)
{
	record->shownSpriteName = record->spriteName;
	if (m_resources == nullptr)
		return;
	const lang::String& spriteName = record->spriteName;
	if (game::CompoSpriteSet* set = m_resources->findCompoSpriteSet(spriteName))
	{
		record->isCompoSprite = true;
		record->compoSprite = set->getCompoSprite(spriteName);
		return;
	}
	record->isCompoSprite = false;
	if (spriteName.length() == 0)
		return;
	if (shape != SHAPE_POLYGON)
	{
		record->sprite = m_resources->getSprite(spriteName);
	}
	else if (game::SpriteSheet* sheet = m_resources->findSpriteSheet(spriteName))
	{
		record->sprite = sheet->getSprite(spriteName);
	}
	else
	{
		lang::Debug::printf("Sprite not found: %s\n", spriteName.c_str());
	}
}

b2Body* GameLua::createBody(RenderObjectData* record, float x, float y, const b2Shape& shape, bool isStatic,
	float density, float friction, float restitution)
{
	b2BodyDef bodyDef;
	bodyDef.type = isStatic ? b2_staticBody : b2_dynamicBody;
	bodyDef.position.Set(x, y);
	bodyDef.angularDamping = 1.f;
	bodyDef.allowSleep = true;
	bodyDef.awake = true;
	bodyDef.enabled = true;
	b2Body* body = m_world->CreateBody(&bodyDef);

	b2FixtureDef fixtureDef;
	fixtureDef.shape = &shape;
	fixtureDef.userData.pointer = reinterpret_cast<uintptr_t>(record);
	fixtureDef.friction = friction;
	fixtureDef.restitution = restitution;
	fixtureDef.density = density;
	fixtureDef.filter.categoryBits = 1;
	fixtureDef.filter.maskBits = 0xFFFF;
	fixtureDef.filter.groupIndex = 0;
	body->CreateFixture(&fixtureDef);
	return body;
}

b2PolygonShape GameLua::boxShape(float width, float height)
{
	b2PolygonShape shape;
	shape.SetAsBox(width * 0.5f, height * 0.5f);
	return shape;
}

b2CircleShape GameLua::circleShape(float radius)
{
	b2CircleShape shape;
	shape.m_radius = radius;
	return shape;
}

b2PolygonShape GameLua::polygonShape() const
{
	b2Vec2 vertices[b2_maxPolygonVertices];
	for (int i = 0; i < m_vertices.size(); ++i)
		vertices[i] = m_vertices[i];
	b2PolygonShape shape;
	shape.Set(vertices, m_vertices.size());
	return shape;
}

b2Body* GameLua::createBox(RenderObjectData* record, const lang::String&, float x, float y, float width, float height,
	float density, float friction, float restitution, bool)
{
	return createBody(
		record, x, y, boxShape(width, height), isStaticDensity(true, density), density, friction, restitution);
}

b2Body* GameLua::createCircle(RenderObjectData* record, const lang::String&, float x, float y, float radius,
	float density, float friction, float restitution, bool, bool)
{
	return createBody(
		record, x, y, circleShape(radius), isStaticDensity(false, density), density, friction, restitution);
}

b2Body* GameLua::createPolygon(RenderObjectData* record, const lang::String& name, float x, float y, float, float,
	float density, float friction, float restitution, bool)
{
	if (!isPolygonShapeable(m_vertices))
		lang::throwError(lang::Exception(
			lang::Format("Polygon {0} needs 3 to 8 vertices enclosing an area, has {1}", name, m_vertices.size())));
	return createBody(record, x, y, polygonShape(), isStaticDensity(false, density), density, friction, restitution);
}

void GameLua::clearVertices() { m_vertices.resize(0); }

void GameLua::addVertex(float x, float y)
{
	// Far-off or undefined vertices would overflow Box2D's outline arithmetic.
	requireWithin("addVertex", "x", x, MAX_SCRIPT_LENGTH);
	requireWithin("addVertex", "y", y, MAX_SCRIPT_LENGTH);
	m_vertices.add(b2Vec2(x, y));
}

// ---- Removal ----

void GameLua::removeObject(lang::String name)
{
	requireUnlockedWorld("removeObject");
	RenderObjectData* record = m_objects.get(name);
	// What can fail (the scripts' joint tables) is read before anything is destroyed, so a failed
	// removal leaves the object, its joints and their records as they were.
	const JointRemoval removal = prepareJointRemoval(name, record != nullptr);
	if (record != nullptr)
	{
		const int zOrder = scriptInt(record->zOrder);
		// An object can be both a creature and a flyer: both registries forget it.
		m_creatures.remove(name);
		m_flyerCircles.remove(name);
		// Box2D destroys the body's joints with it and tells SayGoodbye, which drops their records.
		m_world->DestroyBody(record->body);
		m_objects.remove(name);
		m_recordOrderStale = true;
		retireRecord(record);

		lang::Array<lang::String>& list = m_zOrderLists[zOrder];
		for (int i = 0; i < list.size(); ++i)
		{
			if (list[i] == name)
			{
				list.remove(i);
				break;
			}
		}
	}
	completeJointRemoval(name, removal, record != nullptr, false);
}

// ---- Lookups ----

GameLua::RenderObjectData* GameLua::getObject(const lang::String& name) const { return m_objects.get(name); }

b2Body* GameLua::getBody(const lang::String& name)
{
	RenderObjectData* record = m_objects.get(name);
	if (record == nullptr)
	{
		lang::Debug::printf("Body name : %s", name.c_str());
		return nullptr;
	}
	return record->body;
}

lang::String GameLua::getBodyName(const b2Body* body) const
{
	for (lang::HashtableIterator<lang::String, RenderObjectData*> it(m_objects); it.valid(); it.next())
	{
		if (it.value()->body == body)
			return it.key();
	}
	return "";
}

// ---- Per-object settings ----

void GameLua::setMaterial(lang::String name, lang::String material)
{
	RenderObjectData* record = m_objects.get(name);
	if (record == nullptr)
		return;
	for (int code = MATERIAL_WOOD; code <= MATERIAL_CHARACTER; ++code)
	{
		if (material == lang::String(s_materialNames[code]))
		{
			record->material = code;
			return;
		}
	}
}

void GameLua::setSprite(lang::String name, lang::String sprite)
{
	RenderObjectData* record = m_objects.get(name);
	if (record == nullptr || m_resources == nullptr)
		return;
	record->shownSpriteName = sprite;
	showSprite(record, sprite);
}

void GameLua::showSprite(RenderObjectData* record, const lang::String& name)
{
	if (game::CompoSpriteSet* set = m_resources->findCompoSpriteSet(name))
	{
		record->isCompoSprite = true;
		record->compoSprite = set->getCompoSprite(name);
	}
	else
	{
		record->isCompoSprite = false;
		record->sprite = m_resources->getSprite(name);
	}
}

void GameLua::setTexture(lang::String name, lang::String sheetName)
{
	RenderObjectData* record = m_objects.get(name);
	if (record == nullptr || m_resources == nullptr)
		return;
	if (game::SpriteSheet* sheet = m_resources->getSpriteSheet(sheetName))
	{
		record->texture = sheet->getImage();
		record->textureSheetName = sheetName;
	}
}

void GameLua::refreshObjectDrawables()
{
	if (m_resources == nullptr || m_resources->getSpriteGeneration() == m_spriteGeneration)
		return;
	m_spriteGeneration = m_resources->getSpriteGeneration();
	// What was released draws as missing; what was reloaded shows its new version.
	for (lang::HashtableIterator<lang::String, RenderObjectData*> it(m_objects); it.valid(); it.next())
	{
		RenderObjectData* record = it.value();
		record->sprite = nullptr;
		record->compoSprite = nullptr;
		showSprite(record, record->shownSpriteName);
		if (record->textureSheetName.length() > 0)
		{
			game::SpriteSheet* sheet = m_resources->getSpriteSheet(record->textureSheetName);
			record->texture = sheet != nullptr ? sheet->getImage() : nullptr;
		}
	}
}

void GameLua::setObjectParameter(lang::String name, float parameter, float value)
{
	RenderObjectData* record = m_objects.get(name);
	if (record == nullptr)
		return;
	const bool flag = flagOf(value);
	switch (scriptInt(parameter))
	{
	case PARAMETER_CREATURE:
		record->isCreature = flag;
		if (flag)
		{
			m_creatures[name] = record;
			record->wobbleTime = 0;
			record->wobbleAmplitude = 0;
			record->wobbleStart = 0;
		}
		else
		{
			// No longer a creature: the registry must not keep it (removal looks only at the flag).
			m_creatures.remove(name);
		}
		break;
	case PARAMETER_BODY_TYPE:
	{
		requireUnlockedWorld("setObjectParameter");
		b2Body* body = record->body;
		if (value != 0.f && body->GetType() != b2_dynamicBody)
		{
			const b2Fixture* fixture = body->GetFixtureList();
			requireMovableShape(name, *fixture->GetShape(), fixture->GetDensity());
		}
		body->SetType(value == 0.f ? b2_staticBody : b2_dynamicBody);
		break;
	}
	case PARAMETER_SCALE: record->scaleX = record->scaleY = record->baseScaleX = record->baseScaleY = value; break;
	case PARAMETER_WOBBLE_FACTOR: record->wobbleFactor = value; break;
	case PARAMETER_WOBBLE_RATE: record->wobbleRate = value; break;
	case PARAMETER_FLIPPED: record->flipped = flag; break;
	case PARAMETER_AUTO_FLIP: record->autoFlip = flag; break;
	case PARAMETER_UPRIGHT: record->upright = flag; break;
	case PARAMETER_NO_FLYER_WOBBLE: record->noFlyerWobble = flag; break;
	case PARAMETER_MOTION_EXEMPT: record->motionExempt = flag; break;
	case PARAMETER_ANIMATED: record->animated = flag; break;
	case PARAMETER_CAN_GET_UP: record->canGetUp = flag; break;
	case PARAMETER_IGNORES_FLYER_CONTACTS: record->ignoresFlyerContacts = flag; break;
	default: break;
	}
}

void GameLua::setCollisionEnabled(lang::String name, bool enabled)
{
	requireUnlockedWorld("setCollisionEnabled");
	RenderObjectData* record = m_objects.get(name);
	if (record == nullptr)
		return;
	// Switching the body off and on drops its contacts, so the filter judges its pairs anew.
	record->body->SetEnabled(false);
	record->body->SetEnabled(true);
	record->collisionEnabled = enabled;
}

// ---- Motion ----

float GameLua::getVelocity(lang::String name)
{
	b2Body* body = getBody(name);
	return body ? body->GetLinearVelocity().Length() : 0.f;
}

float GameLua::getAngularVelocity(lang::String name)
{
	b2Body* body = getBody(name);
	return body ? body->GetAngularVelocity() : 0.f;
}

void GameLua::setVelocity(lang::String name, float vx, float vy)
{
	requireUnlockedWorld("setVelocity");
	requireWithin("setVelocity", "vx", vx, MAX_SCRIPT_AMOUNT);
	requireWithin("setVelocity", "vy", vy, MAX_SCRIPT_AMOUNT);
	// Box2D ignores static bodies and wakes the body for a non-zero velocity.
	if (b2Body* body = getBody(name))
		body->SetLinearVelocity(b2Vec2(vx, vy));
}

void GameLua::setAngularVelocity(lang::String name, float w)
{
	requireUnlockedWorld("setAngularVelocity");
	requireWithin("setAngularVelocity", "w", w, MAX_SCRIPT_AMOUNT);
	if (b2Body* body = getBody(name))
		body->SetAngularVelocity(w);
}

void GameLua::setSleeping(lang::String name, bool sleeping)
{
	requireUnlockedWorld("setSleeping");
	if (RenderObjectData* record = m_objects.get(name))
		record->body->SetAwake(!sleeping);
}

void GameLua::setRotation(lang::String name, float angle)
{
	requireUnlockedWorld("setRotation");
	requireWithin("setRotation", "angle", angle, FLT_MAX);
	RenderObjectData* record = m_objects.get(name);
	if (record == nullptr)
		return;
	float a = fmodf(angle, 2.f * s_pi);
	if (a < 0)
		a += 2.f * s_pi;
	record->body->SetTransform(record->body->GetPosition(), a);
	record->table.setNumber("angle", a);
	record->angle = a;
	for (RenderObjectData::Snapshot& snapshot : record->snapshots)
		snapshot.angle = a;
}

void GameLua::setPosition(lang::String name, float x, float y)
{
	requireUnlockedWorld("setPosition");
	requireWithin("setPosition", "x", x, MAX_SCRIPT_LENGTH);
	requireWithin("setPosition", "y", y, MAX_SCRIPT_LENGTH);
	RenderObjectData* record = m_objects.get(name);
	if (record == nullptr)
		return;
	record->body->SetTransform(b2Vec2(x, y), record->body->GetAngle());
	record->table.setNumber("x", x);
	record->table.setNumber("y", y);
	record->x = x;
	record->y = y;
	for (RenderObjectData::Snapshot& snapshot : record->snapshots)
	{
		snapshot.x = x;
		snapshot.y = y;
	}
}

void GameLua::applyForce(lang::String name, float fx, float fy, float px, float py)
{
	requireUnlockedWorld("applyForce");
	requirePush("applyForce", fx, fy, px, py);
	// Box2D acts on dynamic bodies only.
	if (b2Body* body = getBody(name))
	{
		body->ApplyForce(b2Vec2(fx, fy), b2Vec2(px, py), true);
		m_forcesApplied = true;
	}
}

void GameLua::applyImpulse(lang::String name, float ix, float iy, float px, float py)
{
	requireUnlockedWorld("applyImpulse");
	requirePush("applyImpulse", ix, iy, px, py);
	if (b2Body* body = getBody(name))
		body->ApplyLinearImpulse(b2Vec2(ix, iy), b2Vec2(px, py), true);
}

float GameLua::getAngle(lang::String name)
{
	RenderObjectData* record = m_objects.get(name);
	return record ? record->angle : 0.f;
}

int GameLua::getWorldPoint(lua::LuaState* state)
{
	lang::String name;
	b2Vec2 point;
	readNamedPoint(state, name, point);
	RenderObjectData* record = m_objects.get(name);
	const b2Vec2 result = record ? record->body->GetWorldPoint(point) : b2Vec2(0, 0);
	state->pushNumber(result.x);
	state->pushNumber(result.y);
	return 2;
}

int GameLua::getLocalPoint(lua::LuaState* state)
{
	lang::String name;
	b2Vec2 point;
	readNamedPoint(state, name, point);
	RenderObjectData* record = m_objects.get(name);
	const b2Vec2 result = record ? record->body->GetLocalPoint(point) : b2Vec2(0, 0);
	state->pushNumber(result.x);
	state->pushNumber(result.y);
	return 2;
}
