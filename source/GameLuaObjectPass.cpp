#include "GameLua.h"
#include "Wobble.h"
#include <game/Resources.h>
#include <lang/HashtableIterator.h>
#include <cmath>

namespace
{

const float s_pi = 3.14159265358979323846f;
const float s_twoPi = s_pi + s_pi;
/** Below this y (physics units, y pointing down) an object has fallen out of the level. */
const float s_fallLimit = 20.f;
/** An object moves when its squared speed or its angular speed exceeds these. */
const float s_movingSpeedSquared = 9.f;
const float s_movingAngularSpeed = 0.1f;
/** autoFlip follows horizontal motion faster than this. */
const float s_flipSpeed = 3.f;
/** A creature lying still may start getting up. */
const float s_stillSpeedSquared = 4.f;
const float s_stillAngularSpeed = 0.1f;
/** How long the righting lasts (s), where it ends (rad from upright) and how fast it turns (rad/s). */
const float s_getUpTime = 3.f;
const float s_uprightBelow = 0.1f;
const float s_uprightAbove = 6.183f;
const float s_rightingSpeed = 2.f;
/** The rolling volume per unit of radius times mass times angular speed. */
const float s_rollingVolumePerUnit = 0.0025f;
const float s_degreesPerRadian = 57.29578f;

/** An angle reduced into [0, 2 pi). */
float reducedAngle(float angle)
{
	float a = std::fmod(angle, s_twoPi);
	if (a < 0)
		a += s_twoPi;
	return a;
}

/** Ends the righting; a body still turning stops turning, without being woken. */
void endRighting(GameLua::RenderObjectData& record)
{
	record.gettingUp = false;
	record.getUpTimer = 0;
	record.body->SetAngularVelocity(0);
}

} // namespace

GameLua::RegistryPass::RegistryPass(GameLua& game) :
	m_game(game)
{
	++m_game.m_registryPasses;
}

GameLua::RegistryPass::~RegistryPass()
{
	if (--m_game.m_registryPasses > 0)
		return;
	for (int i = 0; i < m_game.m_retiredRecords.size(); ++i)
		delete m_game.m_retiredRecords[i];
	m_game.m_retiredRecords.resize(0);
}

void GameLua::retireRecord(RenderObjectData* record)
{
	record->removed = true;
	record->body = nullptr;
	if (m_registryPasses > 0)
		m_retiredRecords.add(record);
	else
		delete record;
}

bool GameLua::isJoined(const lang::String& name) const
{
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (m_joints[i].end1 == name || m_joints[i].end2 == name)
			return true;
	}
	return false;
}

GameLua::ObjectPassResult GameLua::runObjectPass(float dt)
{
	ObjectPassResult result;
	if (m_objects.size() == 0)
		return result;
	const lua::LuaTable world = m_objectsTable.getTable("world");

	// Scripts called from here may remove and create objects: the pass walks the records as they
	// were when it began and skips the ones removed meanwhile, which stay allocated until it ends.
	RegistryPass pass(*this);
	m_passRecords.resize(0);
	for (lang::HashtableIterator<lang::String, RenderObjectData*> it(m_objects); it.valid(); it.next())
		m_passRecords.add(it.value());
	const int flyerCount = m_flyerCircles.size() > 1 ? m_flyerCircles.size() : 1;
	int counter = 0;

	for (int i = 0; i < m_passRecords.size(); ++i)
	{
		RenderObjectData& record = *m_passRecords[i];
		if (record.removed)
			continue;
		float speedSquared = 0;
		float direction = 0;
		if ((record.wasAwake || record.body->IsAwake()) && record.body->GetMass() > 0)
		{
			b2Body* body = record.body;
			// Every object handled must still have its table in objects.world.
			if (!world.isTable(record.name))
				world.getTable(record.name);
			lua::LuaTable& table = record.table;
			table.setNumber("x", record.x);
			table.setNumber("y", record.y);
			if (record.y > s_fallLimit || record.x < float(m_levelLimits[0])
				|| record.x > float(m_levelLimits[1]) || record.y < float(m_levelLimits[2]))
				table.setBoolean("frozen", true);

			const b2Vec2 velocity = body->GetLinearVelocity();
			const float angularSpeed = std::fabs(body->GetAngularVelocity());
			speedSquared = velocity.x * velocity.x + velocity.y * velocity.y;
			direction = std::atan2(velocity.y, velocity.x);
			if (speedSquared > 0 && !record.isFlyer && !record.motionExempt)
				result.movingAtAll = true;
			if (speedSquared > s_movingSpeedSquared || angularSpeed > s_movingAngularSpeed)
			{
				if (!record.motionExempt)
					result.moving = true;
				if (record.autoFlip && std::fabs(velocity.x) > s_flipSpeed)
					record.flipped = !(velocity.x < 0);
			}

			if (record.isCreature && record.canGetUp && !record.gettingUp && record.getUpTimer <= 0
				&& speedSquared < s_stillSpeedSquared && angularSpeed < s_stillAngularSpeed
				&& !record.upright && !isJoined(record.name))
			{
				const float angle = reducedAngle(body->GetAngle());
				if (angle > s_pi * 0.25f && angle < s_pi * 1.75f)
				{
					record.getUpTimer = s_getUpTime;
					record.gettingUp = true;
					call("setAnimationByName", record.name, "getting_up");
					if (record.removed)
						continue;
				}
			}

			if (record.isFlyer || record.isCreature || record.material == MATERIAL_PROPELLER)
			{
				table.setNumber("xVel", velocity.x);
				table.setNumber("yVel", velocity.y);
				table.setNumber("angle", record.angle);
			}
			if (!record.isFlyer && record.isCircle && record.material >= MATERIAL_WOOD
				&& record.material <= MATERIAL_LIGHT)
			{
				float volume = record.radius * body->GetMass() * s_rollingVolumePerUnit * angularSpeed;
				if (volume > 1.f)
					volume = 1.f;
				float& loudest = result.rollingVolumes[record.material - MATERIAL_WOOD];
				if (volume > loudest)
					loudest = volume;
			}
			result.awake = true;
			direction *= s_degreesPerRadian;
		}

		if (record.gettingUp)
			continueGettingUp(record, dt);
		if (record.animated && !record.gettingUp)
		{
			call("selectObjectAnimation", record.name, std::sqrt(speedSquared), direction, dt);
			if (record.removed)
				continue;
		}
		record.wasAwake = record.body->IsAwake();
		++counter;
		if (record.wobbling)
			advanceWobble(record, dt, (s_pi * 0.5f) * float(counter / flyerCount));
	}
	return result;
}

void GameLua::continueGettingUp(RenderObjectData& record, float dt)
{
	b2Body* body = record.body;
	record.getUpTimer -= dt;
	const float angle = reducedAngle(body->GetAngle());
	const float angularSpeed = std::fabs(body->GetAngularVelocity());
	if (record.getUpTimer <= 0)
	{
		// Still turning when the time is up: give up. Lying still: stay as it is.
		if (angularSpeed > s_stillAngularSpeed)
			endRighting(record);
	}
	else if (angle < s_uprightBelow || angle > s_uprightAbove)
	{
		endRighting(record);
	}
	else if (angularSpeed < s_rightingSpeed)
	{
		// The short way up; Box2D ignores static bodies and wakes the others.
		body->SetAngularVelocity(angle <= s_pi ? -s_rightingSpeed : s_rightingSpeed);
	}
}

void GameLua::publishJointAnchors()
{
	if (m_joints.size() == 0)
		return;
	lua::LuaTable joints = m_objectsTable.getTable("joints");
	for (int i = 0; i < m_joints.size(); ++i)
	{
		const jointData& joint = m_joints[i];
		// Local anchors (coordType 2) stay as the scripts gave them.
		if (joint.coordType == 2)
			continue;
		lua::LuaTable table = joints.getTable(joint.name);
		const b2Vec2 a = joint.joint->GetAnchorA();
		const b2Vec2 b = joint.joint->GetAnchorB();
		table.setNumber("x1", a.x);
		table.setNumber("y1", a.y);
		table.setNumber("x2", b.x);
		table.setNumber("y2", b.y);
	}
}
