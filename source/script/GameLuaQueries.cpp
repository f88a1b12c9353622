/*
 * Answers two spatial questions from scripts, which bodies lie in a box and which lie on a ray, by
 * reading a table of named numbers, asking the world and returning a list of object names.
 */
#include <script/GameLua.h>
#include <world/GameWorld.h>
#include <script/ScriptArguments.h>
#include <lua/LuaState.h>

int GameLua::getIntersectingObjects(lua::LuaState* state)
{
	const lua::LuaTable query = tableOnTop(state);
	const b2Vec2 point(query.getNumber("x"), query.getNumber("y"));
	// left and down are offsets from the point, usually negative.
	b2AABB box;
	// The offsets are added, so x 10 with left -2 and right 3 spans 8 to 13. Box2D expects the
	// lower bound not to exceed the upper.
	box.lowerBound.Set(point.x + query.getNumber("left"), point.y + query.getNumber("down"));
	box.upperBound.Set(point.x + query.getNumber("right"), point.y + query.getNumber("up"));

	pushBodyNames(state, m_gameWorld->bodiesInBox(point, box));
	return 1;
}

int GameLua::getRayCastedObjects(lua::LuaState* state)
{
	const lua::LuaTable ray = tableOnTop(state);
	const b2Vec2 from(ray.getNumber("x1"), ray.getNumber("y1"));
	const b2Vec2 to(ray.getNumber("x2"), ray.getNumber("y2"));

	pushBodyNames(state, m_gameWorld->bodiesOnRay(from, to));
	return 1;
}

void GameLua::pushBodyNames(lua::LuaState* state, const lang::Array<b2Body*>& bodies) const
{
	lua::LuaTable names(state);
	// Lua lists start at 1. No bodies gives an empty table, not nil.
	for (int i = 0; i < bodies.size(); ++i)
		names.setString(i + 1, getBodyName(bodies[i]));
	lua::LuaState::pushTable(state->lua(), &names);
}
