/*
 * Fills a joint description with the default settings of its kind, and tells whether a number is
 * one of the kind codes.
 */
#include <world/JointDescription.h>
#include <lang/Math.h>
#include <box2d/b2_common.h>

// A hinge turns through half a turn by default: Box2D's pi, which is the same float.
static_assert(lang::Math::PI == b2_pi, "one pi");

JointDescription JointDescription::withDefaults(JointType type)
{
	JointDescription description;
	description.type = type;
	switch (type)
	{
	case JOINT_DISTANCE:
		description.frequency = 4.f;
		description.dampingRatio = 0.5f;
		break;
	case JOINT_REVOLUTE:
		description.maxTorque = 10000.f;
		description.upperLimit = lang::Math::PI;
		break;
	case JOINT_PRISMATIC:
		description.limit = true;
		description.upperLimit = 5.f;
		description.motor = true;
		description.maxTorque = 10000.f;
		description.backAndForth = true;
		break;
	case JOINT_TIMER: description.destroyTimer = 1.f; break;
	case JOINT_WELD: break;
	}
	return description;
}

// The comparison is exact: 3 passes, while 2.5, 0, 6 and NaN do not. The loop relies on the kind
// codes running without a gap from JOINT_DISTANCE to JOINT_TIMER.
bool JointDescription::isJointType(float number)
{
	for (int type = JOINT_DISTANCE; type <= JOINT_TIMER; ++type)
	{
		if (number == float(type))
			return true;
	}
	return false;
}
