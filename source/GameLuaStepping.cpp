#include "GameLua.h"
#include <lang/HashtableIterator.h>
#include <cmath>

namespace
{

/** The fixed physics step (s) and the solver's iterations. */
const float s_fixedStep = 1.f / 30.f;
const int s_velocityIterations = 10;
const int s_positionIterations = 10;
/** Poses are saved only after steps that leave at most this much time to step. */
const float s_snapshotThreshold = 2.f / 30.f;
/** The blend factor between the last two snapshots per second of time left over. */
const float s_blendPerSecond = 29.999998f;
const float s_pi = 3.14159265358979323846f;

} // namespace

void GameLua::runFixedSteps(float dt)
{
	m_stepAccumulator += dt;
	while (m_stepAccumulator >= s_fixedStep)
	{
		m_world->Step(s_fixedStep, s_velocityIterations, s_positionIterations);
		m_stepAccumulator -= s_fixedStep;
		// An error of a contact callback ends the frame here, now that the world is unlocked.
		m_callbackErrors.rethrow();
		call("removeBlocks");
		afterStep(m_stepAccumulator <= s_snapshotThreshold);
	}
}

const lang::Array<GameLua::RenderObjectData*>& GameLua::recordsInOrder()
{
	if (m_recordOrderStale)
	{
		m_recordOrder.resize(0);
		for (lang::HashtableIterator<lang::String, RenderObjectData*> it(m_objects); it.valid(); it.next())
			m_recordOrder.add(it.value());
		m_recordOrderStale = false;
	}
	return m_recordOrder;
}

void GameLua::afterStep(bool snapshot)
{
	// One walk does both: a record's pending velocity concerns that record alone, and setting a
	// velocity moves nothing.
	if (snapshot)
		m_snapshotIndex = 1 - m_snapshotIndex;
	const lang::Array<RenderObjectData*>& records = recordsInOrder();
	for (int i = 0; i < records.size(); ++i)
	{
		RenderObjectData* record = records[i];
		b2Body* body = record->body;
		if (record->hasPendingVelocity)
		{
			// Box2D leaves static bodies alone and wakes a body for a velocity other than zero.
			body->SetLinearVelocity(b2Vec2(record->pendingVelocityX, record->pendingVelocityY));
			record->hasPendingVelocity = false;
		}
		if (!snapshot || !body->IsAwake())
			continue;
		const b2Transform& transform = body->GetTransform();
		RenderObjectData::Snapshot& pose = record->snapshots[m_snapshotIndex];
		pose.x = transform.p.x;
		pose.y = transform.p.y;
		pose.angle = transform.q.GetAngle();
		// Flying characters are fast: continuous collision keeps them from tunnelling.
		if (record->isFlyer && body->GetMass() != 0)
			body->SetBullet(true);
	}
}

void GameLua::interpolatePoses(float dt)
{
	const float alpha = m_stepAccumulator * s_blendPerSecond;
	const float beta = 1.f - alpha;
	const int current = m_snapshotIndex;
	const int previous = 1 - m_snapshotIndex;
	const lang::Array<RenderObjectData*>& records = recordsInOrder();
	for (int i = 0; i < records.size(); ++i)
	{
		RenderObjectData* record = records[i];
		if (record->body->IsAwake())
		{
			const RenderObjectData::Snapshot& now = record->snapshots[current];
			const RenderObjectData::Snapshot& before = record->snapshots[previous];
			record->x = alpha * now.x + beta * before.x;
			record->y = alpha * now.y + beta * before.y;
			// Blend the short way round: 3.0 and -3.0 meet near pi, not near 0.
			float beforeAngle = before.angle;
			if (!(std::fabs(now.angle - beforeAngle) < s_pi))
				beforeAngle += now.angle > beforeAngle ? s_pi + s_pi : -(s_pi + s_pi);
			record->angle = alpha * now.angle + beta * beforeAngle;
		}
		if (record->destroyTimerOn)
		{
			record->destroyTimer -= dt;
			if (record->destroyTimer <= 0)
			{
				m_objectsTable.getTable("world").getTable(record->name).setNumber("strength", 0);
				deadBlocks().setTable(record->name, record->table);
				record->destroyTimerOn = false;
			}
		}
	}
}
