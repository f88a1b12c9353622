#include <world/GameWorld.h>
#include <world/RollingSounds.h>
#include <contacts/Wobble.h>
#include <game/Resources.h>
#include <lua/LuaStackTable.h>
#include <lua/LuaState.h>
#include <lang/Math.h>
#include <math/Angle.h>
#include <cmath>

namespace
{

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
/** 180 / pi rounded from the exact ratio; 180.f / lang::Math::PI is one float lower. */
const float s_degreesPerRadian = 57.29578f;

/**
 * The keys of the fields that the object pass writes into the object tables, pushed once for the
 * whole pass: a field then costs one raw set (a frame writes several per awake object).
 */
struct PassKeys
{
	explicit PassKeys(lua_State* lua) :
		x(lua, "x"), y(lua, "y"), frozen(lua, "frozen"), xVel(lua, "xVel"), yVel(lua, "yVel"), angle(lua, "angle")
	{
	}

	/** The stack's top with the keys pushed. */
	int top() const { return angle.index(); }

	const lua::LuaStackKey x, y, frozen, xVel, yVel, angle;
};

/** Ends the righting; a body still turning stops turning, without being woken. */
void endRighting(ObjectRecord& record)
{
	record.gettingUp = false;
	record.getUpTimer = 0;
	record.body->SetAngularVelocity(0);
}

} // namespace

GameWorld::RegistryPass::RegistryPass(GameWorld& world) : m_world(world) { ++m_world.m_registryPasses; }

GameWorld::RegistryPass::~RegistryPass()
{
	if (--m_world.m_registryPasses > 0)
		return;
	for (int i = 0; i < m_world.m_retiredRecords.size(); ++i)
		delete m_world.m_retiredRecords[i];
	m_world.m_retiredRecords.resize(0);
}

void GameWorld::retireRecord(ObjectRecord* record)
{
	// A countdown ends with its record.
	if (record->destroyTimerOn)
		--m_runningCountdowns;
	record->removed = true;
	record->body = nullptr;
	if (m_registryPasses > 0)
		m_retiredRecords.add(record);
	else
		delete record;
}

GameWorld::ObjectPassResult GameWorld::runObjectPass(float dt)
{
	ObjectPassResult result;
	if (m_objects.size() == 0)
		return result;
	const lua::LuaTable world = m_objectsTable.getTable("world");

	// Scripts called from here may remove and create objects: the pass walks the records as they
	// were when it began and skips the ones removed meanwhile, which stay allocated until it ends.
	RegistryPass pass(*this);
	m_passRecords = recordsInOrder();
	const int flyerCount = m_flyerCircles.size() > 1 ? m_flyerCircles.size() : 1;
	int counter = 0;
	// The world table and the keys stay on the script stack for the whole pass; each record's table
	// goes again when its fields are written.
	lua_State* lua = m_game.state()->lua();
	lua::LuaStackRestore restore(lua);
	const lua::LuaStackTable worldTable(lua, world);
	const PassKeys keys(lua);

	for (int i = 0; i < m_passRecords.size(); ++i)
	{
		ObjectRecord& record = *m_passRecords[i];
		if (record.removed)
			continue;
		b2Vec2 velocity(0, 0);
		bool handled = false;
		if ((record.wasAwake || record.body->IsAwake()) && record.body->GetMass() > 0)
		{
			handled = true;
			b2Body* body = record.body;
			// Every object handled must still have its table in objects.world (the bridge's error).
			if (!worldTable.isTable(record.name))
				world.getTable(record.name);
			{
				lua::LuaStackRestore fields(lua, keys.top());
				lua::LuaStackTable table(lua, record.table);
				table.setNumber(keys.x, record.x);
				table.setNumber(keys.y, record.y);
				if (record.y > s_fallLimit || record.x < float(m_levelLimits[0]) ||
					record.x > float(m_levelLimits[1]) || record.y < float(m_levelLimits[2]))
					table.setBoolean(keys.frozen, true);
			}

			velocity = body->GetLinearVelocity();
			const float angularSpeed = std::fabs(body->GetAngularVelocity());
			const float speedSquared = velocity.x * velocity.x + velocity.y * velocity.y;
			if (speedSquared > 0 && !record.isFlyer && !record.motionExempt)
				result.movingAtAll = true;
			if (speedSquared > s_movingSpeedSquared || angularSpeed > s_movingAngularSpeed)
			{
				if (!record.motionExempt)
					result.moving = true;
				if (record.autoFlip && std::fabs(velocity.x) > s_flipSpeed)
					record.flipped = !(velocity.x < 0);
			}

			if (record.isCreature && record.canGetUp && !record.gettingUp && record.getUpTimer <= 0 &&
				speedSquared < s_stillSpeedSquared && angularSpeed < s_stillAngularSpeed && !record.upright &&
				!m_joints.isJoined(record.name))
			{
				const float angle = math::wrapAngle(body->GetAngle());
				if (angle > lang::Math::PI * 0.25f && angle < lang::Math::PI * 1.75f)
				{
					record.getUpTimer = s_getUpTime;
					record.gettingUp = true;
					m_game.call("setAnimationByName", record.name, "getting_up");
					if (record.removed)
						continue;
				}
			}

			if (record.isFlyer || record.isCreature || record.material == ObjectRecord::MATERIAL_PROPELLER)
			{
				lua::LuaStackRestore fields(lua, keys.top());
				lua::LuaStackTable table(lua, record.table);
				table.setNumber(keys.xVel, velocity.x);
				table.setNumber(keys.yVel, velocity.y);
				table.setNumber(keys.angle, record.angle);
			}
			if (!record.isFlyer && record.isCircle && record.material >= ObjectRecord::MATERIAL_WOOD &&
				record.material <= ObjectRecord::MATERIAL_LIGHT)
			{
				const float volume = rollingVolume(record.radius, body->GetMass(), angularSpeed);
				float& loudest = result.rollingVolumes[record.material - ObjectRecord::MATERIAL_WOOD];
				if (volume > loudest)
					loudest = volume;
			}
			result.awake = true;
		}

		if (record.gettingUp)
			continueGettingUp(record, dt);
		if (record.animated && !record.gettingUp)
		{
			// Objects not handled above pass speed 0 and direction 0.
			const float speed = handled ? velocity.Length() : 0.f;
			const float direction = handled ? std::atan2(velocity.y, velocity.x) * s_degreesPerRadian : 0.f;
			m_game.call("selectObjectAnimation", record.name, speed, direction, dt);
			if (record.removed)
				continue;
		}
		// Written only when it changes: a sleeping record's memory stays clean, frame after frame.
		const bool awake = record.body->IsAwake();
		if (record.wasAwake != awake)
			record.wasAwake = awake;
		++counter;
		if (record.wobbling)
			advanceWobble(record, dt, (lang::Math::PI * 0.5f) * float(counter / flyerCount));
	}
	return result;
}

void GameWorld::continueGettingUp(ObjectRecord& record, float dt)
{
	b2Body* body = record.body;
	record.getUpTimer -= dt;
	const float angle = math::wrapAngle(body->GetAngle());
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
		body->SetAngularVelocity(angle <= lang::Math::PI ? -s_rightingSpeed : s_rightingSpeed);
	}
}
