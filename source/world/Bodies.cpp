// Making a physics object: its shape, body, record, script table and z-order entry.
#include <world/GameWorld.h>
#include <world/ObjectDescription.h>
#include <numbers/ScriptNumbers.h>
#include <game/CompoSpriteSet.h>
#include <game/Resources.h>
#include <game/SpriteSheet.h>
#include <lang/Debug.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cfloat>

namespace
{

/** A box with density 0, or exactly 100, is unmovable; circles and polygons only with 0. */
bool isStaticDensity(bool box, float density) { return density == 0.f || (box && density == 100.f); }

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

/** Raises the script error of a polygon that the vertices cannot shape. */
void requireShapeable(const lang::String& name, const lang::Array<b2Vec2>& vertices)
{
	if (!isPolygonShapeable(vertices))
		lang::throwError(lang::Exception(
			lang::Format("Polygon {0} needs 3 to 8 vertices enclosing an area, has {1}", name, vertices.size())));
}

b2PolygonShape boxShape(float width, float height)
{
	b2PolygonShape shape;
	shape.SetAsBox(width * 0.5f, height * 0.5f);
	return shape;
}

b2CircleShape circleShape(float radius)
{
	b2CircleShape shape;
	shape.m_radius = radius;
	return shape;
}

/** The polygon of the vertices, which must be shapeable. */
b2PolygonShape polygonShape(const lang::Array<b2Vec2>& vertices)
{
	b2Vec2 points[b2_maxPolygonVertices];
	for (int i = 0; i < vertices.size(); ++i)
		points[i] = vertices[i];
	b2PolygonShape shape;
	shape.Set(points, vertices.size());
	return shape;
}

} // namespace

void GameWorld::createObject(const ObjectDescription& d)
{
	// Everything that can refuse the request is checked before anything is made, so a failed
	// creation leaves no body without a record or record without a table, and Box2D sees only
	// numbers it can take.
	const ObjectDescription::Shape shape = d.shape;
	if (shape == ObjectDescription::SHAPE_POLYGON)
		requireShapeable(d.name, d.vertices);
	if (!isStaticDensity(shape == ObjectDescription::SHAPE_BOX, d.density))
	{
		if (shape == ObjectDescription::SHAPE_CIRCLE)
			requireMovableShape(d.name, circleShape(d.width), d.density);
		else if (shape == ObjectDescription::SHAPE_BOX)
			requireMovableShape(d.name, boxShape(d.width, d.height), d.density);
		else
			requireMovableShape(d.name, polygonShape(d.vertices), d.density);
	}
	lua::LuaTable world = m_objectsTable.getTable("world");

	// A name in use: the earlier object goes first, so no body keeps a freed record.
	if (m_objects.containsKey(d.name))
		removeObject(d.name);

	ObjectRecord* record = new ObjectRecord;
	m_objects[d.name] = record;
	m_recordOrderStale = true;

	b2Body* body = nullptr;
	if (shape == ObjectDescription::SHAPE_BOX)
		body = createBox(record, d.x, d.y, d.width, d.height, d.density, d.friction, d.restitution);
	else if (shape == ObjectDescription::SHAPE_CIRCLE)
		body = createCircle(record, d.x, d.y, d.width, d.density, d.friction, d.restitution);
	else
		body = createPolygon(record, d.name, d.x, d.y, d.vertices, d.density, d.friction, d.restitution);

	lua::LuaTable table(m_game.state());
	table.setString("name", d.name);
	table.setString("sprite", d.sprite);
	table.setString("type",
		shape == ObjectDescription::SHAPE_BOX          ? "box"
			: shape == ObjectDescription::SHAPE_CIRCLE ? "circle"
													   : "polygon");
	table.setNumber("x", d.x);
	table.setNumber("y", d.y);
	if (shape == ObjectDescription::SHAPE_CIRCLE)
	{
		table.setNumber("radius", d.width);
	}
	else
	{
		table.setNumber("width", d.width);
		table.setNumber("height", d.height);
	}
	table.setNumber("angle", 0);
	table.setNumber("density", d.density);
	table.setNumber("friction", d.friction);
	table.setNumber("restitution", d.restitution);
	table.setNumber("mass", body->GetMass());
	table.setNumber("xVel", 0);
	table.setNumber("yVel", 0);
	table.setNumber("z_order", d.zOrder);
	table.setNumber("animTimer", 0);
	table.setNumber("animFrame", 1);
	table.setNumber("animThresholdTimer", 0);
	table.setNumber("collisionEnabled", d.collisionEnabled ? 1.f : 0.f);
	world.setTable(d.name, table);

	record->name = d.name;
	record->table = world.getTable(d.name);
	record->body = body;
	record->spriteName = d.sprite;
	record->collisionEnabled = d.collisionEnabled;
	record->isFlyer = d.flyer;
	record->isCircle = shape == ObjectDescription::SHAPE_CIRCLE;
	if (shape == ObjectDescription::SHAPE_CIRCLE)
	{
		record->radius = d.width;
	}
	else
	{
		record->width = d.width;
		record->height = d.height;
	}
	record->x = d.x;
	record->y = d.y;
	for (ObjectRecord::Snapshot& snapshot : record->snapshots)
	{
		snapshot.x = d.x;
		snapshot.y = d.y;
	}
	record->zOrder = d.zOrder;
	chooseSprite(record, shape == ObjectDescription::SHAPE_POLYGON, d.function());

	if (d.flyer && shape != ObjectDescription::SHAPE_BOX)
	{
		body->SetAngularDamping(2.f);
		if (shape == ObjectDescription::SHAPE_CIRCLE)
			m_flyerCircles[d.name] = record;
	}

	// The ground is drawn by the level, not by the object pass.
	if (!(shape == ObjectDescription::SHAPE_BOX && d.name == lang::String("ground")))
		m_zOrderLists[scriptInt(d.zOrder)].add(d.name);
}

void GameWorld::requireMovableShape(const lang::String& name, const b2Shape& shape, float density) const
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

void GameWorld::chooseSprite(ObjectRecord* record, bool polygon, const char* function)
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
	if (!polygon)
	{
		record->sprite = m_resources->getSprite(spriteName);
		if (record->sprite == nullptr)
			reportUnknownSprite(function, *record, spriteName);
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

b2Body* GameWorld::createBody(ObjectRecord* record, float x, float y, const b2Shape& shape, bool isStatic,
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

b2Body* GameWorld::createBox(
	ObjectRecord* record, float x, float y, float width, float height, float density, float friction, float restitution)
{
	return createBody(
		record, x, y, boxShape(width, height), isStaticDensity(true, density), density, friction, restitution);
}

b2Body* GameWorld::createCircle(
	ObjectRecord* record, float x, float y, float radius, float density, float friction, float restitution)
{
	return createBody(
		record, x, y, circleShape(radius), isStaticDensity(false, density), density, friction, restitution);
}

b2Body* GameWorld::createPolygon(ObjectRecord* record, const lang::String& name, float x, float y,
	const lang::Array<b2Vec2>& vertices, float density, float friction, float restitution)
{
	requireShapeable(name, vertices);
	return createBody(
		record, x, y, polygonShape(vertices), isStaticDensity(false, density), density, friction, restitution);
}
