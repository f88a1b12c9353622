/*
 * Makes, changes and removes the joints between named objects. A joint lives in three places: the
 * Box2D joint, a record in a list here, and an entry in the Lua table "joints"; its name ties the
 * record to the entry. Timer links have no Box2D joint and keep a list of their own. The numbers
 * for a Box2D joint are checked before it is made or changed. Removing an object takes two steps:
 * prepareRemoval gathers names and countdowns without changing anything, then completeRemoval
 * drops the joints it found.
 */
#include <world/Joints.h>
#include <world/JointDescription.h>
#include <numbers/ScriptNumbers.h>
#include <lang/Exception.h>
#include <lang/Format.h>
#include <lang/throwError.h>
#include <box2d/box2d.h>
#include <cfloat>

namespace
{

/** A joint's limits: Box2D takes only a lower limit that is not above the upper one. */
void requireOrderedLimits(const char* function, const lang::String& name, float lower, float upper)
{
	// Written as a negated <= so that a NaN on either side is refused too; equal limits pass.
	if (!(lower <= upper))
		lang::throwError(lang::Exception(lang::Format(
			"{0}: joint {1} has its lower limit {2} above its upper limit {3}", function, name, lower, upper)));
}

/** A setting that may be given, checked when it is. */
void checkOptional(const char* function, const char* key, const std::optional<float>& value, float limit)
{
	if (value)
		requireWithin(function, key, *value, limit);
}

/**
 * Sets a distance joint's spring. The joint takes stiffness and damping, so frequency (Hz) and
 * damping ratio are converted with the bodies' masses. Frequency 0 means no spring: the length
 * is held rigid, as a spring of no frequency always meant.
 */
void applySpring(b2DistanceJoint* joint, float frequency, float dampingRatio)
{
	float stiffness = 0, damping = 0;
	// The masses are read now and only the resulting stiffness and damping are stored in the
	// joint, so a later change of mass does not reach the spring until this runs again. Without a
	// frequency both stay 0 and the damping ratio has no effect.
	if (frequency > 0)
		b2LinearStiffness(stiffness, damping, frequency, dampingRatio, joint->GetBodyA(), joint->GetBodyB());
	joint->SetStiffness(stiffness);
	joint->SetDamping(damping);
	if (frequency > 0)
	{
		// A spring needs room to stretch and shrink around its rest length. The maximum goes first
		// because Box2D clamps a new minimum to the current maximum.
		joint->SetMaxLength(FLT_MAX);
		joint->SetMinLength(0);
	}
	else
	{
		// GetLength is the rest length, not the present distance between the anchors. With a rest
		// length of 3 both bounds become 3, even if the spring was stretched to 4 at that moment.
		joint->SetMaxLength(joint->GetLength());
		joint->SetMinLength(joint->GetLength());
	}
}

/**
 * The motor and limit settings that hinges and sliders share; setMax takes "maxTorque", which is a
 * torque for a hinge and a force for a slider. Each given setting also goes into the joint's table.
 */
template <class Joint, class SetMax>
void applyMotorAndLimits(Joint* joint, const JointSettings& settings, lua::LuaTable& table, SetMax setMax)
{
	if (settings.motor)
	{
		joint->EnableMotor(*settings.motor);
		table.setBoolean("motor", *settings.motor);
	}
	if (settings.motorSpeed)
	{
		joint->SetMotorSpeed(*settings.motorSpeed);
		table.setNumber("motorSpeed", *settings.motorSpeed);
	}
	if (settings.maxTorque)
	{
		setMax(*settings.maxTorque);
		table.setNumber("maxTorque", *settings.maxTorque);
	}
	if (settings.limit)
	{
		joint->EnableLimit(*settings.limit);
		table.setBoolean("limit", *settings.limit);
	}
	// Both limits at once: setting them one after the other could pass through a lower limit
	// above the upper one, which Box2D refuses.
	if (settings.lowerLimit || settings.upperLimit)
	{
		// A limit that was not given keeps the joint's own value: with limits 0 to 5 and only an
		// upper limit of 3 given, the joint gets 0 to 3 and only "upperLimit" is written to the
		// table.
		const float lower = settings.lowerLimit.value_or(joint->GetLowerLimit());
		const float upper = settings.upperLimit.value_or(joint->GetUpperLimit());
		joint->SetLimits(lower, upper);
		if (settings.lowerLimit)
			table.setNumber("lowerLimit", lower);
		if (settings.upperLimit)
			table.setNumber("upperLimit", upper);
	}
}

/** Index of the first record of that name, or -1. */
int findJoint(const lang::Array<JointRecord>& list, const lang::String& name)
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

void Joints::checkNumbers(const JointDescription& d)
{
	const char* function = "createJoint";
	const struct
	{
		const char* key;
		float value;
		float limit;
	} numbers[] = {
		{"x1", d.x1, MAX_SCRIPT_LENGTH},
		{"y1", d.y1, MAX_SCRIPT_LENGTH},
		{"x2", d.x2, MAX_SCRIPT_LENGTH},
		{"y2", d.y2, MAX_SCRIPT_LENGTH},
		{"worldAxisX", d.worldAxisX, MAX_SCRIPT_LENGTH},
		{"worldAxisY", d.worldAxisY, MAX_SCRIPT_LENGTH},
		{"frequency", d.frequency, MAX_SCRIPT_AMOUNT},
		{"dampingRatio", d.dampingRatio, MAX_SCRIPT_AMOUNT},
		{"motorSpeed", d.motorSpeed, MAX_SCRIPT_AMOUNT},
		{"maxTorque", d.maxTorque, MAX_SCRIPT_AMOUNT},
		{"lowerLimit", d.lowerLimit, MAX_SCRIPT_AMOUNT},
		{"upperLimit", d.upperLimit, MAX_SCRIPT_AMOUNT},
	};
	// Every default is within its limit: only what a description gave can be refused.
	for (const auto& number : numbers)
		requireWithin(function, number.key, number.value, number.limit);
	// Only hinges and sliders hand their limits to Box2D, so for the other kinds the order of the
	// two does not matter.
	if (d.type == JointDescription::JOINT_REVOLUTE || d.type == JointDescription::JOINT_PRISMATIC)
		requireOrderedLimits(function, d.name, d.lowerLimit, d.upperLimit);
}

// Works in the order check, make, publish: every throw written here comes before the Box2D joint
// exists. Each kind's branch fills its own Box2D definition and the matching fields of the Lua
// table; the record and the table are stored together at the end.
void Joints::create(const JointDescription& d, b2World* world, const ObjectTable& objects, lua::LuaTable& objectsTable)
{
	// Refused before anything changes: missing ends, one body at both ends, or numbers Box2D
	// cannot take (it would make no joint, assert, or fill the world with NaN).
	b2Body* bodyA = nullptr;
	b2Body* bodyB = nullptr;
	ObjectRecord* a = nullptr;
	ObjectRecord* b = nullptr;
	// A timer link is made without looking up its ends. Its a and b stay null, which is fine
	// because only the other kinds read them further down.
	if (d.type != JointDescription::JOINT_TIMER)
	{
		a = objects.get(d.end1);
		b = objects.get(d.end2);
		// This test has to come before the next one: two unknown names both give null, which would
		// compare equal and be reported as an object joined to itself.
		if (a == nullptr || b == nullptr)
			lang::throwError(lang::Exception(
				lang::Format("Joint {0} connects unknown objects {1} and {2}", d.name, d.end1, d.end2)));
		if (a == b)
			lang::throwError(lang::Exception(lang::Format("Joint {0} connects {1} to itself", d.name, d.end1)));
		checkNumbers(d);
		bodyA = a->body;
		bodyB = b->body;
	}
	lua::LuaTable joints = objectsTable.getTable("joints");

	lua::LuaTable table(objectsTable.state());
	table.setString("name", d.name);
	table.setString("end1", d.end1);
	table.setString("end2", d.end2);
	table.setNumber("type", float(d.type));
	table.setNumber("coordType", float(d.coordType));

	JointRecord record;
	record.name = d.name;
	record.end1 = d.end1;
	record.end2 = d.end2;
	record.coordType = d.coordType;

	const bool collide = d.collideConnected;
	if (d.type == JointDescription::JOINT_DISTANCE)
	{
		b2DistanceJointDef def;
		def.bodyA = bodyA;
		def.bodyB = bodyB;
		def.collideConnected = collide;
		b2Vec2 p1(d.x1, d.y1), p2(d.x2, d.y2);
		if (d.coordType == JointDescription::COORDS_CENTRES)
		{
			// The anchors are the bodies' own origins, and p1 and p2 are overwritten so that the
			// table gets those positions instead of the description's numbers. Bodies at (0, 0)
			// and (3, 4) give a length of 5.
			def.localAnchorA.SetZero();
			def.localAnchorB.SetZero();
			p1 = bodyA->GetPosition();
			p2 = bodyB->GetPosition();
			def.length = (p2 - p1).Length();
		}
		else if (d.coordType == JointDescription::COORDS_WORLD)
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
			// Local points of two different bodies cannot be subtracted from each other, so both
			// are turned into world points to measure the length. The table still gets the local
			// numbers.
			def.length = (bodyB->GetWorldPoint(p2) - bodyA->GetWorldPoint(p1)).Length();
		}
		// The joint starts out rigid at its present length; applySpring then widens the range if
		// there is a frequency.
		def.minLength = def.length;
		def.maxLength = def.length;
		b2DistanceJoint* joint = static_cast<b2DistanceJoint*>(world->CreateJoint(&def));
		applySpring(joint, d.frequency, d.dampingRatio);
		record.joint = joint;
		record.frequency = d.frequency;
		record.dampingRatio = d.dampingRatio;
		table.setNumber("x1", p1.x);
		table.setNumber("x2", p2.x);
		table.setNumber("y1", p1.y);
		table.setNumber("y2", p2.y);
		table.setNumber("frequency", d.frequency);
		table.setNumber("dampingRatio", d.dampingRatio);
		// This kind's table holds the flag as the number 1 or 0; welds, hinges and sliders store a
		// boolean.
		table.setNumber("collideConnected", collide ? 1.f : 0.f);
	}
	else if (d.type == JointDescription::JOINT_WELD)
	{
		// A weld has a single anchor, the midpoint between the two given points, each read in its
		// own body's frame: world points (0, 0) and (4, 2) give (2, 1). With all four numbers zero
		// it lies halfway between the bodies' origins.
		const b2Vec2 anchor =
			0.5f * (bodyA->GetWorldPoint(b2Vec2(d.x1, d.y1)) + bodyB->GetWorldPoint(b2Vec2(d.x2, d.y2)));
		b2WeldJointDef def;
		def.Initialize(bodyA, bodyB, anchor);
		def.collideConnected = collide;
		record.joint = world->CreateJoint(&def);
		table.setNumber("x1", d.x1);
		table.setNumber("x2", d.x2);
		table.setNumber("y1", d.y1);
		table.setNumber("y2", d.y2);
		table.setBoolean("collideConnected", collide);
	}
	else if (d.type == JointDescription::JOINT_REVOLUTE)
	{
		b2RevoluteJointDef def;
		// The first anchor alone places the pivot; x2 and y2 only go into the table. Initialize
		// takes the bodies' present angles as the reference, so the joint angle is 0 at creation
		// and the limits count from that pose.
		def.Initialize(bodyA, bodyB, bodyA->GetWorldPoint(b2Vec2(d.x1, d.y1)));
		def.enableMotor = d.motor;
		def.motorSpeed = d.motorSpeed;
		def.maxMotorTorque = d.maxTorque;
		def.enableLimit = d.limit;
		def.lowerAngle = d.lowerLimit;
		def.upperAngle = d.upperLimit;
		def.collideConnected = collide;
		record.joint = world->CreateJoint(&def);
		table.setBoolean("motor", def.enableMotor);
		table.setNumber("motorSpeed", def.motorSpeed);
		table.setNumber("maxTorque", def.maxMotorTorque);
		table.setBoolean("limit", def.enableLimit);
		table.setNumber("lowerLimit", def.lowerAngle);
		table.setNumber("upperLimit", def.upperAngle);
		table.setBoolean("backAndForth", d.backAndForth);
		table.setNumber("x1", d.x1);
		table.setNumber("x2", d.x2);
		table.setNumber("y1", d.y1);
		table.setNumber("y2", d.y2);
		table.setBoolean("collideConnected", collide);
	}
	else if (d.type == JointDescription::JOINT_PRISMATIC)
	{
		const b2Vec2 axis(d.worldAxisX, d.worldAxisY);
		b2PrismaticJointDef def;
		// Initialize turns the world axis into body A's frame, so the axis turns with that body
		// afterwards. Translation is 0 at creation, so limits of 0 and 5 allow travel of 5 from
		// here along the axis. Box2D normalizes its own copy of the axis; the table keeps the
		// numbers as given.
		def.Initialize(bodyA, bodyB, bodyA->GetWorldPoint(b2Vec2(d.x1, d.y1)), axis);
		def.enableLimit = d.limit;
		def.lowerTranslation = d.lowerLimit;
		def.upperTranslation = d.upperLimit;
		def.enableMotor = d.motor;
		def.motorSpeed = d.motorSpeed;
		// For a slider the description's maxTorque is a force, and it goes back into the table
		// under the same key, "maxTorque".
		def.maxMotorForce = d.maxTorque;
		def.collideConnected = collide;
		record.joint = world->CreateJoint(&def);
		table.setBoolean("limit", def.enableLimit);
		table.setNumber("lowerLimit", def.lowerTranslation);
		table.setNumber("upperLimit", def.upperTranslation);
		table.setBoolean("motor", def.enableMotor);
		table.setNumber("motorSpeed", def.motorSpeed);
		table.setNumber("maxTorque", def.maxMotorForce);
		table.setNumber("x1", d.x1);
		table.setNumber("x2", d.x2);
		table.setNumber("y1", d.y1);
		table.setNumber("y2", d.y2);
		table.setNumber("worldAxisX", axis.x);
		table.setNumber("worldAxisY", axis.y);
		table.setBoolean("collideConnected", collide);
		table.setBoolean("backAndForth", d.backAndForth);
	}
	else
	{
		// A timer link exists only as a record and this table. prepareRemoval reads "destroyTimer"
		// back from the table, not from the record, so a value a script writes there later is the
		// one that counts.
		table.setNumber("x1", d.x1);
		table.setNumber("x2", d.x2);
		table.setNumber("y1", d.y1);
		table.setNumber("y2", d.y2);
		table.setNumber("destroyTimer", d.destroyTimer);
	}

	if (d.type == JointDescription::JOINT_TIMER)
	{
		m_timerJoints.add(record);
	}
	else
	{
		m_joints.add(record);
		// Joined blocks move together; their motion no longer counts as "moving objects".
		if (!a->isFlyer && !b->isFlyer)
		{
			a->motionExempt = true;
			b->motionExempt = true;
		}
	}
	// Entries are keyed by name alone, and timer links share this table with the real joints.
	joints.setTable(d.name, table);
}

// ---- Settings ----

void Joints::apply(const lang::String& name, const JointSettings& settings, lua::LuaTable& objectsTable)
{
	// Only joints with a Box2D joint are searched, so an unknown name or a timer link is passed
	// over without an error.
	const int index = findJoint(m_joints, name);
	if (index < 0)
		return;
	JointRecord& record = m_joints[index];
	lua::LuaTable table = objectsTable.getTable("joints").getTable(name);

	// Every number is checked before the first one changes the joint.
	const char* function = "setJointParameters";
	checkOptional(function, "motorSpeed", settings.motorSpeed, MAX_SCRIPT_AMOUNT);
	checkOptional(function, "maxTorque", settings.maxTorque, MAX_SCRIPT_AMOUNT);
	checkOptional(function, "lowerLimit", settings.lowerLimit, MAX_SCRIPT_AMOUNT);
	checkOptional(function, "upperLimit", settings.upperLimit, MAX_SCRIPT_AMOUNT);
	checkOptional(function, "frequency", settings.frequency, MAX_SCRIPT_AMOUNT);
	checkOptional(function, "dampingRatio", settings.dampingRatio, MAX_SCRIPT_AMOUNT);
	switch (record.joint->GetType())
	{
	case e_revoluteJoint:
	{
		b2RevoluteJoint* joint = static_cast<b2RevoluteJoint*>(record.joint);
		// The pair is checked as it will end up, given values mixed with current ones. On a hinge
		// limited to 0 and pi, a lower limit of 4 given alone is refused, before the motor
		// settings have been touched.
		requireOrderedLimits(function, name, settings.lowerLimit.value_or(joint->GetLowerLimit()),
			settings.upperLimit.value_or(joint->GetUpperLimit()));
		applyMotorAndLimits(joint, settings, table, [joint](float v) { joint->SetMaxMotorTorque(v); });
		break;
	}
	case e_prismaticJoint:
	{
		b2PrismaticJoint* joint = static_cast<b2PrismaticJoint*>(record.joint);
		requireOrderedLimits(function, name, settings.lowerLimit.value_or(joint->GetLowerLimit()),
			settings.upperLimit.value_or(joint->GetUpperLimit()));
		applyMotorAndLimits(joint, settings, table, [joint](float v) { joint->SetMaxMotorForce(v); });
		break;
	}
	case e_distanceJoint:
		// The Box2D joint keeps only stiffness and damping, so the record remembers frequency and
		// ratio. That lets a call that gives just one of them combine it with the other's last
		// value.
		if (settings.frequency)
		{
			record.frequency = *settings.frequency;
			table.setNumber("frequency", record.frequency);
		}
		if (settings.dampingRatio)
		{
			record.dampingRatio = *settings.dampingRatio;
			table.setNumber("dampingRatio", record.dampingRatio);
		}
		applySpring(static_cast<b2DistanceJoint*>(record.joint), record.frequency, record.dampingRatio);
		break;
	// A weld has no settings to change; its numbers were still checked above.
	default: break;
	}
}

// Reverses the motor of each joint of this name that has reached the limit it is driving towards.
// It does not look at backAndForth itself, so calling it is what makes a joint swing.
void Joints::checkLimits(const lang::String& name)
{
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
			// The sign of the speed is part of the test so that a joint past its limit is reversed
			// only once. At speed 2 and angle 3.2 with an upper limit of 3.1 the speed becomes -2;
			// the next call may still find the angle above 3.1, but leaves the speed alone.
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

void Joints::destroy(const lang::String& name, b2World* world, lua::LuaTable& objectsTable)
{
	// Real joints are searched before timer links, and one call removes at most one record. A name
	// found in neither list changes nothing.
	const int index = findJoint(m_joints, name);
	if (index >= 0)
	{
		objectsTable.getTable("joints").remove(name);
		// The pointer is read from the record, so the Box2D joint has to go before the record
		// does.
		world->DestroyJoint(m_joints[index].joint);
		m_joints.remove(index);
		return;
	}
	const int timerIndex = findJoint(m_timerJoints, name);
	if (timerIndex >= 0)
	{
		objectsTable.getTable("joints").remove(name);
		m_timerJoints.remove(timerIndex);
	}
}

// Finds what removing the object will take away, and changes nothing. completeRemoval must follow
// with the same object name and the same withTimers, before the lists change, or the names
// gathered here will not match the records dropped there.
Joints::Removal Joints::prepareRemoval(
	const lang::String& objectName, bool withTimers, lua::LuaTable& objectsTable) const
{
	Removal removal;
	auto involves = [&objectName](
						const JointRecord& joint) { return joint.end1 == objectName || joint.end2 == objectName; };
	if (withTimers)
	{
		for (int i = 0; i < m_timerJoints.size(); ++i)
		{
			if (involves(m_timerJoints[i]))
				removal.names.add(m_timerJoints[i].name);
		}
	}
	// Timer names were added first, so the size at this point is the number of timer links found.
	// It is 0 without withTimers, which keeps the countdown loop below from running.
	const int timerLinks = removal.names.size();
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (involves(m_joints[i]))
			removal.names.add(m_joints[i].name);
	}
	// The joints table stays unset in this case; completeRemoval returns on the same condition
	// before it would use it.
	if (removal.names.size() == 0)
		return removal;

	removal.joints = objectsTable.getTable("joints");
	int link = 0;
	for (int i = 0; i < m_timerJoints.size() && link < timerLinks; ++i)
	{
		const JointRecord& timer = m_timerJoints[i];
		if (!involves(timer))
			continue;
		++link;
		Removal::Countdown countdown;
		// The countdown is meant for the object at the other end of the link, not for the one
		// being removed.
		countdown.partner = timer.end1 == objectName ? timer.end2 : timer.end1;
		// Two links of one name share their table: both read it here, before either drops it.
		countdown.seconds = removal.joints.getTable(timer.name).getNumber("destroyTimer");
		removal.countdowns.add(countdown);
	}
	return removal;
}

void Joints::completeRemoval(const lang::String& objectName, const Removal& removal, bool withTimers, b2World* world)
{
	if (removal.names.size() == 0)
		return;
	for (int i = 0; withTimers && i < m_timerJoints.size(); ++i)
	{
		// Stepping back makes the loop look at the record that moved into the freed slot; without
		// it, the second of two neighbouring matches would be skipped.
		if (m_timerJoints[i].end1 == objectName || m_timerJoints[i].end2 == objectName)
			m_timerJoints.remove(i--);
	}
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (m_joints[i].end1 != objectName && m_joints[i].end2 != objectName)
			continue;
		// Without a world only the records and the Lua entries go, and the Box2D joints are not
		// touched.
		if (world != nullptr)
			world->DestroyJoint(m_joints[i].joint);
		m_joints.remove(i--);
	}
	lua::LuaTable joints = removal.joints;
	// The names come from the removal because the records that held them are already gone.
	for (int i = 0; i < removal.names.size(); ++i)
		joints.remove(removal.names[i]);
}

// ---- What the world asks ----

void Joints::forget(b2Joint* joint)
{
	// Matches by pointer and drops only the record: the joint is neither read nor destroyed here,
	// and its Lua entry stays. Box2D destroys a body's joints along with the body, and a record
	// left behind would then hold a dangling pointer.
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (m_joints[i].joint == joint)
			m_joints.remove(i--);
	}
}

// Timer links do not count: an object held only by those is not joined.
bool Joints::isJoined(const lang::String& name) const
{
	for (int i = 0; i < m_joints.size(); ++i)
	{
		if (m_joints[i].end1 == name || m_joints[i].end2 == name)
			return true;
	}
	return false;
}

void Joints::publishAnchors(lua::LuaTable& objectsTable) const
{
	if (m_joints.size() == 0)
		return;
	lua::LuaTable joints = objectsTable.getTable("joints");
	for (int i = 0; i < m_joints.size(); ++i)
	{
		const JointRecord& joint = m_joints[i];
		// Local anchors stay as the scripts gave them.
		if (joint.coordType == JointDescription::COORDS_LOCAL)
			continue;
		lua::LuaTable table = joints.getTable(joint.name);
		// Box2D gives both anchors as world points that follow the bodies. From the first call on,
		// the four fields hold these positions and no longer the numbers from the description.
		const b2Vec2 a = joint.joint->GetAnchorA();
		const b2Vec2 b = joint.joint->GetAnchorB();
		table.setNumber("x1", a.x);
		table.setNumber("y1", a.y);
		table.setNumber("x2", b.x);
		table.setNumber("y2", b.y);
	}
}

// Empties both lists and nothing else: no Box2D joint is destroyed and the Lua entries are left as
// they are.
void Joints::clear()
{
	m_joints.resize(0);
	m_timerJoints.resize(0);
}
