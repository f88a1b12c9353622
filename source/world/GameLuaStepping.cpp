#include <script/GameLua.h>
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

GameLua::LastStep GameLua::runFixedSteps(float dt)
{
	m_stepAccumulator += dt;
	LastStep last = NO_STEP;
	while (m_stepAccumulator >= s_fixedStep)
	{
		// A step's walk over the records waits until the next step is due: the frame's last one
		// goes with the drawn poses, in one walk instead of two.
		if (last != NO_STEP)
			afterStep(last == STEP_WITH_SNAPSHOT);
		m_world->Step(s_fixedStep, s_velocityIterations, s_positionIterations);
		m_stepAccumulator -= s_fixedStep;
		// An error of a contact callback ends the frame here, now that the world is unlocked.
		m_callbackErrors.rethrow();
		call("removeBlocks");
		last = m_stepAccumulator <= s_snapshotThreshold ? STEP_WITH_SNAPSHOT : STEP;
	}
	return last;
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

namespace
{

/**
 * After a step, for one record: its pending velocity, and its pose into the snapshot slot unless
 * that is -1. Both concern the record and its body alone, and setting a velocity moves nothing.
 */
inline void finishStep(GameLua::RenderObjectData* record, int snapshot)
{
	b2Body* body = record->body;
	if (record->hasPendingVelocity)
	{
		// Box2D leaves static bodies alone and wakes a body for a velocity other than zero.
		body->SetLinearVelocity(b2Vec2(record->pendingVelocityX, record->pendingVelocityY));
		record->hasPendingVelocity = false;
	}
	if (snapshot < 0 || !body->IsAwake())
		return;
	const b2Transform& transform = body->GetTransform();
	GameLua::RenderObjectData::Snapshot& pose = record->snapshots[snapshot];
	pose.x = transform.p.x;
	pose.y = transform.p.y;
	pose.angle = transform.q.GetAngle();
	// Flying characters are fast: continuous collision keeps them from tunnelling.
	if (record->isFlyer && body->GetMass() != 0)
		body->SetBullet(true);
}

} // namespace

void GameLua::afterStep(bool snapshot)
{
	if (snapshot)
		m_snapshotIndex = 1 - m_snapshotIndex;
	const int slot = snapshot ? m_snapshotIndex : -1;
	const lang::Array<RenderObjectData*>& records = recordsInOrder();
	for (int i = 0; i < records.size(); ++i)
		finishStep(records[i], slot);
}

void GameLua::interpolatePoses(float dt, LastStep lastStep)
{
	if (lastStep == STEP_WITH_SNAPSHOT)
		m_snapshotIndex = 1 - m_snapshotIndex;
	const int slot = lastStep == STEP_WITH_SNAPSHOT ? m_snapshotIndex : -1;
	bool stepPending = lastStep != NO_STEP;
	const float alpha = m_stepAccumulator * s_blendPerSecond;
	const float beta = 1.f - alpha;
	const int current = m_snapshotIndex;
	const int previous = 1 - m_snapshotIndex;
	const lang::Array<RenderObjectData*>& records = recordsInOrder();
	for (int i = 0; i < records.size(); ++i)
	{
		RenderObjectData* record = records[i];
		if (stepPending)
			finishStep(record, slot);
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
			// The countdown writes script tables: every record has finished its step by then.
			if (stepPending)
			{
				for (int j = i + 1; j < records.size(); ++j)
					finishStep(records[j], slot);
				stepPending = false;
			}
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
