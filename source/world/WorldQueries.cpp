#include <world/GameWorld.h>
#include <world/QueryCallback.h>
#include <world/RayCastCallback.h>
#include <numbers/ScriptNumbers.h>
#include <cfloat>

namespace
{

bool isFinite(float value) { return isWithin(value, FLT_MAX); }

/**
 * Whether Box2D can take the box: finite corners, the lower one not above the upper one. A box
 * of no size is a point, which is a query too.
 */
bool isQueryBox(const b2AABB& box)
{
	return isFinite(box.lowerBound.x) && isFinite(box.lowerBound.y) && isFinite(box.upperBound.x) &&
		isFinite(box.upperBound.y) && box.lowerBound.x <= box.upperBound.x && box.lowerBound.y <= box.upperBound.y;
}

/** Whether Box2D can take the ray: finite ends a representable, non-zero distance apart. */
bool isQueryRay(const b2Vec2& from, const b2Vec2& to)
{
	const float lengthSquared = (to - from).LengthSquared();
	return isFinite(from.x) && isFinite(from.y) && isFinite(to.x) && isFinite(to.y) && lengthSquared > 0 &&
		lengthSquared <= FLT_MAX;
}

} // namespace

lang::Array<b2Body*> GameWorld::bodiesInBox(const b2Vec2& point, const b2AABB& box) const
{
	lang::Array<b2Body*> bodies;
	if (isQueryBox(box))
	{
		QueryCallback callback(point, &bodies, true);
		m_world->QueryAABB(&callback, box);
	}
	return bodies;
}

lang::Array<b2Body*> GameWorld::bodiesOnRay(const b2Vec2& from, const b2Vec2& to) const
{
	lang::Array<b2Body*> bodies;
	if (isQueryRay(from, to))
	{
		RayCastCallback callback(&bodies);
		m_world->RayCast(&callback, from, to);
	}
	return bodies;
}
