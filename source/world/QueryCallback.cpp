/*
 * Turns the fixtures that a Box2D area query reports into a list of bodies.
 */
#include <world/QueryCallback.h>

QueryCallback::QueryCallback(const b2Vec2& point, lang::Array<b2Body*>* bodies, bool includeStatic) :
	m_point(point), m_bodies(bodies), m_includeStatic(includeStatic)
{
}

bool QueryCallback::ReportFixture(b2Fixture* fixture)
{
	b2Body* body = fixture->GetBody();
	// A body with several reported fixtures is added once for each.
	if (body->GetType() != b2_staticBody || m_includeStatic)
		m_bodies->add(body);
	return true;
}
