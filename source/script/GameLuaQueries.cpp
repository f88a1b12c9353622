#include <script/GameLua.h>
#include <world/QueryCallback.h>
#include <world/RayCastCallback.h>
#include <numbers/ScriptNumbers.h>
#include <script/ScriptArguments.h>
#include <lua/LuaState.h>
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

int GameLua::getIntersectingObjects(lua::LuaState* state)
{
	const lua::LuaTable query = tableOnTop(state);
	const b2Vec2 point(query.getNumber("x"), query.getNumber("y"));
	// left and down are offsets from the point, usually negative.
	b2AABB box;
	box.lowerBound.Set(point.x + query.getNumber("left"), point.y + query.getNumber("down"));
	box.upperBound.Set(point.x + query.getNumber("right"), point.y + query.getNumber("up"));

	lang::Array<b2Body*> bodies;
	if (isQueryBox(box))
	{
		QueryCallback callback(point, &bodies, true);
		m_world->QueryAABB(&callback, box);
	}
	pushBodyNames(state, bodies);
	return 1;
}

int GameLua::getRayCastedObjects(lua::LuaState* state)
{
	const lua::LuaTable ray = tableOnTop(state);
	const b2Vec2 from(ray.getNumber("x1"), ray.getNumber("y1"));
	const b2Vec2 to(ray.getNumber("x2"), ray.getNumber("y2"));

	lang::Array<b2Body*> bodies;
	if (isQueryRay(from, to))
	{
		RayCastCallback callback(&bodies);
		m_world->RayCast(&callback, from, to);
	}
	pushBodyNames(state, bodies);
	return 1;
}

void GameLua::pushBodyNames(lua::LuaState* state, const lang::Array<b2Body*>& bodies) const
{
	lua::LuaTable names(state);
	for (int i = 0; i < bodies.size(); ++i)
		names.setString(i + 1, getBodyName(bodies[i]));
	lua::LuaState::pushTable(state->lua(), &names);
}
