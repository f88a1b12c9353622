#ifndef RAYCASTCALLBACK_H
#define RAYCASTCALLBACK_H

#include <lang/Array.h>
#include <box2d/box2d.h>

/**
 * Collects the bodies of every non-sensor fixture of a moving body that a ray crosses, in the
 * order Box2D meets them. The ray is never shortened, so nothing behind a hit is hidden.
 */
class RayCastCallback : public b2RayCastCallback
{
public:
	/** bodies: the output list, owned by the caller. */
	explicit RayCastCallback(lang::Array<b2Body*>* bodies);
	~RayCastCallback() override {}

	float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal, float fraction) override;

private:
	lang::Array<b2Body*>* m_bodies;
};

#endif
