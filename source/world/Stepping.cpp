#include <world/GameWorld.h>
#include <lang/HashtableIterator.h>
#include <lang/Math.h>
#include <cmath>

namespace
{

/** Poses are saved only after steps that leave at most this much time to step. */
const float s_snapshotThreshold = 2.f / 30.f;
/** The blend factor between the last two snapshots per second of time left over. */
const float s_blendPerSecond = 29.999998f;

} // namespace

void GameWorld::advance(float dt)
{
	if (m_physicsEnabled)
	{
		const LastStep lastStep = runFixedSteps(dt);
		// The world keeps forces across the steps of a frame; they end with the frame. Box2D adds
		// forces only where "applyForce" asks and zeroes them when a body falls asleep, so without
		// one since the last clear they are all zero already and the walk over the bodies is saved.
		if (m_forcesApplied)
		{
			m_world->ClearForces();
			m_forcesApplied = false;
		}
		interpolatePoses(lastStep);
		runCountdowns(dt);
	}
	// A script may have switched physics off during the steps.
	if (!m_physicsEnabled)
	{
		m_rollingSounds.stop();
		return;
	}
	const ObjectPassResult pass = runObjectPass(dt);
	m_game.setBoolean("hasMovingObjects", pass.moving);
	m_game.setBoolean("hasAwakeObjects", pass.awake);
	m_game.setBoolean("hasMovingObjectsZeroTolerance", pass.movingAtAll);
	m_joints.publishAnchors(m_objectsTable);
	m_rollingSounds.play(pass.rollingVolumes);
}

GameWorld::LastStep GameWorld::runFixedSteps(float dt)
{
	m_stepAccumulator += dt;
	LastStep last = NO_STEP;
	while (m_stepAccumulator >= FIXED_STEP)
	{
		// A step's walk over the records waits until the next step is due: the frame's last one
		// goes with the drawn poses, in one walk instead of two.
		if (last != NO_STEP)
			afterStep(last == STEP_WITH_SNAPSHOT);
		m_world->Step(FIXED_STEP, VELOCITY_ITERATIONS, POSITION_ITERATIONS);
		m_stepAccumulator -= FIXED_STEP;
		// An error of a contact callback ends the frame here, now that the world is unlocked.
		m_callbackErrors.rethrow();
		m_game.call("removeBlocks");
		last = m_stepAccumulator <= s_snapshotThreshold ? STEP_WITH_SNAPSHOT : STEP;
	}
	return last;
}

const lang::Array<ObjectRecord*>& GameWorld::recordsInOrder()
{
	if (m_recordOrderStale)
	{
		m_recordOrder.resize(0);
		for (lang::HashtableIterator<lang::String, ObjectRecord*> it(m_objects); it.valid(); it.next())
			m_recordOrder.add(it.value());
		m_recordOrderStale = false;
	}
	return m_recordOrder;
}

namespace
{

/** A velocity a contact left for after the step. Setting a velocity moves nothing. */
inline void applyPendingVelocity(ObjectRecord* record)
{
	if (!record->hasPendingVelocity)
		return;
	// Box2D leaves static bodies alone and wakes a body for a velocity other than zero.
	record->body->SetLinearVelocity(b2Vec2(record->pendingVelocityX, record->pendingVelocityY));
	record->hasPendingVelocity = false;
}

/** The awake body's pose into the snapshot slot. */
inline void savePose(ObjectRecord* record, b2Body* body, int slot)
{
	const b2Transform& transform = body->GetTransform();
	ObjectRecord::Snapshot& pose = record->snapshots[slot];
	pose.x = transform.p.x;
	pose.y = transform.p.y;
	pose.angle = transform.q.GetAngle();
}

/** Flying characters are fast: continuous collision keeps them from tunnelling. */
inline void keepFlyerContinuous(ObjectRecord* record, b2Body* body)
{
	if (record->isFlyer && body->GetMass() != 0)
		body->SetBullet(true);
}

/**
 * After a step, for one record: its pending velocity, and, when awake, its pose into the
 * snapshot slot unless that is -1 (a flyer then goes on as a bullet). All of it concerns the
 * record and its body alone.
 */
inline void finishStep(ObjectRecord* record, int snapshot)
{
	applyPendingVelocity(record);
	b2Body* body = record->body;
	if (snapshot < 0 || !body->IsAwake())
		return;
	savePose(record, body, snapshot);
	keepFlyerContinuous(record, body);
}

} // namespace

void GameWorld::afterStep(bool snapshot)
{
	if (snapshot)
		m_snapshotIndex = 1 - m_snapshotIndex;
	const int slot = snapshot ? m_snapshotIndex : -1;
	const lang::Array<ObjectRecord*>& records = recordsInOrder();
	for (int i = 0; i < records.size(); ++i)
		finishStep(records[i], slot);
}

void GameWorld::interpolatePoses(LastStep lastStep)
{
	if (lastStep == STEP_WITH_SNAPSHOT)
		m_snapshotIndex = 1 - m_snapshotIndex;
	const int slot = lastStep == STEP_WITH_SNAPSHOT ? m_snapshotIndex : -1;
	const bool stepPending = lastStep != NO_STEP;
	const float alpha = m_stepAccumulator * s_blendPerSecond;
	const float beta = 1.f - alpha;
	const int current = m_snapshotIndex;
	const int previous = 1 - m_snapshotIndex;
	const lang::Array<ObjectRecord*>& records = recordsInOrder();
	for (int i = 0; i < records.size(); ++i)
	{
		ObjectRecord* record = records[i];
		if (stepPending)
			finishStep(record, slot);
		if (record->body->IsAwake())
		{
			const ObjectRecord::Snapshot& now = record->snapshots[current];
			const ObjectRecord::Snapshot& before = record->snapshots[previous];
			record->x = alpha * now.x + beta * before.x;
			record->y = alpha * now.y + beta * before.y;
			// Blend the short way round: 3.0 and -3.0 meet near pi, not near 0.
			float beforeAngle = before.angle;
			if (!(std::fabs(now.angle - beforeAngle) < lang::Math::PI))
				beforeAngle +=
					now.angle > beforeAngle ? lang::Math::PI + lang::Math::PI : -(lang::Math::PI + lang::Math::PI);
			record->angle = alpha * now.angle + beta * beforeAngle;
		}
	}
}
