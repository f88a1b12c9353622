/*
 * Gathers the bodies along a ray into the caller's list.
 */
#include <world/RayCastCallback.h>

RayCastCallback::RayCastCallback(lang::Array<b2Body*>* bodies) : m_bodies(bodies) {}

float RayCastCallback::ReportFixture(b2Fixture* fixture, const b2Vec2&, const b2Vec2&, float)
{
	b2Body* body = fixture->GetBody();
	// Bodies are not sorted by distance, and one with several crossed fixtures appears repeatedly.
	if (body->GetType() != b2_staticBody && !fixture->IsSensor())
		m_bodies->add(body);
	// 1: go on with the whole ray.
	return 1.f;
}
