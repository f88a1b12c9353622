#include <script/GameLua.h>
#include <numbers/ScriptNumbers.h>
#include <script/ScriptArguments.h>
#include <lua/LuaState.h>
#include <lua/LuaTableWalk.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <cfloat>
#include <cmath>

namespace
{

float numberOr(const lua::LuaTable& t, const char* key, float fallback)
{
	return t.isNumber(key) ? t.getNumber(key) : fallback;
}

bool booleanOr(const lua::LuaTable& t, const char* key, bool fallback)
{
	return t.isBoolean(key) ? t.getBoolean(key) : fallback;
}

lang::String stringOf(const lua::LuaTable& t, const char* key)
{
	return t.isString(key) ? t.getString(key) : lang::String("");
}

/** A joint's limits: Box2D takes only a lower limit that is not above the upper one. */
void requireOrderedLimits(const char* function, const lang::String& name, float lower, float upper)
{
	if (!(lower <= upper))
		lang::throwError(lang::Exception(lang::Format(
			"{0}: joint {1} has its lower limit {2} above its upper limit {3}", function, name, lower, upper)));
}

/** A number that the description may hold, checked when it is there. */
void checkOptional(const char* function, const lua::LuaTable& t, const char* key, float limit)
{
	if (t.isNumber(key))
		requireWithin(function, key, t.getNumber(key), limit);
}

/**
 * Sets a distance joint's spring. The joint takes stiffness and damping, so frequency (Hz) and
 * damping ratio are converted with the bodies' masses. Frequency 0 means no spring: the length
 * is held rigid, as a spring of no frequency always meant.
 */
void applySpring(b2DistanceJoint* joint, float frequency, float dampingRatio)
{
	float stiffness = 0, damping = 0;
	if (frequency > 0)
		b2LinearStiffness(stiffness, damping, frequency, dampingRatio, joint->GetBodyA(), joint->GetBodyB());
	joint->SetStiffness(stiffness);
	joint->SetDamping(damping);
	if (frequency > 0)
	{
		joint->SetMaxLength(FLT_MAX);
		joint->SetMinLength(0);
	}
	else
	{
		joint->SetMaxLength(joint->GetLength());
		joint->SetMinLength(joint->GetLength());
	}
}

/** Index of the first record of that name, or -1. */
int findJoint(const lang::Array<GameLua::jointData>& list, const lang::String& name)
{
	for (int i = 0; i < list.size(); ++i)
	{
		if (list[i].name == name)
			return i;
	}
	return -1;
}

} // namespace

// ---- Creation ----

int GameLua::createJointLua(lua::LuaState* state)
{
	requireUnlockedWorld("createJoint");
	createJoint(tableOnTop(state));
	return 0;
}

int GameLua::createJoints(lua::LuaState* state)
{
	requireUnlockedWorld("createJoints");
	// Each entry must be a table (the bridge's type error names its stack position).
	lua::walkTable(tableOnTop(state), [this](const lua::LuaTableEntry& entry) { createJoint(entry.valueTable()); });
	return 0;
}

void GameLua::createJoint(const lua::LuaTable& t)
{
	const float typeNumber = numberOr(t, "type", 0);
	const lang::String name = stringOf(t, "name");
	const lang::String end1 = stringOf(t, "end1");
	const lang::String end2 = stringOf(t, "end2");
	const int32_t coordType = t.isNumber("coordType") ? scriptInt(std::floor(t.getNumber("coordType") + 0.5f)) : 0;
	const float x1 = numberOr(t, "x1", 0), y1 = numberOr(t, "y1", 0);
	const float x2 = numberOr(t, "x2", 0), y2 = numberOr(t, "y2", 0);

	// Refused before anything changes: an unknown type, missing ends, one body at both ends, or
	// numbers Box2D cannot take (it would make no joint, assert, or fill the world with NaN).
	if (typeNumber != 1 && typeNumber != 2 && typeNumber != 3 && typeNumber != 4 && typeNumber != 5)
		lang::throwError(lang::Exception(lang::Format("Joint {0} has unknown type {1}", name, typeNumber)));
	const int type = int(typeNumber);
	b2Body* bodyA = nullptr;
	b2Body* bodyB = nullptr;
	if (type != JOINT_TIMER)
	{
		RenderObjectData* a = getObject(end1);
		RenderObjectData* b = getObject(end2);
		if (a == nullptr || b == nullptr)
			lang::throwError(
				lang::Exception(lang::Format("Joint {0} connects unknown objects {1} and {2}", name, end1, end2)));
		if (a == b)
			lang::throwError(lang::Exception(lang::Format("Joint {0} connects {1} to itself", name, end1)));
		checkJointNumbers(type, t);
		bodyA = a->body;
		bodyB = b->body;
	}
	lua::LuaTable joints = m_objectsTable.getTable("joints");

	lua::LuaTable table(state());
	table.setString("name", name);
	table.setString("end1", end1);
	table.setString("end2", end2);
	table.setNumber("type", float(type));
	table.setNumber("coordType", float(coordType));

	jointData record;
	record.name = name;
	record.end1 = end1;
	record.end2 = end2;
	record.coordType = coordType;

	const bool collide = booleanOr(t, "collideConnected", false);
	if (type == JOINT_DISTANCE)
	{
		const float frequency = numberOr(t, "frequency", 4.0f);
		const float dampingRatio = numberOr(t, "dampingRatio", 0.5f);
		b2DistanceJointDef def;
		def.bodyA = bodyA;
		def.bodyB = bodyB;
		def.collideConnected = collide;
		b2Vec2 p1(x1, y1), p2(x2, y2);
		if (coordType == COORDS_CENTRES)
		{
			def.localAnchorA.SetZero();
			def.localAnchorB.SetZero();
			p1 = bodyA->GetPosition();
			p2 = bodyB->GetPosition();
			def.length = (p2 - p1).Length();
		}
		else if (coordType == COORDS_WORLD)
		{
			// World anchor points, given like every other anchor by the description itself (and
			// checked with them), so that "createJoints" and a level's joint list can make them too.
			def.localAnchorA = p1 - bodyA->GetPosition();
			def.localAnchorB = p2 - bodyB->GetPosition();
			def.length = (p2 - p1).Length();
		}
		else
		{
			def.localAnchorA = p1;
			def.localAnchorB = p2;
			def.length = (bodyB->GetWorldPoint(p2) - bodyA->GetWorldPoint(p1)).Length();
		}
		def.minLength = def.length;
		def.maxLength = def.length;
		b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(m_world->CreateJoint(&def));
		applySpring(joint, frequency, dampingRatio);
		record.joint = joint;
		record.frequency = frequency;
		record.dampingRatio = dampingRatio;
		table.setNumber("x1", p1.x);
		table.setNumber("x2", p2.x);
		table.setNumber("y1", p1.y);
		table.setNumber("y2", p2.y);
		table.setNumber("frequency", frequency);
		table.setNumber("dampingRatio", dampingRatio);
		table.setNumber("collideConnected", collide ? 1.f : 0.f);
	}
	else if (type == JOINT_WELD)
	{
		const b2Vec2 anchor = 0.5f * (bodyA->GetWorldPoint(b2Vec2(x1, y1)) + bodyB->GetWorldPoint(b2Vec2(x2, y2)));
		b2WeldJointDef def;
		def.Initialize(bodyA, bodyB, anchor);
		def.collideConnected = collide;
		record.joint = m_world->CreateJoint(&def);
		table.setNumber("x1", x1);
		table.setNumber("x2", x2);
		table.setNumber("y1", y1);
		table.setNumber("y2", y2);
		table.setBoolean("collideConnected", collide);
	}
	else if (type == JOINT_REVOLUTE)
	{
		b2RevoluteJointDef def;
		def.Initialize(bodyA, bodyB, bodyA->GetWorldPoint(b2Vec2(x1, y1)));
		def.enableMotor = booleanOr(t, "motor", false);
		def.motorSpeed = numberOr(t, "motorSpeed", 0);
		def.maxMotorTorque = numberOr(t, "maxTorque", 10000.f);
		def.enableLimit = booleanOr(t, "limit", false);
		def.lowerAngle = numberOr(t, "lowerLimit", 0);
		def.upperAngle = numberOr(t, "upperLimit", b2_pi);
		def.collideConnected = collide;
		record.joint = m_world->CreateJoint(&def);
		table.setBoolean("motor", def.enableMotor);
		table.setNumber("motorSpeed", def.motorSpeed);
		table.setNumber("maxTorque", def.maxMotorTorque);
		table.setBoolean("limit", def.enableLimit);
		table.setNumber("lowerLimit", def.lowerAngle);
		table.setNumber("upperLimit", def.upperAngle);
		table.setBoolean("backAndForth", booleanOr(t, "backAndForth", false));
		table.setNumber("x1", x1);
		table.setNumber("x2", x2);
		table.setNumber("y1", y1);
		table.setNumber("y2", y2);
		table.setBoolean("collideConnected", collide);
	}
	else if (type == JOINT_PRISMATIC)
	{
		const b2Vec2 axis(numberOr(t, "worldAxisX", 0), numberOr(t, "worldAxisY", 0));
		b2PrismaticJointDef def;
		def.Initialize(bodyA, bodyB, bodyA->GetWorldPoint(b2Vec2(x1, y1)), axis);
		def.enableLimit = booleanOr(t, "limit", true);
		def.lowerTranslation = numberOr(t, "lowerLimit", 0);
		def.upperTranslation = numberOr(t, "upperLimit", 5.0f);
		def.enableMotor = booleanOr(t, "motor", true);
		def.motorSpeed = numberOr(t, "motorSpeed", 0);
		def.maxMotorForce = numberOr(t, "maxTorque", 10000.f);
		def.collideConnected = collide;
		record.joint = m_world->CreateJoint(&def);
		table.setBoolean("limit", def.enableLimit);
		table.setNumber("lowerLimit", def.lowerTranslation);
		table.setNumber("upperLimit", def.upperTranslation);
		table.setBoolean("motor", def.enableMotor);
		table.setNumber("motorSpeed", def.motorSpeed);
		table.setNumber("maxTorque", def.maxMotorForce);
		table.setNumber("x1", x1);
		table.setNumber("x2", x2);
		table.setNumber("y1", y1);
		table.setNumber("y2", y2);
		table.setNumber("worldAxisX", axis.x);
		table.setNumber("worldAxisY", axis.y);
		table.setBoolean("collideConnected", collide);
		table.setBoolean("backAndForth", booleanOr(t, "backAndForth", true));
	}
	else
	{
		table.setNumber("x1", x1);
		table.setNumber("x2", x2);
		table.setNumber("y1", y1);
		table.setNumber("y2", y2);
		table.setNumber("destroyTimer", numberOr(t, "destroyTimer", 1.0f));
	}

	if (type == JOINT_TIMER)
	{
		m_timerJoints.add(record);
	}
	else
	{
		m_joints.add(record);
		// Joined blocks move together; their motion no longer counts as "moving objects".
		if (!getObject(end1)->isFlyer && !getObject(end2)->isFlyer)
		{
			setObjectParameter(end1, PARAMETER_MOTION_EXEMPT, 1);
			setObjectParameter(end2, PARAMETER_MOTION_EXEMPT, 1);
		}
	}
	joints.setTable(name, table);
}

void GameLua::checkJointNumbers(int type, const lua::LuaTable& t) const
{
	const char* function = "createJoint";
	const char* const anchors[] = {"x1", "y1", "x2", "y2", "worldAxisX", "worldAxisY"};
	for (const char* key : anchors)
		checkOptional(function, t, key, MAX_SCRIPT_LENGTH);
	const char* const amounts[] = {"frequency", "dampingRatio", "motorSpeed", "maxTorque", "lowerLimit", "upperLimit"};
	for (const char* key : amounts)
		checkOptional(function, t, key, MAX_SCRIPT_AMOUNT);
	if (type == JOINT_REVOLUTE || type == JOINT_PRISMATIC)
	{
		const float upperDefault = type == JOINT_REVOLUTE ? b2_pi : 5.0f;
		requireOrderedLimits(
			function, stringOf(t, "name"), numberOr(t, "lowerLimit", 0), numberOr(t, "upperLimit", upperDefault));
	}
}

// ---- Settings ----

/**
 * The motor and limit settings that hinges and sliders share; setMax takes "maxTorque", which is a
 * torque for a hinge and a force for a slider. Each given setting also goes into the joint's table.
 */
template <class Joint, class SetMax>
static void applyMotorAndLimits(Joint* joint, const lua::LuaTable& t, lua::LuaTable& table, SetMax setMax)
{
	if (t.isBoolean("motor"))
	{
		joint->EnableMotor(t.getBoolean("motor"));
		table.setBoolean("motor", t.getBoolean("motor"));
	}
	if (t.isNumber("motorSpeed"))
	{
		joint->SetMotorSpeed(t.getNumber("motorSpeed"));
		table.setNumber("motorSpeed", t.getNumber("motorSpeed"));
	}
	if (t.isNumber("maxTorque"))
	{
		setMax(t.getNumber("maxTorque"));
		table.setNumber("maxTorque", t.getNumber("maxTorque"));
	}
	if (t.isBoolean("limit"))
	{
		joint->EnableLimit(t.getBoolean("limit"));
		table.setBoolean("limit", t.getBoolean("limit"));
	}
	// Both limits at once: setting them one after the other could pass through a lower limit
	// above the upper one, which Box2D refuses.
	if (t.isNumber("lowerLimit") || t.isNumber("upperLimit"))
	{
		const float lower = t.isNumber("lowerLimit") ? t.getNumber("lowerLimit") : joint->GetLowerLimit();
		const float upper = t.isNumber("upperLimit") ? t.getNumber("upperLimit") : joint->GetUpperLimit();
		joint->SetLimits(lower, upper);
		if (t.isNumber("lowerLimit"))
			table.setNumber("lowerLimit", lower);
		if (t.isNumber("upperLimit"))
			table.setNumber("upperLimit", upper);
	}
}

int GameLua::setJointParameters(lua::LuaState* state)
{
	requireUnlockedWorld("setJointParameters");
	const lua::LuaTable t = tableOnTop(state);
	const lang::String name = stringOf(t, "name");
	const int index = findJoint(m_joints, name);
	if (index < 0)
		return 0;
	jointData& record = m_joints[index];
	lua::LuaTable table = m_objectsTable.getTable("joints").getTable(name);

	// Every number is checked before the first one changes the joint.
	const char* const amounts[] = {"motorSpeed", "maxTorque", "lowerLimit", "upperLimit", "frequency", "dampingRatio"};
	for (const char* key : amounts)
		checkOptional("setJointParameters", t, key, MAX_SCRIPT_AMOUNT);
	switch (record.joint->GetType())
	{
	case e_revoluteJoint:
	{
		b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(record.joint);
		requireOrderedLimits("setJointParameters", name, numberOr(t, "lowerLimit", joint->GetLowerLimit()),
			numberOr(t, "upperLimit", joint->GetUpperLimit()));
		applyMotorAndLimits(joint, t, table, [joint](float v) { joint->SetMaxMotorTorque(v); });
		break;
	}
	case e_prismaticJoint:
	{
		b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(record.joint);
		requireOrderedLimits("setJointParameters", name, numberOr(t, "lowerLimit", joint->GetLowerLimit()),
			numberOr(t, "upperLimit", joint->GetUpperLimit()));
		applyMotorAndLimits(joint, t, table, [joint](float v) { joint->SetMaxMotorForce(v); });
		break;
	}
	case e_distanceJoint:
		if (t.isNumber("frequency"))
		{
			record.frequency = t.getNumber("frequency");
			table.setNumber("frequency", record.frequency);
		}
		if (t.isNumber("dampingRatio"))
		{
			record.dampingRatio = t.getNumber("dampingRatio");
			table.setNumber("dampingRatio", record.dampingRatio);
		}
		applySpring(static_cast<b2DistanceJoint*>(record.joint), record.frequency, record.dampingRatio);
		break;
	default: break;
	}
	return 0;
}

void GameLua::checkJointLimits(lang::String name)
{
	// Reversing a motor changes the joint and wakes its bodies, as any other change of the world.
	requireUnlockedWorld("checkJointLimits");
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (m_joints[i].name != name)
			continue;
		b2Joint* base = m_joints[i].joint;
		if (base->GetType() == e_revoluteJoint)
		{
			b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(base);
			const float speed = joint->GetMotorSpeed();
			const float angle = joint->GetJointAngle();
			if (joint->IsLimitEnabled() && joint->IsMotorEnabled() &&
				((speed > 0 && angle >= joint->GetUpperLimit()) || (speed < 0 && angle <= joint->GetLowerLimit())))
				joint->SetMotorSpeed(-speed);
		}
		else if (base->GetType() == e_prismaticJoint)
		{
			b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(base);
			const float speed = joint->GetMotorSpeed();
			const float translation = joint->GetJointTranslation();
			if (joint->IsLimitEnabled() && joint->IsMotorEnabled() && speed > 0)
			{
				if (translation >= joint->GetUpperLimit())
					joint->SetMotorSpeed(-speed);
			}
			else if (speed < 0 && translation <= joint->GetLowerLimit())
			{
				// Reversed at the lower limit whatever the enabled flags say.
				joint->SetMotorSpeed(-speed);
			}
		}
	}
}

// ---- Removal ----

void GameLua::destroyJointLua(lang::String name)
{
	requireUnlockedWorld("destroyJoint");
	const int index = findJoint(m_joints, name);
	if (index >= 0)
	{
		m_objectsTable.getTable("joints").remove(name);
		m_world->DestroyJoint(m_joints[index].joint);
		m_joints.remove(index);
		return;
	}
	const int timerIndex = findJoint(m_timerJoints, name);
	if (timerIndex >= 0)
	{
		m_objectsTable.getTable("joints").remove(name);
		m_timerJoints.remove(timerIndex);
	}
}

void GameLua::removeJointsFromObject(lang::String name)
{
	requireUnlockedWorld("removeJointsFromObject");
	const JointRemoval removal = prepareJointRemoval(name, true);
	completeJointRemoval(name, removal, true, true);
}

GameLua::JointRemoval GameLua::prepareJointRemoval(const lang::String& objectName, bool withTimers)
{
	JointRemoval removal;
	auto involves = [&objectName](
						const jointData& joint) { return joint.end1 == objectName || joint.end2 == objectName; };
	if (withTimers)
	{
		for (int i = 0; i < m_timerJoints.size(); ++i)
		{
			if (involves(m_timerJoints[i]))
				removal.names.add(m_timerJoints[i].name);
		}
	}
	const int timerLinks = removal.names.size();
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (involves(m_joints[i]))
			removal.names.add(m_joints[i].name);
	}
	if (removal.names.size() == 0)
		return removal;

	removal.joints = m_objectsTable.getTable("joints");
	int link = 0;
	for (int i = 0; i < m_timerJoints.size() && link < timerLinks; ++i)
	{
		const jointData& timer = m_timerJoints[i];
		if (!involves(timer))
			continue;
		++link;
		JointRemoval::Countdown countdown;
		countdown.partner = timer.end1 == objectName ? timer.end2 : timer.end1;
		// Two links of one name share their table: both read it here, before either drops it.
		countdown.seconds = removal.joints.getTable(timer.name).getNumber("destroyTimer");
		removal.countdowns.add(countdown);
	}
	return removal;
}

void GameLua::completeJointRemoval(
	const lang::String& objectName, const JointRemoval& removal, bool withTimers, bool destroyJoints)
{
	if (removal.names.size() == 0)
		return;
	for (int i = 0; i < removal.countdowns.size(); ++i)
	{
		// A partner that is not registered has nothing to break.
		if (RenderObjectData* partner = getObject(removal.countdowns[i].partner))
		{
			partner->destroyTimerOn = true;
			partner->destroyTimer = removal.countdowns[i].seconds;
		}
	}
	for (int i = 0; withTimers && i < m_timerJoints.size(); ++i)
	{
		if (m_timerJoints[i].end1 == objectName || m_timerJoints[i].end2 == objectName)
			m_timerJoints.remove(i--);
	}
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (m_joints[i].end1 != objectName && m_joints[i].end2 != objectName)
			continue;
		if (destroyJoints)
			m_world->DestroyJoint(m_joints[i].joint);
		m_joints.remove(i--);
	}
	lua::LuaTable joints = removal.joints;
	for (int i = 0; i < removal.names.size(); ++i)
		joints.remove(removal.names[i]);
}
