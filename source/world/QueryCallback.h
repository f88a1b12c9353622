#ifndef QUERYCALLBACK_H
#define QUERYCALLBACK_H

#include <lang/Array.h>
#include <box2d/box2d.h>

/**
 * Collects the bodies whose fixtures' bounding boxes overlap an area query, static bodies only
 * when asked to. Every fixture is visited: the query never stops early.
 */
class QueryCallback : public b2QueryCallback
{
public:
	/** point: the query's point, kept for the caller; bodies: the output list, owned by the caller. */
	QueryCallback(const b2Vec2& point, lang::Array<b2Body*>* bodies, bool includeStatic);
	~QueryCallback() override {}

	bool ReportFixture(b2Fixture* fixture) override;

	const b2Vec2& point() const { return m_point; }

private:
	b2Vec2 m_point;
	lang::Array<b2Body*>* m_bodies;
	bool m_includeStatic;
};

#endif
